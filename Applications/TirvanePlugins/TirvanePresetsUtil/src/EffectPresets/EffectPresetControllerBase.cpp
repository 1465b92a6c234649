#include <TirvanePresetsUtil/EffectPresets/EffectPresetControllerBase.h>

#include <TirvanePresetsUtil/Settings/BlendingSetting.h>
#include <TirvanePresetsUtil/Settings/IntensitySettingsFactory.h>
#include <TirvanePresetsUtil/Settings/SliderSetting.h>

#include <TirvaneUtil/UI/ProgressBar/ProgressController.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/History/ResetPackageRequest.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageBlendSource.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageOneInput.h>

#include <FormatInfo/Settings/SettingsKeys.h>

#include <QtBridge/Bus/ObjectsConnector.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {
namespace {

constexpr unsigned NO_INDEX = static_cast<unsigned>(-1);

// The stop of a preset's render: a later value or preset asked for while it renders makes it unwanted, and
// the document's render ends early without a step. The request goes to the progress the render reports to,
// taken now: by the time it is asked, another preset's button may have become the document's progress.
DocumentWork::Stop RenderStop(const std::shared_ptr<IWorkspaceController>& document)
{
    const std::weak_ptr<IWorkspaceController> weak = document;
    const SP<Core::IProgressController> progress = document->GetProgressController();
    return [weak, progress](bool stop) {
        if (auto* own = dynamic_cast<ProgressController*>(progress.get()))
            own->SetStop(stop);
        else if (const std::shared_ptr<IWorkspaceController> alive = weak.lock())
            alive->SetRenderStop(stop);
    };
}

}  // namespace

EffectPresetControllerBase::EffectPresetControllerBase(const std::string& packageName)
    : m_packageName(packageName)
{
    RegisterReceivers();
}

EffectPresetControllerBase::EffectPresetControllerBase(const EffectPresetControllerBase& other)
    : IEffectPresetController(other),
      QObject(),
      EffectPresetControllerAbstract(other),
      m_enableOnApply(other.m_enableOnApply),
      m_packageName(other.m_packageName),
      m_work(other.m_work)
{
    RegisterReceivers();
}

EffectPresetControllerBase::~EffectPresetControllerBase() = default;

void EffectPresetControllerBase::RegisterReceivers()
{
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::CORE_DRAWER_LOCK, this,
                                             SLOT(OnCoreDrawerLock(bool)), false);
}

void EffectPresetControllerBase::OnCoreDrawerLock(bool locked)
{
    m_drawerLocked = locked;
}

bool EffectPresetControllerBase::ApplySettingsOnProgress() const
{
    return false;
}

bool EffectPresetControllerBase::ApplyInternal()
{
    if (m_drawerLocked) {
        // Chosen while the work of another preset renders: that render is no longer wanted (it stops and
        // adds no step), and this preset is applied once it has ended, on the document as it is then.
        if (!m_work || !m_work->IsBusy())
            return false;
        const QPointer<EffectPresetControllerBase> alive(this);
        m_work->RunPrepared(
            [alive]() -> DocumentWork::Job { return alive ? alive->PrepareApply() : DocumentWork::Job(); },
            RenderStop(GetWorkspaceController(true)));
        return true;
    }
    if (m_work) {
        // The render of the whole photo runs on the work's thread; the frame of the new step tells the
        // panel, which shows the preset the document ends with.
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
        m_work->Run(PrepareApply(), RenderStop(document));
        return true;
    }
    PrepareApply()();
    const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
    // The settings come back by value: keep them for as long as their package is read.
    const DovizIded::SettingsCore after = drawer->GetSettingsCore(-1);
    const DovizIded::EffectsSettingsPackage& now = after.GetEffectsSettings().GetPackage();
    return now.GetName() == m_packageName && now.GetPresetId() == GetID();
}

DocumentWork::Job EffectPresetControllerBase::PrepareApply()
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    DovizIded::EffectsSettings settings;
    settings.SetEffects(GetEffectInfoInternal(false));
    settings.SetEnabled(m_enableOnApply);

    const DovizIded::SettingsCore core = drawer->GetSettingsCore(-1);
    const DovizIded::EffectsSettingsPackage& current = core.GetEffectsSettings().GetPackage();
    const unsigned base = current.GetName() == m_packageName
                              ? static_cast<unsigned>(current.GetIndex())
                              : static_cast<unsigned>(drawer->GetNextEffectsPackageIndex());
    unsigned reset = GetResetIndex();
    if (base < reset)
        reset = NO_INDEX;
    else if (current.GetName() != DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RESET &&
             current.GetName() != m_packageName)
        reset = NO_INDEX;

    DovizIded::EffectsSettingsPackage& package = settings.GetPackage();
    package.SetName(m_packageName);
    package.SetPresetId(GetID());
    if (reset != NO_INDEX)
        package.SetIndex(static_cast<int>(reset));
    else if (base != NO_INDEX)
        package.SetIndex(static_cast<int>(base));
    Intensity().SaveValue(settings);
    m_painting = false;
    SetResetIndex(reset != NO_INDEX ? reset : base);
    return [drawer, settings] { drawer->ApplyEffectsSettings(settings, {}); };
}

void EffectPresetControllerBase::ResetInternal()
{
    // While the core is busy the reset would wait for it with the window frozen: the preset is only shown
    // as chosen no more, and the document's frame shows it again once the work has ended.
    if (m_drawerLocked)
        return;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const int index = document->GetTirvaneDrawer()->FindEffectsPackage(m_packageName);
    if (index != -1)
        document->GetUndoEngine()->ResetEffectsPackage(
            DovizIded::ResetPackageRequest(index, false, false, DovizIded::ToolsId(-1)));
}

bool EffectPresetControllerBase::MakeIntensityChange(DovizIded::EffectsSettings& settings,
                                                     SP<DovizIded::SettingsPainterEffectsPackage>& painter)
{
    IIntensitySetting& intensity = Intensity();
    if (const auto* slider = dynamic_cast<const SliderSetting*>(&intensity)) {
        DovizIded::IEffectSettings::List effects = GetEffectInfoInternal(false);
        slider->SaveValue(effects);
        for (const std::string& id : slider->GetEffectIDs()) {
            if (const DovizIded::IEffectSettings::Ptr effect = DovizIded::IEffectSettings::Find(effects, id))
                settings.GetEffects().push_back(effect);
        }
        painter = DovizIded::SettingsPainterEffectsPackageOneInput::Create();
    } else if (const auto* blending = dynamic_cast<const BlendingSetting*>(&intensity)) {
        settings.GetPackage().SetBlendValue(blending->ValueToCore());
        painter = DovizIded::SettingsPainterEffectsPackageBlendSource::Create();
    } else {
        return false;
    }
    painter->SetPackageName(m_packageName);
    painter->SetPresetId(GetID());
    painter->SetRunFlag(true);
    return true;
}

void EffectPresetControllerBase::SetIntensity(int value, bool apply)
{
    const int old = GetIntensity();
    EffectPresetControllerAbstract::SetIntensity(value, apply);
    if (value == old || !apply)
        return;
    if (m_drawerLocked && !m_painting) {
        // A drag while the last release renders: its own release renders it once that one has ended.
        m_changedWhileBusy = m_work && m_work->IsBusy();
        return;
    }

    DovizIded::EffectsSettings settings;
    SP<DovizIded::SettingsPainterEffectsPackage> painter;
    if (!MakeIntensityChange(settings, painter))
        return;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    if (!m_painting) {
        m_painting = true;
        drawer->SetSettingsPainter(painter, nullptr);
        drawer->PaintStart(DovizIded::IDovizIdedDrawerPainter::MAX_POS,
                           DovizIded::IDovizIdedDrawerPainter::MAX_POS);
    }
    drawer->PaintEffect(settings, false);
}

void EffectPresetControllerBase::IntensityChangeEnd()
{
    constexpr int NO_POINT = DovizIded::IDovizIdedDrawerPainter::MAX_POS;
    if (!m_painting) {
        if (!m_changedWhileBusy)
            return;
        m_changedWhileBusy = false;
        // The value released while the last release rendered: the whole run, from its start, waits for
        // that render's end; a later release takes its place.
        DovizIded::EffectsSettings settings;
        SP<DovizIded::SettingsPainterEffectsPackage> painter;
        if (!m_work || !m_work->IsBusy() || !MakeIntensityChange(settings, painter))
            return;
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
        const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
        m_work->Run(
            [drawer, settings, painter] {
                drawer->SetSettingsPainter(painter, nullptr);
                drawer->PaintStart(NO_POINT, NO_POINT);
                drawer->PaintEffect(settings, false);
                drawer->PaintStop(NO_POINT, NO_POINT, false);
                // The document renders the step on a thread of its own and answers its next call once the
                // step is there: the work lasts until then.
                drawer->GetCurrentPosition();
            },
            RenderStop(document));
        return;
    }
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    m_painting = false;
    m_changedWhileBusy = false;
    if (m_work) {
        // The full-size render of the released value runs on the work's thread, under the busy sign; the
        // frame of its step tells the panel.
        m_work->Run(
            [drawer] {
                drawer->PaintStop(NO_POINT, NO_POINT, false);
                drawer->GetCurrentPosition();
            },
            RenderStop(document));
        return;
    }
    drawer->PaintStop(NO_POINT, NO_POINT, false);
}

void EffectPresetControllerBase::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    EffectPresetControllerAbstract::Serialize(serializer);
    const SP<RudidUtil::ISerializer> intensity =
        serializer->CreateChild(RudidUtil::Settings::ConfigData::INTENSITY);
    const IIntensitySetting& setting = Intensity();
    intensity->WriteInt(IntensitySettingsFactory::KEY_TYPE, setting.GetType());
    intensity->WriteObject(setting.GetClassId(), setting);
}

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
