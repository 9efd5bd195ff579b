/*
 * Combines a volume and the bytes per category into one DiskBreakdown that the read-only
 * properties are served from. Changing either input rebuilds it at once, even before the component
 * is complete. Colours are not stored in it: slices() resolves them on each read, so an appearance
 * change only needs to announce breakdownChanged.
 */
#include "DiskBreakdownModel.hpp"

#include <QQmlEngine>

#include "App/Models/ModelText.hpp"
#include "ChartStyle.hpp"
#include "ViewPalette.hpp"

namespace spacehound {

namespace {

std::uint64_t bytesOf(const QVariant& value)
{
    bool ok = false;
    const qulonglong exact = value.toULongLong(&ok);
    if (ok)
        return exact;
    // Reached for values that do not convert to a whole number, such as the text "1.5", which
    // gives 1. The upper limit is the largest double below 2^64, which keeps the cast in range.
    const double number = value.toDouble();
    return number > 0 ? static_cast<std::uint64_t>(std::min(number, 18446744073709549568.0)) : 0;
}

} // namespace

DiskBreakdownModel::DiskBreakdownModel(QObject* parent)
    : QObject(parent)
{
    rebuild();
}

void DiskBreakdownModel::setVolume(const VolumeDetails& volume)
{
    if (volume == m_volume)
        return;
    m_volume = volume;
    // Sent before the rebuild, so a handler of this signal still reads the old slices;
    // breakdownChanged follows once the new ones are in place.
    Q_EMIT inputsChanged();
    rebuild();
}

void DiskBreakdownModel::setCategoryBytes(const QVariantMap& bytes)
{
    if (bytes == m_categoryBytes)
        return;
    m_categoryBytes = bytes;
    Q_EMIT inputsChanged();
    rebuild();
}

void DiskBreakdownModel::componentComplete()
{
    const int type = qmlTypeId("Spacehound", 1, 0, "AppPalette");
    if (QQmlEngine* engine = qmlEngine(this); engine && type >= 0)
        m_palette = engine->singletonInstance<ViewPalette*>(type);
    if (m_palette)
        connect(m_palette, &ViewPalette::appearanceChanged, this, &DiskBreakdownModel::breakdownChanged);
    // Bindings that read slices before this point got the light fallback colours, so they are told
    // to read again now that the palette may be known.
    Q_EMIT breakdownChanged();
}

void DiskBreakdownModel::rebuild()
{
    std::map<ReclaimCategory, std::uint64_t> bytes;
    for (auto entry = m_categoryBytes.cbegin(); entry != m_categoryBytes.cend(); ++entry) {
        // Keys that name no known category are skipped and add nothing to the breakdown.
        if (const auto category = reclaimCategoryFromRaw(entry.key().toStdString()))
            bytes[*category] = bytesOf(entry.value());
    }
    m_breakdown = DiskBreakdown::build(m_volume.info, bytes, ModelText::decimalSeparator());
    Q_EMIT breakdownChanged();
}

QVariantList DiskBreakdownModel::slices() const
{
    // Only colours are needed here, so no typography is passed.
    const ChartStyle style = ChartStyle::of(m_palette, nullptr);
    QVariantList list;
    for (const RingSlice& slice : m_breakdown.slices) {
        list.append(QVariantMap { { QStringLiteral("id"), QString::fromStdString(slice.id) },
            { QStringLiteral("label"), QString::fromStdString(slice.label) },
            { QStringLiteral("value"), slice.value }, { QStringLiteral("color"), style.fill(slice.color) },
            { QStringLiteral("detail"), QString::fromStdString(slice.detail) } });
    }
    return list;
}

QStringList DiskBreakdownModel::categoryIds() const
{
    QStringList ids;
    // The length is passed along with the pointer, so the raw text need not end in a null
    // character.
    for (const auto& entry : m_breakdown.perCategory)
        ids.append(QString::fromUtf8(
            rawValue(entry.first).data(), static_cast<qsizetype>(rawValue(entry.first).size())));
    return ids;
}

} // namespace spacehound
