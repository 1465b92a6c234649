/*
 * Drives an edge-removing painter for a retouch item with a single tool. Initialize binds one
 * button to one mode, and when the paint tool calls back, SettingsProviderImpl lets the base fill
 * in the common data and then adds the package and item names.
 */
#include <TirvaneRetouch/Settings/WrinklesRemoveSetting.h>
#include <TirvaneRetouch/UI/IControlPane.h>

#include <TirvaneUtil/DrawingTools/BrushSettings.h>
#include <TirvaneUtil/DrawingTools/IPaintTool.h>

#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Painters/SettingsPainterEdgeRemove.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

WrinklesRemoveSetting::WrinklesRemoveSetting(Initializer&& initializer)
    : RetouchSetting(std::move(initializer))
{
}

WrinklesRemoveSetting::~WrinklesRemoveSetting() = default;

// Replaces the base version to use a fixed brush value. Just the first mode and button are bound,
// so a non-empty mode list requires a pane with at least one button.
void WrinklesRemoveSetting::Initialize(std::shared_ptr<IPaintTool> paintTool)
{
    if (m_paintModes.empty())
        return;
    const std::string& mode = m_paintModes.front();
    paintTool->AddControlWithPainterSettingsToGroup(
        m_controlPane->GetButtons().front(), mode,
        [this]() -> IBasePaintBrushSettings* {
            return new BrushSettings(GetSize(), GetSoftness(),
                                     DovizIded::BrushConstants::INDEX_SELECT_FOREGROUND);
        },
        [this, mode](const SP<DovizIded::ISettingsPainter>& painter) {
            SettingsProviderImpl(painter, mode);
        });
}

void WrinklesRemoveSetting::SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                                                 const std::string& mode)
{
    RetouchSetting::SettingsProviderImpl(painter, mode);
    // The reference cast throws std::bad_cast if the mode's painter is of another class.
    auto& edges = dynamic_cast<DovizIded::SettingsPainterEdgeRemove&>(*painter);
    edges.SetPackageName(GetPackageName());
    edges.SetItemName(m_name);
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
