#pragma once

#include "History/HistoryStep.h"
#include "Render/EffectRunner.h"
#include "Shapes/ShapeTable.h"

#include <EditCore/Packages/BackgroundSettings.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>

#include <PictureParams/SettingsEffectRemoveBackground.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace DovizIded {

class IDocumentCore;

// Renders the removal of the background (RemoveBackgroundSettings): the object of the frame, cut out by the
// runtime's background removal, laid over the scene of the effect (the background, an image or a colour,
// and the object's rotation). Keeps the scenes of the steps that remove the background, the scene the
// document shows, the last object cut out and the last background image read.
//
// The stage is called by the effect runners on any thread (the preview worker too) and takes only its own
// lock; everything else is called under the document's lock.
class BackgroundRemovalStage
{
public:
    explicit BackgroundRemovalStage(IDocumentCore& document);
    ~BackgroundRemovalStage();
    BackgroundRemovalStage(const BackgroundRemovalStage&) = delete;
    BackgroundRemovalStage& operator=(const BackgroundRemovalStage&) = delete;

    // Runs a job that changes the document, at once or later with the document's lock held.
    using Finisher = std::function<void(std::function<void()>)>;

    // A stage for EffectRunner::SetCoreStage(SettingsEffectRemoveBackground::CLASS_ID, ...).
    EffectRunner::CoreStage Stage();

    // The background removal of an effects set (not empty); null without one.
    static IEffectSettings::Ptr FindRemoval(const EffectsSettings& effects);
    // The values of a background removal.
    static const Proc::SettingsEffectRemoveBackground& ValuesOf(const IEffectSettings& removal);
    // Sets the values of a removal (and the rotation) on a cut-out object record.
    static void SetRemovalValues(ShapeInfoBase& record, const Proc::SettingsEffectRemoveBackground& values,
                                 double angle);

    // A removal of the background laid over the settings' background (ShapeStore::ApplySettingsCore);
    // settings without a removal are applied as they are.
    void ApplySettingsCore(const SettingsCore& settings, const Finisher& finish);
    // Renders the removal again for a changed object record; false when the record is not one to render.
    bool ApplyRemovalOf(const ShapeInfoBase& record);

    // The table of a new step made by others: with its cut-out object when the step removes the
    // background, without it outside the removal package. nextId and nextRevision give the id of a new
    // object record and the revision of its picture.
    ShapeTablePtr Settle(const HistoryStep& step, const ShapeTablePtr& table, std::int32_t& nextId,
                         int& nextRevision);
    // The scene the document shows, after a move to step with table.
    void UpdateCurrentScene(const HistoryStep& step, const ShapeTable& table);
    // Forgets the scenes of the steps no longer in the history.
    void Prune(const std::set<std::uint64_t>& alive);
    // A new step that removes the background carries the background it shows, also when a painter made
    // it (see ShapeStore::CompleteStep).
    void CompleteStep(HistoryStep& step, std::int32_t frameKind) const;
    // The last object the stage cut out when it was cut for removal; null otherwise.
    SP<Proc::IDataVideo> LastCut(const IEffectSettings* removal) const;

private:
    // What the cut-out object is laid over: the background and the object's rotation.
    struct RemovalScene
    {
        SP<BackgroundSettings> background;
        double angle = 0.0;
    };
    struct SceneOfEffect
    {
        IEffectSettings::ConstPtr effect;
        std::uint64_t step = 0;
        RemovalScene scene;
    };
    struct PendingRemoval
    {
        std::thread::id thread;
        RemovalScene scene;
        ShapeInfoBase::ConstPtr foreground;
    };

    void ApplyRemoval(const SettingsCore& settings, const RemovalScene& scene,
                      const ShapeInfoBase::ConstPtr& foreground);
    // The background image of a scene (read once, then kept); null without one. OpenExceptionTirvane
    // when it cannot be read.
    SP<Proc::IDataVideo> BackgroundImage(const BackgroundSettings& background);
    // The canvas of a scene at the size: its background image scaled to cover it, or its colour
    // (transparent without a background).
    SP<Proc::IDataVideo> Canvas(const RemovalScene& scene, const Conf::FrameInfo& size);
    // The cut-out stage: the object of frame, cut out by the runtime's background removal, laid over the
    // scene of effect.
    SP<Proc::IDataVideo> RenderRemoval(IEffectSettings& effect, const SP<Proc::IDataVideo>& frame,
                                       const EffectRunner::Context& context);

    IDocumentCore& m_document;

    // Guards what the cut-out stage reads.
    mutable std::mutex m_removalMutex;
    std::vector<SceneOfEffect> m_scenes;
    RemovalScene m_currentScene;
    std::unique_ptr<PendingRemoval> m_pendingRemoval;
    // The last object the stage cut out, for the effect it rendered.
    const IEffectSettings* m_lastCutEffect = nullptr;
    SP<Proc::IDataVideo> m_lastCut;
    // The last background image read.
    std::string m_backgroundPath;
    SP<Proc::IDataVideo> m_backgroundImage;
};

}  // namespace DovizIded
}  // namespace Zelbor
