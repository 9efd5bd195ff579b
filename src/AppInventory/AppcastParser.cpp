#include "AppInventory/AppcastParser.hpp"

#include <algorithm>
#include <vector>

#include <pugixml.hpp>

#include "AppInventory/InventoryText.hpp"
#include "AppInventory/NaturalOrder.hpp"

namespace spacehound::AppcastParser {
namespace {

// The literal names the software-update framework defines for its feeds.
constexpr const char* versionName = "sparkle:version";
constexpr const char* shortVersionName = "sparkle:shortVersionString";

// Marks where the parser stopped in a damaged feed (see `unclosedElements`).
constexpr char stopMark = '\x01';

constexpr unsigned parseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

// Reads the feed as a stream of element starts, character data and element ends, keeping only what the
// entries need: the finished entries, the one being read, and the characters since the last start or
// end of any element.
class FeedReader {
public:
    void startElement(const pugi::xml_node& element)
    {
        m_text.clear();
        const std::string_view name = element.name();
        if (name == "item")
            m_current = Item {};
        else if (name == "enclosure")
            takeEnclosure(element);
    }

    void characters(std::string_view characters) { m_text.append(characters); }

    void endElement(const pugi::xml_node& element)
    {
        const std::string_view name = element.name();
        const std::string_view text = InventoryText::trimmed(m_text);
        if (name == versionName && !text.empty() && m_current)
            m_current->version = text;
        else if (name == shortVersionName && !text.empty() && m_current)
            m_current->shortVersion = std::string(text);
        else if (name == "item")
            finishItem();
        m_text.clear();
    }

    [[nodiscard]] const std::vector<Item>& items() const { return m_items; }

private:
    // The first enclosure that supplies a value wins.
    void takeEnclosure(const pugi::xml_node& enclosure)
    {
        if (!m_current)
            return;
        const pugi::xml_attribute version = enclosure.attribute(versionName);
        if (version && m_current->version.empty())
            m_current->version = version.value();
        const pugi::xml_attribute shortVersion = enclosure.attribute(shortVersionName);
        if (shortVersion && !m_current->shortVersion)
            m_current->shortVersion = shortVersion.value();
    }

    void finishItem()
    {
        if (!m_current)
            return;
        std::string version
            = m_current->version.empty() ? m_current->shortVersion.value_or("") : m_current->version;
        if (!version.empty())
            m_items.push_back(Item { std::move(version), m_current->shortVersion });
        m_current.reset();
    }

    std::vector<Item> m_items;
    std::optional<Item> m_current;
    std::string m_text;
};

// The last node in document order.
pugi::xml_node lastNode(const pugi::xml_document& document)
{
    pugi::xml_node node = document;
    while (node.last_child())
        node = node.last_child();
    return node;
}

std::vector<pugi::xml_node> elementAncestors(pugi::xml_node node, bool includingNode)
{
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node current = includingNode ? node : node.parent(); current; current = current.parent()) {
        if (current.type() == pugi::node_element)
            elements.push_back(current);
    }
    return elements;
}

// A damaged feed keeps the tree read up to the error, but the tree does not tell which of its elements had
// been closed there. So the text before the error (less an unfinished tag) is read again with a mark
// appended: the elements around the mark were open. Without a mark (the error lay inside a comment or an
// attribute), every element on the way to the last node counts as open, which may drop a finished entry
// but never keeps an unfinished one.
std::vector<pugi::xml_node> reparseUpToError(
    std::string_view feed, const pugi::xml_parse_result& error, pugi::xml_document& document)
{
    // The offset names the character where reading failed (the last one when the feed ended too early).
    const auto failedAt = static_cast<std::size_t>(std::max<std::ptrdiff_t>(error.offset, 0));
    std::string prefix(feed.substr(0, std::min(failedAt + 1, feed.size())));
    if (const std::size_t tagStart = prefix.rfind('<');
        tagStart != std::string::npos && prefix.find('>', tagStart) == std::string::npos)
        prefix.resize(tagStart);
    prefix.push_back(stopMark);
    const pugi::xml_parse_result again
        = document.load_buffer(prefix.data(), prefix.size(), parseOptions, pugi::encoding_utf8);
    const pugi::xml_node last = lastNode(document);
    const std::string_view lastValue = last.value();
    if (last.type() == pugi::node_pcdata && lastValue.ends_with(stopMark))
        return elementAncestors(last, false);
    if (again)
        return {};
    return elementAncestors(last, true);
}

// Replays the tree in document order; the unclosed elements get no end.
void replay(
    const pugi::xml_document& document, const std::vector<pugi::xml_node>& unclosed, FeedReader& reader)
{
    const auto end = [&](const pugi::xml_node& element) {
        if (std::find(unclosed.begin(), unclosed.end(), element) == unclosed.end())
            reader.endElement(element);
    };
    pugi::xml_node node = document.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            reader.startElement(node);
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            end(node);
        } else if (node.type() == pugi::node_pcdata) {
            reader.characters(node.value());
        }
        while (!node.next_sibling()) {
            node = node.parent();
            if (!node || node.type() == pugi::node_document)
                return;
            end(node);
        }
        node = node.next_sibling();
    }
}

std::vector<Item> finishedItems(std::string_view feed)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(feed.data(), feed.size(), parseOptions);
    std::vector<pugi::xml_node> unclosed;
    if (!result) {
        // Offsets of a feed in another encoding do not point into these bytes.
        if (result.encoding == pugi::encoding_utf8)
            unclosed = reparseUpToError(feed, result, document);
        else
            unclosed = elementAncestors(lastNode(document), true);
    }
    FeedReader reader;
    replay(document, unclosed, reader);
    return reader.items();
}

} // namespace

std::optional<Item> newestItem(std::string_view feed)
{
    const std::vector<Item> items = finishedItems(feed);
    if (items.empty())
        return std::nullopt;
    const Item* newest = &items.front();
    for (const Item& item : items) {
        if (NaturalOrder::compareVersions(newest->version, item.version) < 0)
            newest = &item;
    }
    return *newest;
}

bool isNewer(const Item& item, const InstalledApp& app)
{
    if (app.build && !item.version.empty())
        return NaturalOrder::compareVersions(item.version, *app.build) > 0;
    if (item.shortVersion && app.version)
        return NaturalOrder::compareVersions(*item.shortVersion, *app.version) > 0;
    return false;
}

} // namespace spacehound::AppcastParser
