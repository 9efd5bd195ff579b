/*
 * Orders two texts with runs of digits compared as numbers and other characters byte by byte, so
 * "file9" comes before "file10". Names and versions share one loop and differ only in whether
 * ASCII capitals are folded to small letters.
 */
#include "AppInventory/NaturalOrder.hpp"

namespace spacehound::NaturalOrder {
namespace {

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

unsigned char folded(char character, bool ignoreCase)
{
    // Unsigned, so that bytes above 127 sort after ASCII whether or not the platform's char is
    // signed.
    const auto byte = static_cast<unsigned char>(character);
    if (ignoreCase && byte >= 'A' && byte <= 'Z')
        return static_cast<unsigned char>(byte - 'A' + 'a');
    return byte;
}

// The run of digits at `position`, with its leading zeros skipped; `position` moves past the run.
std::string_view digitRun(std::string_view text, std::size_t& position)
{
    const std::size_t start = position;
    while (position < text.size() && isDigit(text[position]))
        ++position;
    std::string_view run = text.substr(start, position - start);
    const std::size_t firstSignificant = run.find_first_not_of('0');
    // A run of zeros alone becomes empty, so "0" and "000" are equal and smaller than any other
    // number.
    return firstSignificant == std::string_view::npos ? std::string_view {} : run.substr(firstSignificant);
}

// Runs without leading zeros: the longer is the larger; equal lengths compare digit by digit.
std::weak_ordering compareRuns(std::string_view left, std::string_view right)
{
    // Comparing lengths instead of converting to an integer means no run can overflow: "10" beats
    // "9" because 2 is more than 1.
    if (left.size() != right.size())
        return left.size() <=> right.size();
    return left.compare(right) <=> 0;
}

std::weak_ordering compare(std::string_view left, std::string_view right, bool ignoreCase)
{
    std::size_t l = 0;
    std::size_t r = 0;
    while (l < left.size() && r < right.size()) {
        // digitRun moves each position past its whole run, so the loop goes on behind the numbers.
        // In "1.10" against "1.9" the ones and the dots are equal, then 10 against 9 decides.
        if (isDigit(left[l]) && isDigit(right[r])) {
            const auto order = compareRuns(digitRun(left, l), digitRun(right, r));
            if (order != std::weak_ordering::equivalent)
                return order;
            continue;
        }
        const unsigned char a = folded(left[l], ignoreCase);
        const unsigned char b = folded(right[r], ignoreCase);
        if (a != b)
            return a <=> b;
        ++l;
        ++r;
    }
    // One text has ended with no difference so far, so the one with something left is the larger:
    // "1.2" comes before "1.2.0". Equivalent doesn't mean identical, as "a01" and "a1" both end
    // here together.
    const bool leftDone = l == left.size();
    const bool rightDone = r == right.size();
    if (leftDone && rightDone)
        return std::weak_ordering::equivalent;
    return leftDone ? std::weak_ordering::less : std::weak_ordering::greater;
}

} // namespace

std::weak_ordering compareNames(std::string_view left, std::string_view right)
{
    return compare(left, right, true);
}

std::weak_ordering compareVersions(std::string_view left, std::string_view right)
{
    return compare(left, right, false);
}

} // namespace spacehound::NaturalOrder
