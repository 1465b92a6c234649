/*
 * Applies filters to the open document as a named effects package, paints intensity drags live,
 * and closes or removes the package on Confirm or Reset. With a DocumentWork set, ApplyEffect goes
 * through m_queued to a job, and Confirm and Reset join that route while a job is busy; otherwise
 * they act on the drawer at once. The first intensity step opens a painter run, which
 * IntensityChangeEnd has to stop. A drag begun during a render is kept in m_heldDrag and painted
 * afterwards. m_id names the filter last applied until Confirm or Reset empties it.
 */
#include <TirvaneEffects/EffectApplier.h>

#include <TirvanePresetsUtil/Settings/BlendingSetting.h>
#include <TirvanePresetsUtil/Settings/IntensitySettingType.h>
#include <TirvanePresetsUtil/Settings/SliderSetting.h>

#include <TirvaneUtil/Utils/DocumentWork.h>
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
namespace {

// Applies the filter as the package: at the reset index when there is one, else at the index of the
// current filters package (two filters in a row share it) or the drawer's next one.
void Send(DovizIded::IDovizIdedDrawer& drawer, DovizIded::EffectsSettings settings,
          const std::string& packageName, int resetIndex)
{
    // The settings came in by value, so the index is written to this function's own copy and the
    // caller's stays as it was.
    DovizIded::EffectsSettingsPackage& package = settings.GetPackage();
    if (resetIndex != -1) {
        package.SetIndex(resetIndex);
    } else {
        // Held in a local so that the package reference taken from it stays valid. If the current
        // package has this name and index 4, the new filter also goes to 4; under another name it
        // gets the drawer's next index.
        const DovizIded::SettingsCore current = drawer.GetSettingsCore(-1);
        const DovizIded::EffectsSettingsPackage& currentPackage = current.GetEffectsSettings().GetPackage();
        const int index = currentPackage.GetName() == packageName ? currentPackage.GetIndex()
                                                                  : drawer.GetNextEffectsPackageIndex();
        // With no index from either source, the package keeps the one its settings came with.
        if (index != -1)
            package.SetIndex(index);
    }
    drawer.ApplyEffectsSettings(settings, {});
}

// Closes the filters package with an empty step and joins the package's steps with it.
void Close(DovizIded::IDovizIdedDrawer& drawer, DovizIded::IDovizIdedUndoBase* undo,
           const std::string& packageName)
{
    // The filter's tries, its intensity and this apply are one change for the user: one undo takes the
    // photo back to where the filters began, one redo brings the applied filter.
    const DovizIded::SettingsCore current = drawer.GetSettingsCore(-1);
    const DovizIded::EffectsSettingsPackage& package = current.GetEffectsSettings().GetPackage();
    // Read before the empty step is applied, because that step changes what the drawer reports as
    // current. A package with another name gives -1, and then nothing is joined.
    const int start = package.GetName() == packageName ? package.GetIndex() : -1;
    const int before = drawer.GetCurrentPosition();
    const DovizIded::EffectsSettings ending(
        DovizIded::IEffectSettings::ConstPtr(new DovizIded::EmptySettings()));
    drawer.ApplyEffectsSettings(ending, {});
    // The join happens only if the empty step really added one position, for example from 7 to 8.
    // Otherwise the steps from start on would be merged without a closing one.
    if (undo && start >= 0 && drawer.GetCurrentPosition() == before + 1)
        undo->JoinSteps(start);
}

// Takes the filters package off, if the document has one.
void TakeOff(DovizIded::IDovizIdedDrawer& drawer, DovizIded::IDovizIdedUndoBase& undo,
             const std::string& packageName)
{
    const int index = drawer.FindEffectsPackage(packageName);
    if (index != -1)
        undo.ResetEffectsPackage(DovizIded::ResetPackageRequest(index, false, false, DovizIded::ToolsId(-1)));
}

}  // namespace

EffectApplier::EffectApplier(QObject* parent)
    : QObject(parent), m_packageName(DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS)
{
    // The slot is named by text, so renaming OnCoreDrawerLock or changing its bool parameter
    // breaks this link without an error from the compiler.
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

// Send reads -1 in the signed member as no reset index. Any other value takes precedence over the
// current package's index and the drawer's next one.
void EffectApplier::SetResetIndex(unsigned index)
{
    m_resetIndex = static_cast<int>(index);
}

// Switching the work drops both the queued request and the held drag, since they belonged to the
// former one. A null work is allowed and makes later calls act on the drawer directly.
void EffectApplier::SetWork(DocumentWork* work)
{
    // Without this the former work would still clear m_queued and start held drags through its old
    // connection.
    if (m_work)
        disconnect(m_work, nullptr, this, nullptr);
    m_work = work;
    m_queued = Queued();
    m_heldDrag.reset();
    // The job that waited has started (or all work has ended): what is asked for from now on waits anew.
    if (m_work)
        connect(m_work, &DocumentWork::jobEnded, this, [this] {
            m_queued = Queued();
            if (!m_work->IsBusy())
                PaintHeldDrag();
        });
}

// Replays the last step of a held drag as one complete painter run. A drag still in progress is
// left alone, because IntensityChangeEnd has not yet marked it as ended.
void EffectApplier::PaintHeldDrag()
{
    if (!m_heldDrag || !m_heldDrag->ended)
        return;
    // Moving out of the optional leaves it engaged, so the reset is needed as well. It comes
    // before the painting so that a nested call finds nothing to paint twice.
    const HeldDrag held = std::move(*m_heldDrag);
    m_heldDrag.reset();
    // The document may have gone while the drag waited; the drag is then dropped, having already
    // been taken out.
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    held.painter->SetPackageName(m_packageName);
    held.painter->SetPresetId(held.id);
    held.painter->SetRunFlag(true);
    // The painter has to be fully set up before the run starts. Start, effect and stop follow each
    // other here, so m_painting is not touched.
    drawer->SetSettingsPainter(held.painter, nullptr);
    drawer->PaintStart(DovizIded::IDovizIdedDrawerPainter::MAX_POS,
                       DovizIded::IDovizIdedDrawerPainter::MAX_POS);
    drawer->PaintEffect(held.settings, false);
    drawer->PaintStop(DovizIded::IDovizIdedDrawerPainter::MAX_POS,
                      DovizIded::IDovizIdedDrawerPainter::MAX_POS, false);
    // Closing comes after PaintStop, so the intensity just painted belongs to the steps that are
    // joined.
    if (held.confirm)
        Close(*drawer, document->GetUndoEngine().get(), m_packageName);
}

DovizIded::EffectsSettings EffectApplier::Settings(const DovizIded::IEffectSettings::ConstList& effects,
                                                   const TirvanePresets::IIntensitySetting& intensity,
                                                   const std::string& id) const
{
    DovizIded::EffectsSettings settings;
    settings.SetEffectsConst(effects);
    settings.SetEnabled(true);
    DovizIded::EffectsSettingsPackage& package = settings.GetPackage();
    package.SetName(m_packageName);
    package.SetPresetId(id);
    // The intensity goes last because it is written into the settings that the lines above have
    // filled.
    intensity.SaveValue(settings);
    return settings;
}

// Without a work set this is false, so the callers take the direct route.
bool EffectApplier::Working() const
{
    return m_work && m_work->IsBusy();
}

// Hands the content of m_queued to the work as one job. It needs m_work to be set; ApplyEffect
// checks that itself, and Confirm and Reset get here only through Working.
void EffectApplier::RunQueued()
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    const SP<DovizIded::IDovizIdedUndoBase> undo = document->GetUndoEngine();
    Queued queued;
    // The job renders its own copies of the effects: the presets go on changing theirs.
    if (m_queued.apply)
        queued.apply = *m_queued.apply->Clone();
    queued.confirm = m_queued.confirm;
    queued.reset = m_queued.reset;
    // Asked before Run, since the new job itself would make the work busy.
    const bool waits = m_work->IsBusy();
    // Everything is captured by value, as the job may run after this function has returned. The
    // shared pointers keep the drawer and the undo engine alive until then.
    m_work->Run([drawer, undo, queued, name = m_packageName, resetIndex = m_resetIndex] {
        // A reset excludes the other two requests: there is no point in rendering a filter that is
        // about to be taken off.
        if (queued.reset) {
            TakeOff(*drawer, *undo, name);
            return;
        }
        if (queued.apply)
            Send(*drawer, *queued.apply, name, resetIndex);
        if (queued.confirm)
            Close(*drawer, undo.get(), name);
    });
    // While the job waits the request is kept, so a Confirm that follows a waiting ApplyEffect
    // passes on a job holding both the apply and the confirm. Once a job starts at once, the next
    // request begins from nothing.
    if (!waits)
        m_queued = Queued();
}

// Returns false, with nothing changed, while the drawer is locked. True means the filter was
// handed over; with a work set, the render may still be to come, though m_id already names the
// filter.
bool EffectApplier::ApplyEffect(const DovizIded::IEffectSettings::ConstList& effects,
                                const TirvanePresets::IIntensitySetting& intensity, const std::string& id)
{
    if (m_locked)
        return false;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const DovizIded::EffectsSettings settings = Settings(effects, intensity, id);
    if (m_work) {
        // The whole photo renders on the work's thread; the frame of the new step tells the panel.
        m_queued = Queued();
        m_queued.apply = settings;
        RunQueued();
    } else {
        Send(*document->GetTirvaneDrawer(), settings, m_packageName, m_resetIndex);
    }
    m_id = id;
    return true;
}

// Turns one step of an intensity drag into settings and a matching painter. A slider sends changed
// effects, blending sends just a blend value with no effects, and other types end the call without
// painting. The dynamic_cast to a reference throws if the type number and the class disagree.
void EffectApplier::SetIntensity(const DovizIded::IEffectSettings::List& effects,
                                 const TirvanePresets::IIntensitySetting& intensity, const std::string& id)
{
    DovizIded::EffectsSettings settings;
    SP<DovizIded::SettingsPainterEffectsPackage> painter;
    switch (static_cast<TirvanePresets::IntensitySettingType>(intensity.GetType())) {
        case TirvanePresets::IntensitySettingType::Slider: {
            const auto& slider = dynamic_cast<const TirvanePresets::SliderSetting&>(intensity);
            // The slider's value is written into a separate list, so the effects passed in keep
            // theirs.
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
    // A run that is already open goes on painting even if a job has begun. Assigning the held drag
    // replaces the former step, so of 10, 20 and 30 only 30 is painted later.
    if (Working() && !m_painting) {
        // A painter run would wait for the render with the window frozen: the drag's last step is painted
        // once the render has ended.
        m_heldDrag = HeldDrag{*settings.Clone(), painter, id};
        return;
    }

    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    // The first step opens the run and later ones reuse it: three steps give one PaintStart and
    // three PaintEffect calls. The painter made for a later step is simply discarded.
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

// Ends either kind of drag, held or painted live. Without one it does nothing, so a stray call is
// harmless.
void EffectApplier::IntensityChangeEnd()
{
    if (m_heldDrag) {
        m_heldDrag->ended = true;
        // The render may have ended while the user was still dragging. The jobEnded handler then
        // skipped the unfinished drag, so it has to be painted here.
        if (!Working())
            PaintHeldDrag();
        return;
    }
    if (!m_painting)
        return;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    document->GetTirvaneDrawer()->PaintStop(DovizIded::IDovizIdedDrawerPainter::MAX_POS,
                                            DovizIded::IDovizIdedDrawerPainter::MAX_POS, false);
    m_painting = false;
}

// Closes the filter at the point where its last change is in place: after the held drag, after the
// running job, or right now when neither exists.
void EffectApplier::Confirm()
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    if (m_heldDrag) {
        // After the held drag, which waits for the render.
        m_heldDrag->confirm = true;
    } else if (Working()) {
        // Added to what is already queued rather than replacing it, so a waiting apply is still
        // carried out first.
        m_queued.confirm = true;
        RunQueued();
    } else {
        Close(*document->GetTirvaneDrawer(), document->GetUndoEngine().get(), m_packageName);
    }
    m_id.clear();
}

void EffectApplier::Reset()
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    // The held drag would otherwise be painted after the package has been taken off.
    m_heldDrag.reset();
    if (Working()) {
        m_queued = Queued();
        m_queued.reset = true;
        RunQueued();
    } else {
        TakeOff(*document->GetTirvaneDrawer(), *document->GetUndoEngine(), m_packageName);
    }
    m_id.clear();
}

// The lock stops new filters in ApplyEffect; the intensity, Confirm and Reset calls do not look at
// it.
void EffectApplier::OnCoreDrawerLock(bool locked)
{
    m_locked = locked;
}

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
