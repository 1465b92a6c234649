#include <TirvaneEffects/EffectApplier.h>

#include <TirvanePresetsUtil/Settings/BlendingSetting.h>
#include <TirvanePresetsUtil/Settings/IntensitySettingType.h>
#include <TirvanePresetsUtil/Settings/SliderSetting.h>

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/EffectSettings.h>
#include <EditCore/Effects/EmptySettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/History/ResetPackageRequest.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageBlendSource.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageOneInput.h>

#include <QtBridge/Bus/ObjectsConnector.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

EffectApplier::EffectApplier(QObject* parent)
    : QObject(parent), m_packageName(DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS)
{
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::CORE_DRAWER_LOCK, this,
                                             SLOT(OnCoreDrawerLock(bool)), false);
}

EffectApplier::~EffectApplier() = default;

const std::string& EffectApplier::GetId() const
{
    return m_id;
}

void EffectApplier::SetId(const std::string& id)
{
    m_id = id;
}

void EffectApplier::SetResetIndex(unsigned index)
{
    m_resetIndex = static_cast<int>(index);
}

bool EffectApplier::ApplyEffect(const DovizIded::IEffectSettings::ConstList& effects,
                                const TirvanePresets::IIntensitySetting& intensity, const std::string& id)
{
    if (m_locked)
        return false;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();

    DovizIded::EffectsSettings settings;
    settings.SetEffectsConst(effects);
    settings.SetEnabled(true);

    DovizIded::EffectsSettingsPackage& package = settings.GetPackage();
    package.SetName(m_packageName);
    package.SetPresetId(id);
    if (m_resetIndex != -1) {
        package.SetIndex(m_resetIndex);
    } else {
        // Two filters in a row while the filters package is current share its index.
        const DovizIded::SettingsCore current = drawer->GetSettingsCore(-1);
        const DovizIded::EffectsSettingsPackage& currentPackage = current.GetEffectsSettings().GetPackage();
        const int index = currentPackage.GetName() == m_packageName ? currentPackage.GetIndex()
                                                                    : drawer->GetNextEffectsPackageIndex();
        if (index != -1)
            package.SetIndex(index);
    }
    intensity.SaveValue(settings);
    drawer->ApplyEffectsSettings(settings, {});
    m_id = id;
    return true;
}

void EffectApplier::SetIntensity(const DovizIded::IEffectSettings::List& effects,
                                 const TirvanePresets::IIntensitySetting& intensity, const std::string& id)
{
    DovizIded::EffectsSettings settings;
    SP<DovizIded::SettingsPainterEffectsPackage> painter;
    switch (static_cast<TirvanePresets::IntensitySettingType>(intensity.GetType())) {
        case TirvanePresets::IntensitySettingType::Slider: {
            const auto& slider = dynamic_cast<const TirvanePresets::SliderSetting&>(intensity);
            DovizIded::IEffectSettings::List copy;
            DovizIded::EffectSettings::CopyList(effects, copy);
            slider.SaveValue(copy);
            // Only the effects the slider controls, in the order of their ids; one the filter lacks is
            // left out rather than sent empty.
            for (const std::string& effectId : slider.GetEffectIDs()) {
                if (const DovizIded::IEffectSettings::Ptr effect =
                        DovizIded::IEffectSettings::Find(copy, effectId))
                    settings.GetEffects().push_back(effect);
            }
            painter = DovizIded::SettingsPainterEffectsPackageOneInput::Create();
            break;
        }
        case TirvanePresets::IntensitySettingType::Blending: {
            const auto& blending = dynamic_cast<const TirvanePresets::BlendingSetting&>(intensity);
            settings.GetPackage().SetBlendValue(blending.ValueToCore());
            painter = DovizIded::SettingsPainterEffectsPackageBlendSource::Create();
            break;
        }
        default:
            return;
    }

    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    if (!m_painting) {
        painter->SetPackageName(m_packageName);
        painter->SetPresetId(id);
        painter->SetRunFlag(true);
        drawer->SetSettingsPainter(painter, nullptr);
        drawer->PaintStart(DovizIded::IDovizIdedDrawerPainter::MAX_POS,
                           DovizIded::IDovizIdedDrawerPainter::MAX_POS);
        m_painting = true;
    }
    drawer->PaintEffect(settings, false);
}

void EffectApplier::IntensityChangeEnd()
{
    if (!m_painting)
        return;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    document->GetTirvaneDrawer()->PaintStop(DovizIded::IDovizIdedDrawerPainter::MAX_POS,
                                            DovizIded::IDovizIdedDrawerPainter::MAX_POS, false);
    m_painting = false;
}

void EffectApplier::Confirm()
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    // The filter's tries, its intensity and this apply are one change for the user: one undo takes the
    // photo back to where the filters began, one redo brings the applied filter.
    const DovizIded::SettingsCore current = drawer->GetSettingsCore(-1);
    const DovizIded::EffectsSettingsPackage& package = current.GetEffectsSettings().GetPackage();
    const int start = package.GetName() == m_packageName ? package.GetIndex() : -1;
    const int before = drawer->GetCurrentPosition();
    const DovizIded::EffectsSettings ending(
        DovizIded::IEffectSettings::ConstPtr(new DovizIded::EmptySettings()));
    drawer->ApplyEffectsSettings(ending, {});
    const SP<DovizIded::IDovizIdedUndoBase> undo = document->GetUndoEngine();
    if (undo && start >= 0 && drawer->GetCurrentPosition() == before + 1)
        undo->JoinSteps(start);
    m_id.clear();
}

void EffectApplier::Reset()
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const int index = document->GetTirvaneDrawer()->FindEffectsPackage(m_packageName);
    if (index != -1)
        document->GetUndoEngine()->ResetEffectsPackage(
            DovizIded::ResetPackageRequest(index, false, false, DovizIded::ToolsId(-1)));
    m_id.clear();
}

void EffectApplier::OnCoreDrawerLock(bool locked)
{
    m_locked = locked;
}

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
