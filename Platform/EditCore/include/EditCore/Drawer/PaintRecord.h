#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/ISettingsPainter.h>
#include <EditCore/Tools/ToolsId.h>

#include <MediaCore/Settings/CropInfo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// How a step was painted: the tool that made it, the paint mode's number, the rectangle the painting
// covered (right and bottom exclusive; empty for a step made without painting) and the settings painter
// of the run (null for a step made without one).
struct EDITCORE_EXPORT PaintRecord
{
    ToolsId toolsId;
    std::int32_t mode = -1;
    Proc::CropInfo rect = Proc::CropInfo::Empty();
    SP<ISettingsPainter> painter;
};

}  // namespace DovizIded
}  // namespace Zelbor
