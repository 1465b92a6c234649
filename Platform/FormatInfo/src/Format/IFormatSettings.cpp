/*
 * Compares and copies format settings through their base type, ordering first by class id and then
 * by the subclass's own IsEqual or IsLess.
 */
#include <FormatInfo/Format/IFormatSettings.h>

namespace Zelbor {
namespace RudidUtil {

IFormatSettings::~IFormatSettings() = default;

IFormatSettings::List IFormatSettings::CloneSettings(const List& settings)
{
    List clones;
    clones.reserve(settings.size());
    // Null entries stay null, so each clone keeps the index of its source.
    for (const SP<IFormatSettings>& entry : settings)
        clones.push_back(entry ? entry->Clone() : nullptr);
    return clones;
}

bool operator==(const IFormatSettings& left, const IFormatSettings& right)
{
    return left.GetClassId() == right.GetClassId() && left.IsEqual(right);
}

bool operator!=(const IFormatSettings& left, const IFormatSettings& right)
{
    return !(left == right);
}

bool operator<(const IFormatSettings& left, const IFormatSettings& right)
{
    // Different classes are ordered by id alone, so "JpegFormatSettings" sorts before
    // "TiffFormatSettings".
    if (left.GetClassId() != right.GetClassId())
        return left.GetClassId() < right.GetClassId();
    return left.IsLess(right);
}

}  // namespace RudidUtil
}  // namespace Zelbor
