#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <FormatInfo/Format/FormatHelper.h>

#include <string>

namespace Zelbor {
namespace Tirvane {

// The formats the save dialog offers and their order: JPEG, PNG, BMP, the project format and TIFF first
// (as far as they are offered), then the others by byte-wise key. Formats kept out of the save dialog or
// that cannot be written are left out; of equal keys the first counts.
class TIRVANEUI_EXPORT SaveFormatList
{
public:
    // The popular formats: the list's separator follows them, at this index.
    static constexpr int POPULAR_COUNT = 5;

    static RudidUtil::FormatHelper::FormatList OfferedFormats(
        const RudidUtil::FormatHelper::FormatList& formats);
    // The order of the list: true when left comes before right.
    static bool Before(const std::string& left, const std::string& right);
};

}  // namespace Tirvane
}  // namespace Zelbor
