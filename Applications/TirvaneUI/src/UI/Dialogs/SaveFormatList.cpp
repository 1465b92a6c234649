/*
 * Chooses which formats a save dialog offers and in what order. OfferedFormats drops the records
 * that cannot or must not be saved, keeps the first record of each key, and sorts the rest with
 * Before. Before ranks keys through PopularPosition: the popular formats lead in their fixed
 * order, and the others follow alphabetically.
 */
#include <TirvaneUI/UI/Dialogs/SaveFormatList.h>

#include <algorithm>
#include <array>
#include <set>

namespace Zelbor {
namespace Tirvane {

namespace SaveFormatListDetail {

using Formats = RudidUtil::FormatHelper;

const std::array<const std::string*, SaveFormatList::POPULAR_COUNT>& PopularFormats()
{
    // This order is the display order, and POPULAR_COUNT must equal the number of entries: a
    // larger count would leave null pointers that PopularPosition dereferences.
    static const std::array<const std::string*, SaveFormatList::POPULAR_COUNT> popular = {
        &Formats::FORMAT_JPEG, &Formats::FORMAT_PNG, &Formats::FORMAT_BMP, &Formats::FORMAT_PROJECT,
        &Formats::FORMAT_TIFF};
    return popular;
}

int PopularPosition(const std::string& key)
{
    const auto& popular = PopularFormats();
    const auto found =
        std::find_if(popular.begin(), popular.end(), [&](const std::string* entry) { return *entry == key; });
    return found == popular.end() ? -1 : static_cast<int>(found - popular.begin());
}

}  // namespace SaveFormatListDetail

bool SaveFormatList::Before(const std::string& left, const std::string& right)
{
    const int leftPosition = SaveFormatListDetail::PopularPosition(left);
    const int rightPosition = SaveFormatListDetail::PopularPosition(right);
    if (leftPosition >= 0 && rightPosition >= 0)
        return leftPosition < rightPosition;
    // Exactly one key is popular here, and it goes first: TIFF at position 4 still precedes an
    // unlisted key at -1, which a plain comparison of positions would reverse.
    if (leftPosition >= 0 || rightPosition >= 0)
        return leftPosition >= 0;
    return left < right;
}

RudidUtil::FormatHelper::FormatList SaveFormatList::OfferedFormats(
    const RudidUtil::FormatHelper::FormatList& formats)
{
    RudidUtil::FormatHelper::FormatList offered;
    std::set<std::string> keys;
    for (const RudidUtil::FormatHelper::FormatDescription& format : formats) {
        // What the editing core cannot write is never offered, whatever else the record says.
        if (format.second.excludeFromSave || format.second.cannotWrite)
            continue;
        if (keys.insert(format.first).second)
            offered.push_back(format);
    }
    std::stable_sort(offered.begin(), offered.end(),
                     [](const RudidUtil::FormatHelper::FormatDescription& left,
                        const RudidUtil::FormatHelper::FormatDescription& right) {
                         return Before(left.first, right.first);
                     });
    return offered;
}

}  // namespace Tirvane
}  // namespace Zelbor
