#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Effects/ResizeSettings.h>

#include <QString>

#include <map>

namespace Zelbor {
namespace Tirvane {

// The units a size may be given in.
class TIRVANEUTIL_EXPORT UOMItems
{
public:
    struct UOMInfo
    {
        // The name in the style sheet's image paths of the resize presets.
        QString resourceName;
        // The source text the resize tool translates in the context "UOM_Title".
        QString title;
        // The resolution proposed for the unit; -1 when it needs none.
        double resolution = 0.0;
    };

    // A copy of the unit's record; empty texts and 0 for a unit not in the table.
    static UOMInfo GetInfo(DovizIded::ResizeSettings::SizeUOM unit);

    static const std::map<DovizIded::ResizeSettings::SizeUOM, UOMInfo> s_items;
};

}  // namespace Tirvane
}  // namespace Zelbor
