/*
 * Keeps a brush painter tied to a retouch item by writing package name, item name and start-of-run
 * step index into it. SettingsProviderImpl fills a painter being set up, while PaintReInit updates
 * the one already in the drawer after an apply has moved the start. Both expect a
 * SettingsPainterEffectBrush.
 */
#include <TirvaneRetouch/Settings/NoIntensitySetting.h>

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Painters/SettingsPainterEffectBrush.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

NoIntensitySetting::NoIntensitySetting(Initializer&& initializer) : RetouchSetting(std::move(initializer)) {}

NoIntensitySetting::~NoIntensitySetting() = default;

void NoIntensitySetting::ApplyChanges()
{
    // The base call recomputes m_resetIndex after adding the apply marker, so PaintReInit has to
    // follow it or the painter would keep the old start.
    RetouchSetting::ApplyChanges();
    PaintReInit();
}

void NoIntensitySetting::SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                                              const std::string& mode)
{
    RetouchSetting::SettingsProviderImpl(painter, mode);
    auto& brush = dynamic_cast<DovizIded::SettingsPainterEffectBrush&>(*painter);
    brush.SetPackageName(GetPackageName());
    brush.SetItemName(m_name);
    brush.SetStepIndex(m_resetIndex);
}

void NoIntensitySetting::PaintReInit() const
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
    const SP<DovizIded::ISettingsPainter> current = drawer->GetSettingsPainter();
    const DovizIded::ISettingsPainter::Ptr copy =
        current ? current->Clone() : DovizIded::ISettingsPainter::Ptr();
    auto& brush = dynamic_cast<DovizIded::SettingsPainterEffectBrush&>(*copy);
    brush.SetStepIndex(m_resetIndex);
    drawer->SetSettingsPainter(copy, nullptr);
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
