#pragma once

#include "Render/EffectRunner.h"
#include "Shapes/ShapeArchive.h"
#include "Shapes/ShapeTable.h"

#include <EditCore/Drawer/IDovizIdedShape.h>
#include <EditCore/Packages/BackgroundSettings.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

class BackgroundRemovalStage;
class IDocumentCore;
class ShapeFlattening;
class ShapeRendering;
class StepTransaction;
struct HistoryStep;

// The shapes of a document (IDovizIdedShape describes what callers see): a table of records and their
// pictures for every history step, the shape steps and the custom frames. Its parts do the rest: the
// cut-out object of the background removal (BackgroundRemovalStage), the renders (ShapeRendering), the
// flattening through the scene (ShapeFlattening) and the saved shapes (ShapeArchive).
//
// Tables are immutable and shared: a step that changes no shape shares the table of the step it was
// made on, a changed table is a copy that shares the unchanged records and pictures. The document tells
// the store of every new position (OnFrameQueued, from the place every step and every move is reported);
// the store then gives a new step its table and reports the shapes that differ from those reported last.
//
// Works under the document's lock, except the cut-out stage (BackgroundRemovalStage), which the effect
// runners call on any thread (the preview worker too) and which only takes its own lock.
class ShapeStore
{
public:
    using ShapeFrames = IDovizIdedShape::ShapeFrames;

    explicit ShapeStore(IDocumentCore& document);
    ~ShapeStore();
    ShapeStore(const ShapeStore&) = delete;
    ShapeStore& operator=(const ShapeStore&) = delete;

    std::vector<ShapeInfo> GetShapes(std::int32_t mask, bool removedToo) const;
    int GetShapeCount(std::int32_t mask) const;
    ShapeInfoBase::Ptr FindShape(std::int32_t mask) const;
    ShapeInfo GetShape(std::int32_t id, int step) const;
    int GetShapeRevisionCount(std::int32_t imageId) const;
    ShapeInfo GetShapeRevision(std::int32_t imageId, int n) const;

    // Stores records as one step (see IDovizIdedShape); an unchanged table adds no step and, with
    // reportUnchanged, reports the records again. Returns copies of the records as stored.
    std::vector<ShapeInfoBase::Ptr> Store(const std::vector<ShapeInfo>& shapes, bool reportUnchanged);
    // ApplyShape and ReapplyShape: a changed cut-out object is rendered again, anything else stored.
    ShapeInfoBase::Ptr Apply(const ShapeInfo& shape);
    void ChangeShape(const ShapeInfo& shape, const SP<Proc::IDataVideo>& frame);
    void RemoveShapes(std::int32_t mask);
    ShapeInfoBase::Ptr AddShape(const ShapeInfo& shape, const SP<Proc::IDataVideo>& frame);
    void ApplyShapeWithFrames(const ShapeInfo& shape, const std::vector<SP<Proc::IDataVideo>>& frames);

    int GetShapeImageRevision(std::int32_t id, int step) const;
    SP<Proc::IDataVideo> GetShapeImage(std::int32_t id, int step) const;
    void RemoveShapeImage(const ShapeInfo& shape);

    ShapeFrames RenderFrames(std::vector<SP<Proc::IDataVideo>>& frames, const IEffectSettings::Ptr& settings,
                             bool withShapes);
    // Runs effects on each frame outside the history (the frames are replaced by the results) and gives
    // the shapes they render; what names the run in its errors.
    ShapeFrames RenderFrames(std::vector<SP<Proc::IDataVideo>>& frames, const EffectsSettings& effects,
                             bool withShapes, const char* what);
    void ApplyShapeRenderer(const IShapeRenderer& renderer);

    void PutCustomFrame(const CustomFrameSettings& settings, const std::vector<ShapeInfo>& shapes);
    int GetCustomFrameIndex(const std::string& name) const;

    void SetDrawable(IDrawable* drawable);
    void ReleaseDrawable(IDrawable* drawable);
    bool IsShownFrameToFlatten() const;
    SP<Proc::IDataVideo> GetFrameToFlatten() const;
    // force: ask the drawable even when no shape of the document is drawn by it.
    SP<Proc::IDataVideo> Flatten(bool force);

    // Runs a job that changes the document, at once or later with the document's lock held.
    using Finisher = std::function<void(std::function<void()>)>;

    // ApplySettingsCore of the document: a removal of the background is laid over the settings'
    // background; OpenExceptionTirvane, before anything changes, for a background image that cannot be
    // read. The removal's render and its step are run through finish.
    void ApplySettingsCore(const SettingsCore& settings, const Finisher& finish);
    // The shapes that effects render (the cut-out object of a removal; with withShapes also the
    // pictures of the saved shapes, through the effects), after a run of runner with context.
    ShapeFrames RenderedShapes(const EffectsSettings& effects, bool withShapes, EffectRunner& runner,
                               const EffectRunner::Context& context);
    // The stage the effect runners render RemoveBackgroundSettings with.
    EffectRunner::CoreStage RemovalStage();

    // The document reports a position: a new step (FrameNewStep, FrameMaskChanged) or a move (FrameUndo,
    // FrameRedo, FrameReset, FrameRefresh). Called under the document's lock.
    void OnFrameQueued(std::int32_t frameKind);
    // Completes a step about to join the history as a new step (frameKind FrameNewStep or
    // FrameMaskChanged): a background removal carries the background it shows, also when a painter made
    // it. Called under the document's lock.
    void CompleteStep(HistoryStep& step, std::int32_t frameKind) const;
    // The frame the document answers as its current one while a renderer runs; null otherwise.
    const SP<Proc::IDataVideo>& WorkingFrame() const { return m_working; }
    // Bytes of the shapes' pictures held by the history, each picture counted once.
    std::uint64_t MemorySize() const;

    // A picture of the shapes with its stamp: a plain name that stands for those very pixels as long as the
    // store lives (empty when the picture has none).
    using Picture = ShapeArchive::Picture;
    // The pictures of the shapes the history's steps hold, each once, in the order Save names them.
    std::vector<Picture> Pictures() const;
    // The shapes of a saved document: node gets every record once, every table once (entries naming
    // their record, picture and revision) and the history indices of the steps with a table of their
    // own; the pictures go into frames, each picture once, under names beginning with "shape-", and
    // their stamps (Pictures) into stamps under the same names.
    void Save(const SP<RudidUtil::ISerializer>& node, std::map<std::string, SP<Proc::IDataVideo>>& frames,
              std::map<std::string, std::string>& stamps) const;
    // Takes back what Save wrote, once the document's history is rebuilt with the same steps. Everything
    // is checked before the store changes; OpenExceptionTirvane for what does not hold together.
    void Load(const SP<const RudidUtil::ISerializer>& node,
              const std::map<std::string, SP<Proc::IDataVideo>>& frames);

private:
    using Entry = ShapeEntry;
    using Table = ShapeTable;
    using TablePtr = ShapeTablePtr;

    using StepShapes = ShapeStep;

    // One record to store, with or without a new picture.
    struct Change
    {
        ShapeInfo record;
        bool setFrame = false;
        SP<Proc::IDataVideo> frame;
        bool forceNew = false;
    };

    static int Find(const Table& table, std::int32_t id);
    static bool SameEntry(const Entry& a, const Entry& b);
    static bool SameTable(const Table& a, const Table& b);
    // The saved lasso records of the two tables are equal, in order.
    static bool SameLassos(const Table& a, const Table& b);

    TablePtr CurrentTable() const;
    // The id of each step of the history, by index.
    std::vector<std::uint64_t> StepIds() const;
    // The table of the step at a history index (a step the store has not seen shares the table it was
    // made on).
    TablePtr TableAt(int index) const;
    // The records shape imageId had in the steps up to last, one for each change.
    std::vector<ShapeInfoBase::ConstPtr> Revisions(std::int32_t imageId, int last) const;
    // The table with the changes made; copies of the records as stored go to stored.
    std::shared_ptr<Table> Changed(const Table& table, const std::vector<Change>& changes,
                                   std::vector<ShapeInfoBase::Ptr>& stored);
    std::vector<ShapeInfoBase::Ptr> Commit(const std::vector<Change>& changes, bool reportUnchanged);
    // Forgets what a failed operation had prepared.
    void Abandon();
    // Appends a step that keeps the image and carries table (and, when lasso records changed, their
    // selection).
    void AppendShapeStep(StepTransaction& transaction, const TablePtr& table, const ToolsId& tool,
                         bool lassosChanged);
    // Appends a step with a frame of its own, carrying table; a frame of another size drops the
    // selection.
    void AppendFrameStepWith(StepTransaction& transaction, const SP<Proc::IDataVideo>& frame,
                             const SettingsCore& settings, const TablePtr& table, bool clearsCustomFrames);
    // Runs a change of the shapes as one step transaction; what it prepared is forgotten when it fails.
    void Transact(const char* what, const std::function<void(StepTransaction&)>& change);
    // The selection the saved lasso records of table make; null without marks.
    SP<Proc::IDataVideo> LassoSelection(const Table& table) const;
    // The table with the shapes on the photo moved as the step's effects moved the photo under them (from
    // the frame of the step's source to the step's own).
    TablePtr Followed(const Table& table, const HistoryStep& step) const;
    void QueueDifferences(const Table& before, const Table& after, std::int32_t code, bool fresh);
    void QueueShapeEvent(const ShapeInfoBase& record, std::int32_t code, bool removed);
    void Prune();

    IDocumentCore& m_document;
    std::map<std::uint64_t, StepShapes> m_steps;
    TablePtr m_reported;
    // The table and flag the next new step gets (a step the store appends itself).
    TablePtr m_pending;
    bool m_pendingClears = false;
    // changeRole of the records being stored, for their events.
    std::map<std::int32_t, std::int32_t> m_roles;
    std::int32_t m_nextId = 0;
    int m_nextRevision = 1;
    SP<Proc::IDataVideo> m_working;

    // The cut-out object of the background removal: its stage, scenes and cut cache.
    std::unique_ptr<BackgroundRemovalStage> m_removal;
    // Renders the shapes: effects over frames outside the history, the scene's renderers.
    std::unique_ptr<ShapeRendering> m_rendering;
    // Flattens the image through the scene's drawable.
    std::unique_ptr<ShapeFlattening> m_flattening;
};

}  // namespace DovizIded
}  // namespace Zelbor
