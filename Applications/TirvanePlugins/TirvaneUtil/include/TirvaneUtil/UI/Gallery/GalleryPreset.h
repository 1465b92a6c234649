#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/Gallery/GalleryControlItem.h>

#include <EditCore/Shapes/ShapeInfo.h>
#include <EditCore/Tools/IToolsId.h>

#include <string>

namespace Zelbor {
namespace Tirvane {

// What one gallery preset holds: the record applied to the image ("Info"), the record drawn as its
// picture ("PreviewInfo", when asked for) and its panel controls: the common ones with the preset's own
// merged in and ordered by its "priority". Both records belong to tool; a record the element does not
// give is a default record of classId.
struct TIRVANEUTIL_EXPORT GalleryPreset
{
    GalleryPreset(const SP<const RudidUtil::ISerializer>& element, const GalleryControls& common,
                  DovizIded::IToolsId::Value tool, const std::string& classId, bool readPreview);

    DovizIded::ShapeInfo info;
    DovizIded::ShapeInfo previewInfo;
    GalleryControls controls;
};

}  // namespace Tirvane
}  // namespace Zelbor
