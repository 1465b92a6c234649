#pragma once

#include "Document/IDocumentCore.h"
#include "History/HistoryStep.h"
#include "Render/EffectRunner.h"

#include <EditCore/History/ResetPackageRequest.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

class History;
class StepTransaction;

// The document's operations on its history: applying effects, the steps that keep the image, frames and
// selections the document's parts give, undo, redo, undo groups and returns to a step. Each is a step
// transaction of its own, or a part of the caller's.
class HistoryEditor
{
public:
    // runner renders the history's steps; searchRunner runs the effects that find a selection.
    HistoryEditor(IDocumentCore& document, History& history, EffectRunner& runner,
                  EffectRunner& searchRunner);

    // Applies an effects set as a step (with the frame settings and the painter's step when given); a set
    // that only ends its package appends a step that keeps the image. False when it failed (reported, the
    // history unchanged).
    bool Apply(const EffectsSettings& settings, const SettingsCore* frameSettings,
               const IDocumentCore::PaintedStep* paint);
    // Ends the current package: a step that keeps the image.
    void EndPackage();
    // Appends a step whose frame is given (kept as a keyframe; never rendered again), reported like an
    // apply. A frame of another size than the current one drops the selection.
    void AppendFrameStep(StepTransaction& transaction, const SP<Proc::IDataVideo>& frame,
                         const SettingsCore& settings, const ToolsId& tool, const PaintRecord& paint);
    // Appends a step that keeps the image and carries a new selection (null: none), reported by a frame
    // event of kind FrameMaskChanged.
    void AppendSelectionStep(const SP<Proc::IDataVideo>& mask, const MaskInfo::MaskInfoEx& record,
                             const PaintRecord& paint);

    // Runs effects that find a selection (the segmentation) on the current image with the current
    // selection as hints: the selection found becomes a step that keeps the image, recorded with paint and
    // reported by a frame event of kind FrameMaskChanged; when none is found nothing changes and a frame
    // event of kind FrameNewStep goes out. False when it failed (reported, the history unchanged). The
    // search runs without the document's lock: the document answers meanwhile. When the history moved
    // during the search (an undo), its selection belongs to an image no longer shown and is dropped.
    bool ApplySelectionEffects(const EffectsSettings& settings, const PaintRecord& paint);

    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    void BeginGroup();
    void EndGroup();
    void JoinSteps(int step);
    // Returns to a step, as a new step or (asUndo) as a move.
    void ReturnTo(const ResetPackageRequest& request);

private:
    // Has the transaction append a step that keeps the current image, reported by a frame event of kind;
    // step brings its tool, paint record and selection, the rest (kind, source, resolution, package index)
    // is filled here.
    void AppendIdentityStep(StepTransaction& transaction, HistoryStep step, std::int32_t kind);

    IDocumentCore& m_document;
    History& m_history;
    EffectRunner& m_runner;
    EffectRunner& m_searchRunner;
};

}  // namespace DovizIded
}  // namespace Zelbor
