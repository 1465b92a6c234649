/*
 * Renders the background removal effect and keeps the foreground shape record in step with the
 * effect's values, in both directions. ApplyRemoval publishes a scene (background and angle) for
 * its own thread while the document applies the settings; RenderRemoval, Settle and CompleteStep
 * pick it up when they run on that thread. Settle then remembers the scene for each effect, so a
 * later render of a history step gives the same picture. The shared state is guarded by
 * m_removalMutex, and where the document's mutex is needed too, it is locked first.
 */
#include "Render/BackgroundRemovalStage.h"

#include "Document/IDocumentCore.h"
#include "Document/StepTransaction.h"
#include "History/History.h"
#include "Render/FrameTools.h"
#include "Render/ImageLoader.h"
#include "Shapes/ShapePictures.h"

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/RemoveBackgroundSettings.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Shapes/ForegroundInfo.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/MemoryException.h>

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace DovizIded {
namespace {

constexpr double NEAR = 1e-5;

using Lock = std::unique_lock<std::recursive_mutex>;

// Absolute tolerance: 0.5 and 0.500005 count as equal, 0.5 and 0.50002 do not. Without it,
// rounding between record and effect could pass for a move and start a new render.
bool Near(double a, double b)
{
    return std::fabs(a - b) <= NEAR;
}

}  // namespace

BackgroundRemovalStage::BackgroundRemovalStage(IDocumentCore& document) : m_document(document) {}

BackgroundRemovalStage::~BackgroundRemovalStage() = default;

// The first removal that is neither null nor empty wins, and null means there is none. The pointer
// returned is the list's own effect, which matters because scenes and cuts are matched by the
// effect's address.
IEffectSettings::Ptr BackgroundRemovalStage::FindRemoval(const EffectsSettings& effects)
{
    for (const IEffectSettings::Ptr& effect : effects.GetEffects()) {
        if (effect && !effect->IsEmpty() && dynamic_cast<const RemoveBackgroundSettings*>(effect.get()))
            return effect;
    }
    return nullptr;
}

// Throws std::bad_cast for any other kind of effect. The reference points into the effect, so the
// effect must outlive its use.
const Proc::SettingsEffectRemoveBackground& BackgroundRemovalStage::ValuesOf(const IEffectSettings& removal)
{
    return dynamic_cast<const RemoveBackgroundSettings&>(removal).GetSettings();
}

// The counterpart of the copying in ApplyRemovalOf: Value1 is edgeBlur, Value2 edgeShift and
// Value3 adaptation. Change both places together, or an untouched record will look edited. The
// angle is passed separately because it is kept in the scene and not taken from the effect's
// values.
void BackgroundRemovalStage::SetRemovalValues(ShapeInfoBase& record,
                                              const Proc::SettingsEffectRemoveBackground& values,
                                              double angle)
{
    record.position.x = values.PositionX;
    record.position.y = values.PositionY;
    record.position.angle = angle;
    record.scale.X = values.ScaleX;
    record.scale.Y = values.ScaleY;
    ForegroundInfoDetails::RenderingType& rendering = record.ToForegroundInfo().RenderingSettings();
    rendering.edgeBlur = values.Value1;
    rendering.edgeShift = values.Value2;
    rendering.adaptation = values.Value3;
    // The document rendered the object for the record.
    rendering.renderByDrawer = false;
}

// The returned function holds a plain pointer to this stage, so the stage must outlive whatever
// runs it.
EffectRunner::CoreStage BackgroundRemovalStage::Stage()
{
    return [this](IEffectSettings& effect, const SP<Proc::IDataVideo>& frame, bool,
                  const EffectRunner::Context& context) { return RenderRemoval(effect, frame, context); };
}

// Takes the scene from the first source that fits: the one remembered for this very effect, the
// one pending on this thread, or the current one. Lays the cut object over that scene's
// background.
SP<Proc::IDataVideo> BackgroundRemovalStage::RenderRemoval(IEffectSettings& effect,
                                                           const SP<Proc::IDataVideo>& frame,
                                                           const EffectRunner::Context& context)
{
    const Proc::SettingsEffectRemoveBackground& values = ValuesOf(effect);
    RemovalScene scene;
    bool replay = false;
    {
        std::lock_guard<std::mutex> lock(m_removalMutex);
        const auto known =
            std::find_if(m_scenes.begin(), m_scenes.end(),
                         [&effect](const SceneOfEffect& scene) { return scene.effect.get() == &effect; });
        // A remembered effect belongs to a settled step, so this is a repeat: it must use the old
        // scene even if the current one has changed, and handlers are not told again.
        if (known != m_scenes.end()) {
            scene = known->scene;
            replay = true;
        } else if (m_pendingRemoval && m_pendingRemoval->thread == std::this_thread::get_id()) {
            scene = m_pendingRemoval->scene;
        } else {
            scene = m_currentScene;
        }
    }
    const SP<Proc::IDataVideo> source = FrameTools::ToWorkingFormat(frame);
    const Conf::FrameInfo& size = *source->GetFrameInfo();
    // Runs on a copy of the scene with the mutex released. Canvas may lock the same non-recursive
    // mutex in BackgroundImage, so holding it here would deadlock.
    SP<Proc::IDataVideo> result = Canvas(scene, size);
    SP<Proc::IDataVideo> cut = ShapePictures::CutOut(source, context.selectionMask, values, result);
    if (cut)
        ShapePictures::LayOver(*result, *cut, values, scene.angle);
    {
        std::lock_guard<std::mutex> lock(m_removalMutex);
        // Kept so that Settle can take this cut instead of computing it again. A null cut is
        // recorded as well, as the result for this effect.
        m_lastCutEffect = &effect;
        m_lastCut = cut;
    }
    if (!replay && cut) {
        IDrawerEventHandler::DrawerEventForeground event;
        event.file = __FILE__;
        event.function = __func__;
        event.line = __LINE__;
        event.frame = cut;
        // The event is captured by value, so it keeps the cut frame alive until the handlers have
        // run.
        m_document.Post([event](IDrawerEventHandler& handlers) { handlers.HandleForeground(event); });
    }
    return result;
}

// Without background settings the canvas gets a colour with all four components zero and no image;
// with an empty image path the chosen colour is used alone.
SP<Proc::IDataVideo> BackgroundRemovalStage::Canvas(const RemovalScene& scene, const Conf::FrameInfo& size)
{
    const SP<Proc::IDataVideo> image = scene.background ? BackgroundImage(*scene.background) : nullptr;
    return ShapePictures::Background(
        size, scene.background ? scene.background->GetColor() : Proc::Color(0, 0, 0, 0), image);
}

// Keeps one image, found by its path. Loading runs outside the lock so other threads are not held
// up; two of them may load the same file at once, and the later one to finish is kept. A failed
// load leaves the kept image as it was.
SP<Proc::IDataVideo> BackgroundRemovalStage::BackgroundImage(const BackgroundSettings& background)
{
    const std::string& path = background.GetImagePath();
    if (path.empty())
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(m_removalMutex);
        if (path == m_backgroundPath && m_backgroundImage)
            return m_backgroundImage;
    }
    SP<Proc::IDataVideo> image;
    try {
        image = FrameTools::ToWorkingFormat(ImageLoader::Load(ioPath(path)).frame);
    } catch (const Core::MemoryException&) {
        // Passed on unchanged, so that running out of memory is not reported as an unreadable
        // file.
        throw;
    } catch (const std::exception& e) {
        BOOST_THROW_EXCEPTION(
            AddStack(OpenExceptionTirvane(std::string("Cannot read the background image: ") + e.what()))
            << TagDovizIdedErrorCode(OpenFileError) << TagFilename(path));
    }
    std::lock_guard<std::mutex> lock(m_removalMutex);
    m_backgroundPath = path;
    m_backgroundImage = image;
    return image;
}

// Without a removal the settings are applied at once and finish is not called. Otherwise the work
// is handed to finish, with the settings copied into the closure because the caller's object may
// be gone by then.
void BackgroundRemovalStage::ApplySettingsCore(const SettingsCore& settings, const Finisher& finish)
{
    const IEffectSettings::Ptr removal = FindRemoval(settings.GetEffectsSettings());
    if (!removal) {
        m_document.ApplyPainted(settings.GetEffectsSettings(), &settings, nullptr);
        return;
    }
    // A background image that cannot be read fails the call before anything changes.
    if (settings.GetBackgroundSettings())
        BackgroundImage(*settings.GetBackgroundSettings());
    // The full-size render of a large photo takes a large part of a second: it runs where finish puts it,
    // from the scene the document shows once the changes handed over before it are made.
    finish([this, settings] {
        try {
            RemovalScene scene;
            {
                Lock lock(m_document.Mutex());
                std::lock_guard<std::mutex> removalLock(m_removalMutex);
                scene = m_currentScene;
            }
            // Replaces the background even when the settings have none, which clears it, while the
            // angle of the current scene is kept.
            scene.background = settings.GetBackgroundSettings();
            ApplyRemoval(settings, scene, nullptr);
        } catch (...) {
            // The caller may have returned long ago, so errors are posted to the document instead
            // of being thrown out of the closure.
            m_document.PostCurrentError();
        }
    });
}

void BackgroundRemovalStage::ApplyRemoval(const SettingsCore& settings, const RemovalScene& scene,
                                          const ShapeInfoBase::ConstPtr& foreground)
{
    {
        std::lock_guard<std::mutex> lock(m_removalMutex);
        // The thread id keeps renders on other threads from taking this scene. The lock is
        // released before ApplyPainted, since RenderRemoval and Settle need the same mutex.
        m_pendingRemoval.reset(new PendingRemoval{std::this_thread::get_id(), scene, foreground});
    }
    const auto finish = [this] {
        std::lock_guard<std::mutex> lock(m_removalMutex);
        m_pendingRemoval.reset();
    };
    try {
        m_document.ApplyPainted(settings.GetEffectsSettings(), &settings, nullptr);
    } catch (...) {
        // The pending entry has to go on failure too, or the next unrelated render on this thread
        // would use its scene.
        finish();
        throw;
    }
    finish();
}

// Turns an edited foreground record into new effect values. Returns false when the record is not a
// saved foreground, when the current step has no removal, or when nothing differs; returns true
// once the change has been applied.
bool BackgroundRemovalStage::ApplyRemovalOf(const ShapeInfoBase& record)
{
    if (!IsShapeKind(record, ShapeTypeForeground) || !record.IsSaved())
        return false;
    Lock lock(m_document.Mutex());
    const HistoryStep& current = m_document.GetHistory().At(m_document.GetHistory().Current());
    const IEffectSettings::Ptr removal = FindRemoval(current.settings.GetEffectsSettings());
    if (!removal)
        return false;
    const Proc::SettingsEffectRemoveBackground& values = ValuesOf(*removal);
    const ForegroundInfoDetails::RenderingType& rendering = record.ToForegroundInfo().RenderingSettings();
    RemovalScene scene;
    {
        std::lock_guard<std::mutex> removalLock(m_removalMutex);
        scene = m_currentScene;
    }
    // Geometry is compared with a tolerance, the edge settings exactly. A record with
    // renderByDrawer set counts as changed even if all numbers match.
    const bool same = Near(record.position.x, values.PositionX) &&
                      Near(record.position.y, values.PositionY) && Near(record.scale.X, values.ScaleX) &&
                      Near(record.scale.Y, values.ScaleY) && Near(record.position.angle, scene.angle) &&
                      rendering.edgeBlur == values.Value1 && rendering.edgeShift == values.Value2 &&
                      rendering.adaptation == values.Value3 && !rendering.renderByDrawer;
    if (same)
        return false;

    SettingsCore settings = m_document.GetSettingsCore(-1);
    for (IEffectSettings::Ptr& effect : settings.GetEffectsSettings().GetEffects()) {
        if (!effect || !dynamic_cast<RemoveBackgroundSettings*>(effect.get()))
            continue;
        Proc::SettingsEffectRemoveBackground& moved =
            dynamic_cast<RemoveBackgroundSettings&>(*effect).GetSettings();
        moved.Value1 = rendering.edgeBlur;
        moved.Value2 = rendering.edgeShift;
        moved.Value3 = rendering.adaptation;
        moved.PositionX = record.position.x;
        moved.PositionY = record.position.y;
        moved.ScaleX = record.scale.X;
        moved.ScaleY = record.scale.Y;
        break;
    }
    // Settings without a background take the one now shown, so moving the object does not lose it.
    if (!settings.GetBackgroundSettings())
        settings.SetBackgroundSettings(scene.background);
    scene.background = settings.GetBackgroundSettings();
    scene.angle = record.position.angle;
    // Released before the render, so that it does not hold the document's mutex from here.
    lock.unlock();
    // Settle builds the step's record from this clone, so later edits by the caller do not reach
    // it.
    ApplyRemoval(settings, scene, record.Clone());
    return true;
}

// Returns the shape table that goes with the step. The table passed in is not modified: the same
// pointer comes back when nothing changes, otherwise an altered copy with its foreground record
// cloned.
ShapeTablePtr BackgroundRemovalStage::Settle(const HistoryStep& step, const ShapeTablePtr& table,
                                             std::int32_t& nextId, int& nextRevision)
{
    const IEffectSettings::Ptr removal = FindRemoval(step.settings.GetEffectsSettings());
    const auto foreground = std::find_if(table->begin(), table->end(), [](const ShapeEntry& entry) {
        return IsShapeKind(*entry.record, ShapeTypeForeground);
    });
    if (!removal) {
        if (step.settings.GetEffectsSettings().GetPackage().GetName() ==
            DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_REMOVE_BACKGROUND)
            return table;
        // The removal package ended: the object now lies in the image.
        auto changed = std::make_shared<ShapeTable>(*table);
        bool any = false;
        for (ShapeEntry& entry : *changed) {
            if (entry.record->IsSaved() && IsShapeKind(*entry.record, ShapeTypeForeground)) {
                ShapeInfoBase::Ptr record = entry.record->Clone();
                record->SetSaved(false);
                entry.record = record;
                any = true;
            }
        }
        return any ? changed : table;
    }

    RemovalScene scene;
    ShapeInfoBase::ConstPtr wanted;
    SP<Proc::IDataVideo> cut;
    bool haveCut = false;
    {
        std::lock_guard<std::mutex> lock(m_removalMutex);
        if (m_pendingRemoval && m_pendingRemoval->thread == std::this_thread::get_id()) {
            scene = m_pendingRemoval->scene;
            wanted = m_pendingRemoval->foreground;
        } else {
            // No scene is pending on this thread, so the angle comes from the table's own
            // foreground record, if there is one. A background stored in the step overrides either
            // source.
            scene = m_currentScene;
            if (foreground != table->end())
                scene.angle = foreground->record->position.angle;
        }
        if (step.settings.GetBackgroundSettings())
            scene.background = step.settings.GetBackgroundSettings();
        // Holding the effect keeps it alive, so its address cannot pass to another effect while
        // the entry exists. The step id lets Prune drop it.
        m_scenes.push_back({removal, step.id, scene});
        if (m_lastCutEffect == removal.get()) {
            cut = m_lastCut;
            // A separate flag is needed because a null cut is a valid result and must not cause a
            // second computation.
            haveCut = true;
        }
    }
    const Proc::SettingsEffectRemoveBackground& values = ValuesOf(*removal);
    if (!haveCut) {
        SP<Proc::IDataVideo> basic;
        {
            // The transaction is limited to fetching the frame, so it has ended before the cutting
            // starts.
            StepTransaction reading(m_document);
            basic = reading.FrameAt(step.source);
        }
        const SP<Proc::IDataVideo> photo = FrameTools::ToWorkingFormat(basic);
        cut = ShapePictures::CutOut(photo, step.selectionMask, values, Canvas(scene, *photo->GetFrameInfo()));
    }

    auto changed = std::make_shared<ShapeTable>(*table);
    ShapeInfoBase::Ptr record;
    if (wanted)
        record = wanted->Clone();
    else if (foreground != table->end())
        record = foreground->record->Clone();
    else
        record = ShapeInfoBase::Ptr(new ForegroundInfo(IToolsId::BackgroundRemove));
    // An index is used because the iterator belongs to the original table, not to the copy being
    // changed.
    const int at = foreground == table->end() ? -1 : static_cast<int>(foreground - table->begin());
    // Moves nextId past every id in use. With ids 3 and 7 and nextId 5 it becomes 8; a new record
    // then takes 8 and leaves 9. An existing foreground keeps its id, even when the pending record
    // carries another.
    for (const ShapeEntry& entry : *changed)
        nextId = std::max(nextId, entry.record->id + 1);
    record->id = at < 0 ? nextId++ : (*table)[static_cast<std::size_t>(at)].record->id;
    record->imageId = record->id;
    record->changeRole = 0;
    record->SetSaved(true);
    SetRemovalValues(*record, values, scene.angle);
    if (at < 0) {
        changed->emplace_back();
    }
    ShapeEntry& entry = at < 0 ? changed->back() : (*changed)[static_cast<std::size_t>(at)];
    entry.record = record;
    entry.frame = cut;
    // A fresh revision marks the new frame. Without a cut the revision is 0 and no number is used
    // up.
    entry.revision = cut ? nextRevision++ : 0;
    return changed;
}

// Takes the scene remembered for the step's removal, if any. Otherwise it is rebuilt from the
// step's background and the first foreground record's angle, or 0 without such a record.
void BackgroundRemovalStage::UpdateCurrentScene(const HistoryStep& step, const ShapeTable& table)
{
    const IEffectSettings::Ptr removal = FindRemoval(step.settings.GetEffectsSettings());
    std::lock_guard<std::mutex> lock(m_removalMutex);
    if (removal) {
        for (const SceneOfEffect& scene : m_scenes) {
            if (scene.effect.get() == removal.get()) {
                m_currentScene = scene.scene;
                return;
            }
        }
    }
    m_currentScene.background = step.settings.GetBackgroundSettings();
    m_currentScene.angle = 0.0;
    for (const ShapeEntry& entry : table) {
        if (IsShapeKind(*entry.record, ShapeTypeForeground)) {
            m_currentScene.angle = entry.record->position.angle;
            break;
        }
    }
}

// Forgets scenes whose step id is not in alive. An effect dropped this way no longer counts as a
// repeat in RenderRemoval.
void BackgroundRemovalStage::Prune(const std::set<std::uint64_t>& alive)
{
    std::lock_guard<std::mutex> lock(m_removalMutex);
    m_scenes.erase(
        std::remove_if(m_scenes.begin(), m_scenes.end(),
                       [&alive](const SceneOfEffect& scene) { return alive.count(scene.step) == 0; }),
        m_scenes.end());
}

// Stores the background used for the render in a step that has none, so the step can be shown
// again with it. Opened and Reset steps, other frame kinds and steps without a removal are left
// alone.
void BackgroundRemovalStage::CompleteStep(HistoryStep& step, std::int32_t frameKind) const
{
    if (step.settings.GetBackgroundSettings() || step.kind == HistoryStep::Kind::Opened ||
        step.kind == HistoryStep::Kind::Reset)
        return;
    if (frameKind != IDrawerEventHandler::FrameNewStep && frameKind != IDrawerEventHandler::FrameMaskChanged)
        return;
    if (!FindRemoval(step.settings.GetEffectsSettings()))
        return;
    std::lock_guard<std::mutex> lock(m_removalMutex);
    const bool ownRemoval = m_pendingRemoval && m_pendingRemoval->thread == std::this_thread::get_id();
    // The pending scene wins even if it has no background; the current one is then not used as a
    // substitute.
    const RemovalScene& scene = ownRemoval ? m_pendingRemoval->scene : m_currentScene;
    if (scene.background)
        step.settings.SetBackgroundSettings(scene.background);
}

// Null can mean either that another effect was cut last or that this one's cut was empty.
SP<Proc::IDataVideo> BackgroundRemovalStage::LastCut(const IEffectSettings* removal) const
{
    std::lock_guard<std::mutex> lock(m_removalMutex);
    return m_lastCutEffect == removal ? m_lastCut : nullptr;
}

}  // namespace DovizIded
}  // namespace Zelbor
