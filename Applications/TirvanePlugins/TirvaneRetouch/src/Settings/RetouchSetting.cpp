/*
 * Holds the state of a retouch item and turns its changes into steps of the drawer's history.
 * Initialize binds the pane's buttons to paint modes, and SettingsProviderImpl prepares the
 * painter for a mode. An intensity or colour change either refreshes the brush painter or paints
 * the effect at once, between PaintStart and PaintStop. The item's unapplied steps form a run
 * whose start is m_resetIndex; ApplyChanges closes the run with a marker and ResetChanges goes
 * back to its start. Subclasses supply effects through CreateEffectSettingsImpl, and the intensity
 * setting writes its value into them.
 */
#include <TirvaneRetouch/Settings/RetouchSetting.h>
#include <TirvaneRetouch/Stub.h>
#include <TirvaneRetouch/UI/BrushWidget.h>

#include <TirvanePluginsInt/PaintTools.h>
#include <TirvanePresetsUtil/Settings/BlendingSetting.h>
#include <TirvaneUtil/DrawingTools/BrushSettings.h>
#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <AppFrame/Settings/ISettingsManager.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/EmptySettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/History/ResetPackageRequest.h>
#include <EditCore/Painters/SettingsPainter.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderBase.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <PictureParams/SettingsEffectEmpty.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

namespace {

using Statistics = DovizIded::IStatisticsEventHandler;
using Painter = DovizIded::IDovizIdedDrawerPainter;

const std::string SETTINGS_SECTION = "Zelbor::Tirvane::TirvaneRetouch::Setting";

// The blend value of an effect strength in percent.
int BlendOfPercent(int percent)
{
    // A higher strength gives a lower blend value: 0 percent gives 255, 25 gives 192 (191.5
    // rounded up) and 100 gives 1. This is why the constructor passes the maximum percent first.
    return static_cast<int>(std::ceil(255.0 - 2.54 * percent));
}

// The brush value of a paint mode.
int GetBrushValue(const std::string& mode)
{
    // Modes missing from this table get 255.
    static const std::vector<std::pair<std::string, int>> toolNames = {
        {PaintTools::RETOUCH_GLARE_REMOVE, 90}};
    const auto found = std::find_if(toolNames.begin(), toolNames.end(),
                                    [&mode](const auto& entry) { return entry.first == mode; });
    return found == toolNames.end() ? 255 : found->second;
}

}  // namespace

RetouchSetting::RetouchSetting(Initializer&& initializer)
    : m_name(initializer.name),
      m_paintModes(std::move(initializer.paintModes)),
      m_adjusters(initializer.adjusters),
      m_toolTip(initializer.toolTip),
      m_softness(initializer.softness),
      m_showSoftness(initializer.showSoftness),
      m_size(initializer.size),
      m_intensitySetting(
          new TirvanePresets::BlendingSetting({BlendOfPercent(initializer.intensity.maxPercent),
                                               BlendOfPercent(initializer.intensity.minPercent)},
                                              {1, 100})),
      m_withButton(initializer.intensity.withButton),
      m_color(initializer.color),
      m_customColor(initializer.customColor),
      m_defaultCustomColor(initializer.customColor),
      m_defaultColors(initializer.defaultColors),
      m_initialValues{initializer.size, initializer.intensity.defaultValue, initializer.color}
{
    // Reads the member because the initializer's paintModes have been moved from by now.
    m_controlPane = new BrushWidget(m_paintModes);
    m_intensitySetting->SetValue(initializer.intensity.defaultValue);
    // Needs m_name for the key and m_defaultCustomColor as the fallback, so it runs after both are
    // set.
    LoadSettings();
}

RetouchSetting::~RetouchSetting()
{
    SaveSettings();
    // The setting owns its pane, whether made in the constructor or handed over through
    // ReplaceControlPane.
    delete m_controlPane.data();
}

const std::string& RetouchSetting::GetPackageName()
{
    return DovizIded::IDovizIdedDrawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RETOUCH;
}

// True for a step that belongs to the named item and is still unapplied. A step holding the empty
// effect is an apply marker and does not count, which is how a marker ends a run.
bool RetouchSetting::IsNonApplyRetouchSettings(const std::string& name,
                                               const DovizIded::EffectsSettings& settings)
{
    const DovizIded::EffectsSettingsPackage& package = settings.GetPackage();
    return package.GetName() == GetPackageName() && package.GetItemName() == name &&
           !DovizIded::IEffectSettings::Find(settings.GetEffects(), Proc::SettingsEffectEmpty::CLASS_ID);
}

DovizIded::EffectsSettings RetouchSetting::CreateEffectSettings() const
{
    DovizIded::EffectsSettings settings = CreateEffectSettingsImpl();
    m_intensitySetting->SaveValue(settings);
    return settings;
}

// Pairs buttons and modes by position and stops at the shorter list. The callbacks keep a raw
// this, so the setting must outlive their use by the paint tool.
void RetouchSetting::Initialize(std::shared_ptr<IPaintTool> paintTool)
{
    if (m_paintModes.empty())
        return;
    const std::vector<QPointer<QAbstractButton>> buttons = m_controlPane->GetButtons();
    for (size_t i = 0; i < m_paintModes.size() && i < buttons.size(); ++i) {
        const std::string& mode = m_paintModes[i];
        const int brushValue = GetBrushValue(mode);
        paintTool->AddControlWithPainterSettingsToGroup(
            buttons[i], mode,
            [this, brushValue]() -> IBasePaintBrushSettings* {
                // Size and softness are read when the callback runs, so later SetSize and
                // SetSoftness calls count, while the brush value is fixed per mode.
                return new BrushSettings(m_size, m_softness, brushValue);
            },
            [this, mode](const SP<DovizIded::ISettingsPainter>& painter) {
                SettingsProviderImpl(painter, mode);
            });
    }
}

// The old setting's value is not carried over; a caller that wants to keep it must read it first,
// as ReshapeSetting does.
void RetouchSetting::ReplaceIntensitySetting(std::unique_ptr<TirvanePresets::IIntensitySetting> setting)
{
    m_intensitySetting = std::move(setting);
}

void RetouchSetting::ReplaceControlPane(IControlPane* pane)
{
    delete m_controlPane.data();
    m_controlPane = pane;
}

void RetouchSetting::SetSize(int size)
{
    m_size = size;
    TrackOnce(TrackedSize, "Size");
}

void RetouchSetting::SetSoftness(int softness)
{
    m_softness = softness;
    TrackOnce(TrackedSoftness, "Softness");
}

int RetouchSetting::GetIntensity() const
{
    return m_intensitySetting->Value();
}

void RetouchSetting::SetIntensity(int intensity)
{
    SetIntensityImpl(intensity);
}

// Brush-only items just get their painter refreshed. Other items repaint the effect on each call
// inside a single open painting, which lasts until IntensityChangeEnd, so dragging a slider calls
// PaintStart once.
void RetouchSetting::SetIntensityImpl(int intensity)
{
    m_intensitySetting->SetValue(intensity);
    if (PaintsWithBrushOnly()) {
        // Painted over the whole picture, the item's effect would change every pixel before any brushing.
        RefreshBrushPainter();
        return;
    }
    if (!m_paintingOpen) {
        const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
        drawer->PaintStart(Painter::MAX_POS, Painter::MAX_POS);
        m_paintingOpen = true;
    }
    ApplyIntensityChange();
}

void RetouchSetting::ApplyIntensityChange() const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    DovizIded::EffectsSettings settings = CreateEffectSettingsImpl();
    m_intensitySetting->SaveValue(settings);
    // The step of the stroke is the item's unapplied painting: it names the item and where its run began.
    UpdateResetIndex();
    // These fields are read back from the history later: IsNonApplyRetouchSettings checks the
    // package and item names, and RunStart and UpdateResetIndex follow the reset index.
    DovizIded::EffectsSettingsPackage& package = settings.GetPackage();
    package.SetName(GetPackageName());
    package.SetItemName(m_name);
    package.SetResetIndex(m_resetIndex);
    package.SetCurrentTool(DovizIded::IToolsId::Retouch);
    document->GetTirvaneDrawer()->PaintEffect(settings, false);
}

void RetouchSetting::IntensityChangeEnd()
{
    TrackOnce(TrackedIntensity, "Intencity");
    if (m_paintingOpen) {
        // Cleared before PaintStop, so a nested call or an exception cannot lead to a second stop
        // for the same painting.
        m_paintingOpen = false;
        GetWorkspaceController(true)->GetTirvaneDrawer()->PaintStop(Painter::MAX_POS, Painter::MAX_POS,
                                                                    false);
    }
}

// Takes over the intensity and run start of the given settings. The painter is updated only if the
// start differs, since it may carry a copy of the index.
void RetouchSetting::SetupFromEffectSettings(const DovizIded::EffectsSettings& settings)
{
    m_intensitySetting->LoadValue(settings);
    const int resetIndex = settings.GetPackage().GetResetIndex();
    if (resetIndex != m_resetIndex) {
        m_resetIndex = resetIndex;
        PaintReInit();
    }
}

void RetouchSetting::SetColor(const Proc::Color& color)
{
    m_color = color;
    // Setting the unchanged intensity again is what brings the new colour into the painting or the
    // brush; the call after it closes the painting that this may have opened.
    SetIntensityImpl(GetIntensity());
    IntensityChangeEnd();
    m_customColorChosen = false;
    TrackOnce(TrackedColor, "Color");
}

void RetouchSetting::SetCustomColor(const Proc::Color& color)
{
    m_customColor = color;
    m_color = color;
    SetIntensityImpl(GetIntensity());
    IntensityChangeEnd();
    // Read by TrackApply to report a custom colour rather than a palette one.
    m_customColorChosen = true;
    TrackOnce(TrackedCustomColor, "Custom color");
}

// Adds a marker step that ends the item's run, then joins it with the painting before it. The run
// start and position must be taken before the marker is added, because afterwards the current step
// no longer belongs to the run.
void RetouchSetting::ApplyChanges()
{
    // Read before the apply marker ends the item's run of steps.
    const std::string appliedType = AppliedType();
    DovizIded::EffectsSettings marker(DovizIded::IEffectSettings::ConstPtr(new DovizIded::EmptySettings()));
    marker.GetPackage().SetName(GetPackageName());
    marker.GetPackage().SetItemName(m_name);
    // The marker changes no pixel: the user's undo takes it back together with the painting it applies,
    // to where the item's run began, and a redo brings both.
    UpdateResetIndex();
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    const int runStart = RunStart(*drawer, m_resetIndex);
    const int before = drawer->GetCurrentPosition();
    drawer->ApplyEffectsSettings(marker, {});
    // Joins only if the marker really added one step. With a run start of 3 and position 6, the
    // marker must land on 7 before JoinSteps(3) is called.
    if (runStart >= 0 && drawer->GetCurrentPosition() == before + 1)
        document->GetUndoEngine()->JoinSteps(runStart);
    m_pinnedResetIndex = -1;
    // The current step no longer counts as unapplied painting, so the start becomes the current
    // position and HasChanges reports false.
    UpdateState();
    m_controlPane->ResetActiveControl();
    TrackApply(appliedType);
}

// If step 5 is the item's own painting and names 3 as its start, the search moves from 5 to 3, and
// returns 3 if that step is not the item's. Zero and negative indexes come back unchanged.
int RetouchSetting::RunStart(const DovizIded::IDovizIdedDrawer& drawer, int resetIndex) const
{
    // A step the start names may itself be the item's painting (a stroke made while the painter kept the
    // start of the stroke before): the run goes back to the first step that is not.
    int start = resetIndex;
    while (start > 0) {
        const DovizIded::SettingsCore settings = drawer.GetSettingsCore(start);
        const DovizIded::EffectsSettings& effects = settings.GetEffectsSettings();
        if (!IsNonApplyRetouchSettings(m_name, effects))
            break;
        const int earlier = effects.GetPackage().GetResetIndex();
        // A recorded start that is negative or not earlier is ignored in favour of the previous
        // step, so start shrinks on each pass and the loop ends.
        start = earlier >= 0 && earlier < start ? earlier : start - 1;
    }
    return start;
}

void RetouchSetting::ResetChanges()
{
    // Without a start index there is no run to go back to, so nothing is reset or tracked.
    if (m_resetIndex == -1)
        return;
    m_pinnedResetIndex = -1;
    GetWorkspaceController(true)->GetUndoEngine()->ResetEffectsPackage(
        DovizIded::ResetPackageRequest(m_resetIndex, false, false, DovizIded::ToolsId(-1)));
    UpdateState();
    m_controlPane->ResetActiveControl();
    TrackReset();
}

// Refreshes m_resetIndex although it is const. Without a document there are no changes.
bool RetouchSetting::HasChanges() const
{
    UpdateResetIndex();
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document || m_resetIndex == -1)
        return false;
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    // A stroke made at position 4 becomes step 5 with reset index 4, and 4 differs from 5. With
    // nothing painted, both are the current position.
    const bool changed = m_resetIndex != drawer->GetCurrentPosition();
    const bool withEraser =
        std::any_of(m_paintModes.begin(), m_paintModes.end(),
                    [](const std::string& mode) { return mode.find("ERASE") != std::string::npos; });
    if (!changed || !withEraser)
        return changed;
    // Erasing can take all the painting back: only painted areas of this tool count.
    std::vector<Proc::CropInfo> areas;
    if (!drawer->GetPaintedAreas(areas))
        return false;
    const SP<DovizIded::ISettingsPainter> painter = drawer->GetPaintRecord(-1).painter;
    return painter && painter->GetCurrentToolID() == DovizIded::IToolsId::Retouch;
}

// Leaving the item drops the pinned start, so the next UpdateResetIndex works it out from the
// history again.
void RetouchSetting::OnStateUpdate(Event event)
{
    if (event != FrameLeftItem)
        return;
    m_controlPane->ResetActiveControl();
    m_pinnedResetIndex = -1;
}

void RetouchSetting::SetDownloadedLibPath(const std::string& path)
{
    m_downloadedLibPath = path;
    emit retouchUpdated();
}

void RetouchSetting::SetDownloadFailed(bool failed)
{
    m_downloadFailed = failed;
    emit retouchUpdated();
}

// Puts the item back to its initial values for the new document. Clearing m_trackedSettings lets
// each setting be reported once more.
void RetouchSetting::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
    m_resetIndex = -1;
    m_size = m_initialValues.size;
    m_intensitySetting->SetValue(m_initialValues.intensity);
    m_color = m_initialValues.color;
    // The first document gets the colour read by LoadSettings. Once a live controller has been
    // set, m_restoreCustomColor holds the default, so later ones start from that; an expired
    // controller leaves it as it is.
    m_customColor = m_restoreCustomColor;
    m_controlPane->ResetActiveControl();
    m_trackedSettings = 0;
    if (controller.lock())
        m_restoreCustomColor = m_defaultCustomColor;
}

void RetouchSetting::LoadSettings()
{
    // The colour's 32 bits are stored as a signed int, so 0xFF0000FF is kept as -16776961 and the
    // cast back to unsigned restores it.
    const int stored =
        m_settingsManager->GetInt(PreferencesKey(), static_cast<int>(m_defaultCustomColor.rgba()));
    m_restoreCustomColor = Proc::Color::FromRGBA(static_cast<std::uint32_t>(stored));
}

void RetouchSetting::SaveSettings() const
{
    m_settingsManager->SetInt(PreferencesKey(), static_cast<int>(GetCustomColor().rgba()));
}

std::string RetouchSetting::PreferencesKey() const
{
    // The item name is part of the key, which keeps the colours of different items apart.
    return RudidUtil::Settings::Name(m_name, "Color", SETTINGS_SECTION);
}

void RetouchSetting::UpdateState()
{
    UpdateResetIndex();
}

// Overrides call this first because it refreshes the m_resetIndex that some of them copy into the
// painter. The tool name set here is also how RefreshBrushPainter recognises the item's own
// painter.
void RetouchSetting::SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                                          const std::string& mode)
{
    UpdateResetIndex();
    DovizIded::StatisticSettings statistics = painter->GetStatisticSettings();
    statistics.SetSubName(m_name);
    statistics.AddSetting(Statistics::KEY_RETOUCH_NAME, m_name);
    painter->SetStatisticSettings(statistics);
    painter->SetDrawingToolName(mode);
}

DovizIded::EffectsSettings RetouchSetting::CreateEffectSettingsImpl() const
{
    return DovizIded::EffectsSettings();
}

// A hook for subclasses whose painter holds the step index; here there is nothing to update.
void RetouchSetting::PaintReInit() const {}

// Does nothing if the drawer has no painter, its tool name is not one of this item's modes, or it
// is not an effect blender. The changes go into a clone, which then replaces the painter.
void RetouchSetting::RefreshBrushPainter()
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
    const SP<DovizIded::ISettingsPainter> current = drawer->GetSettingsPainter();
    if (!current)
        return;
    const std::string mode = current->GetDrawingToolName();
    if (std::none_of(m_paintModes.begin(), m_paintModes.end(),
                     [&mode](const std::string& own) { return own == mode; }))
        return;
    const SP<DovizIded::ISettingsPainter> copy = current->Clone();
    if (!dynamic_cast<DovizIded::SettingsPainterEffectBlenderBase*>(copy.get()))
        return;
    // An override may emit signals, as ReshapeSetting does with initDrawingTool, and a mere
    // refresh must not look like a tool change. The previous blocking state is restored on an
    // exception too.
    const bool blocked = blockSignals(true);
    try {
        SettingsProviderImpl(copy, mode);
    } catch (...) {
        blockSignals(blocked);
        throw;
    }
    blockSignals(blocked);
    drawer->SetSettingsPainter(copy, nullptr);
}

// A pinned index wins. Otherwise an unapplied step of this item supplies the start it recorded,
// and failing that the current position is a new start: at position 7 it is 7, and stays 7 after a
// stroke recorded as step 8 with reset index 7. Without a document it is -1.
void RetouchSetting::UpdateResetIndex() const
{
    m_resetIndex = -1;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    if (m_pinnedResetIndex != -1) {
        m_resetIndex = m_pinnedResetIndex;
        return;
    }
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    const DovizIded::SettingsCore current = drawer->GetSettingsCore(-1);
    if (IsNonApplyRetouchSettings(m_name, current.GetEffectsSettings()))
        m_resetIndex = current.GetEffectsSettings().GetPackage().GetResetIndex();
    else
        m_resetIndex = drawer->GetCurrentPosition();
}

// Each setting has its own bit in m_trackedSettings, so repeated changes, such as those of a
// dragged slider, are reported once until SetWorkspaceController clears the mask.
void RetouchSetting::TrackOnce(Tracked bit, const std::string& setting)
{
    if ((m_trackedSettings & bit) != 0)
        return;
    m_trackedSettings |= bit;
    TrackSettings(setting);
}

void RetouchSetting::TrackOpen() const
{
    GetWorkspaceController(true)->GetStatisticsEventHandler()->TrackEventString(
        Statistics::NAME_RETOUCH_CLICK, {{Statistics::KEY_RETOUCH_NAME, m_name}});
}

void RetouchSetting::TrackSettings(const std::string& setting) const
{
    GetWorkspaceController(true)->GetStatisticsEventHandler()->TrackEventString(
        Statistics::NAME_RETOUCH_SETTING_CLICK,
        {{Statistics::KEY_RETOUCH_NAME, m_name}, {Statistics::KEY_SETTING_NAME, setting}});
}

void RetouchSetting::TrackReset() const
{
    GetWorkspaceController(true)->GetStatisticsEventHandler()->TrackEventString(
        Statistics::NAME_RETOUCH_RESETED, {{Statistics::KEY_RETOUCH_NAME, m_name}});
}

// Walks back from the current step until one is neither marked automatic nor named after this
// item. It must run before the apply marker is added, since the marker carries the item's name
// too.
std::string RetouchSetting::AppliedType() const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    bool automatic = false;
    bool manual = false;
    for (int index = drawer->GetCurrentPosition(); index >= 0; --index) {
        const DovizIded::PaintRecord record = drawer->GetPaintRecord(index);
        const auto* blender =
            dynamic_cast<const DovizIded::SettingsPainterEffectBlenderBase*>(record.painter.get());
        const auto* painter = dynamic_cast<const DovizIded::SettingsPainter*>(record.painter.get());
        const bool marked = blender && painter && painter->GetAutomaticMark() == AUTO;
        // The run: the item's steps, and the mask steps its automatic applications paint through.
        if (!marked &&
            drawer->GetSettingsCore(index).GetEffectsSettings().GetPackage().GetItemName() != m_name)
            break;
        // A step with neither painter nor painted area says nothing about how the item was used,
        // so it is passed over without ending the run.
        if (!record.painter && record.rect.IsEmpty())
            continue;
        if (marked)
            automatic = true;
        else
            manual = true;
    }
    // If no step counted, both flags are false and the result is manual.
    return automatic && manual ? Statistics::VAL_RETOUCH_TYPE_AUTO_AND_MANUAL
           : automatic         ? Statistics::VAL_RETOUCH_TYPE_AUTO
                               : Statistics::VAL_RETOUCH_TYPE_MANUAL;
}

// The type is passed in because it has to be determined before the marker, while this runs after
// it. Items without colour adjusters report VAL_NO for both colour fields.
void RetouchSetting::TrackApply(const std::string& type) const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    std::string colourType = Statistics::VAL_NO;
    std::string colour = Statistics::VAL_NO;
    if ((m_adjusters & ColorAdjusters) != 0) {
        colourType = m_customColorChosen ? Statistics::VAL_RETOUCH_COLOUR_TYPE_CUSTOM
                                         : Statistics::VAL_RETOUCH_COLOUR_TYPE_PALETTE;
        std::ostringstream text;
        text << static_cast<int>(m_color.r) << ',' << static_cast<int>(m_color.g) << ','
             << static_cast<int>(m_color.b) << ',' << static_cast<int>(m_color.a);
        colour = text.str();
    }

    document->GetStatisticsEventHandler()->TrackEventString(
        Statistics::NAME_RETOUCH_APPLIED, {{Statistics::KEY_RETOUCH_NAME, m_name},
                                           {Statistics::KEY_RETOUCH_COLOUR_TYPE, colourType},
                                           {Statistics::KEY_RETOUCH_COLOUR, colour},
                                           {Statistics::KEY_RETOUCH_TYPE, type}});
}

EffectSetting::EffectSetting(Initializer&& initializer,
                             const std::vector<DovizIded::IEffectSettings::Ptr>& effects)
    : RetouchSetting(std::move(initializer)), m_effects(effects)
{
}

EffectSetting::~EffectSetting() = default;

// Clones the effects in their order, so the intensity written into the result does not alter
// m_effects. The entries must not be null.
DovizIded::EffectsSettings EffectSetting::CreateEffectSettingsImpl() const
{
    DovizIded::EffectsSettings settings;
    for (const DovizIded::IEffectSettings::Ptr& effect : m_effects)
        settings.GetEffects().push_back(effect->Clone());
    return settings;
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
