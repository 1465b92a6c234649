#pragma once

#include "History/HistoryStep.h"
#include "Render/EffectRunner.h"

#include <EditCore/Events/ICoreEventHandler.h>
#include <EditCore/Events/IDrawerEventHandler.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Statistics/StatisticSettings.h>
#include <EditCore/Tools/ToolsId.h>

#include <boost/exception_ptr.hpp>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace Zelbor {
namespace DovizIded {

class FrameCache;
class History;
class StepTransaction;

// What the parts of a document (shapes, painter, step transactions) reach of it. Every call is made with
// the document's lock held (Mutex), except where said.
class IDocumentCore
{
public:
    // What a painter run gives the step it ends with.
    struct PaintedStep
    {
        PaintRecord record;
        SP<Proc::IDataVideo> selectionMask;
        MaskInfo::MaskInfoEx selectionRecord;
    };

    virtual std::recursive_mutex& Mutex() const = 0;
    virtual const History& GetHistory() const = 0;
    // The history to change: for step transactions only.
    virtual History& EditHistory() = 0;
    // The record of the selection of a step (an index of the history); for a step whose selection was
    // prepared for edge refinement, the prepared record. New steps that keep a selection take this one.
    virtual MaskInfo::MaskInfoEx SelectionRecordOf(int index) const = 0;
    // Prepares the current step's selection for edge refinement: its record becomes record without a new
    // step. The preparation is kept beside the history (the step is not changed) and goes with the step.
    virtual void PrepareSelection(const MaskInfo::MaskInfoEx& record) = 0;
    virtual FrameCache& Frames() const = 0;
    virtual bool IsSavedLocked() const = 0;
    virtual const ToolsId& CurrentTool() const = 0;
    // The given tool, or the current one when none is given.
    const ToolsId& ToolOr(const ToolsId& tool) const
    {
        return tool.GetCurrentToolID() != IToolsId::NoTool ? tool : CurrentTool();
    }

    // The current frame (while a shape renderer runs, the image it renders on).
    virtual SP<Proc::IDataVideo> CurrentFrameLocked() const = 0;
    // A frame as callers get it (the output pixel formats); takes the lock itself.
    virtual SP<Proc::IDataVideo> HandOut(const SP<Proc::IDataVideo>& frame) const = 0;
    virtual EffectRunner::Context RenderContext() const = 0;
    // The runner of renders outside the history (ProcessFrames, RenderFrames).
    virtual EffectRunner& ProcessRunner() = 0;
    virtual SettingsCore GetSettingsCore(int step) const = 0;

    // Operations that make steps, each one step transaction of its own.
    virtual void ApplyPainted(const EffectsSettings& settings, const SettingsCore* frameSettings,
                              const PaintedStep* paint) = 0;
    virtual void AppendSelectionStep(const SP<Proc::IDataVideo>& mask, const MaskInfo::MaskInfoEx& record,
                                     const PaintRecord& paint) = 0;
    virtual void AppendFrameStep(const SP<Proc::IDataVideo>& frame, const SettingsCore& settings,
                                 const ToolsId& tool, const PaintRecord& paint) = 0;
    // The same as part of a transaction of the caller's.
    virtual void AppendFrameStep(StepTransaction& transaction, const SP<Proc::IDataVideo>& frame,
                                 const SettingsCore& settings, const ToolsId& tool,
                                 const PaintRecord& paint) = 0;

    // Completes a step about to join the history, reported by a frame event of kind (the parts' share of
    // the step: the background a removal shows). Steps are not changed once they are in the history.
    virtual void CompleteStep(HistoryStep& step, std::int32_t kind) = 0;

    // Events, delivered on the event thread in the order queued.
    virtual void Post(const std::function<void(IDrawerEventHandler&)>& delivery) = 0;
    virtual void PostWait(bool busy) = 0;
    // Waits until every event queued before has been delivered (at once on the event thread).
    virtual void FlushEvents() = 0;
    // The exception being handled as a throw event, a memory shortage as NotEnoughMemory. Only inside a
    // catch block.
    virtual void PostCurrentError() = 0;
    // The events of a new current step of the given frame kind; and of a move that crossed a step.
    virtual void QueueFrame(std::int32_t kind, bool wasSaved) = 0;
    virtual void QueueMove(const HistoryStep& crossed, std::int32_t kind, bool wasSaved) = 0;
    // The change-to-save event, when the saved state is no longer wasSaved.
    virtual void QueueChangeToSave(bool wasSaved) = 0;
    // Reports a package's statistics; called without the lock.
    virtual void TrackPackage(const StatisticSettings& statistics) = 0;

    // For the input and output engine; each takes the lock itself.
    //
    // Marks the step (its id) as saved (change-to-save reported when the saved state flips).
    virtual void MarkSaved(std::uint64_t step) = 0;
    // An error of an operation, delivered on the event thread.
    virtual void PostThrow(const boost::exception_ptr& error, const std::string& eventName) = 0;
    // A finished encoding, delivered on the event thread.
    virtual void PostSaved(const ICoreEventHandler::SavedEvent& event) = 0;
    // An error a caller must see before its call returns (a synchronous save): delivered on the calling
    // thread once the events queued before have gone out. Must not be called with the lock held.
    virtual void ThrowNow(const boost::exception_ptr& error, const std::string& eventName) = 0;
    // The image to encode: the current frame with what the scene draws over it (texts, balloons, pasted
    // images, borders and collages not yet applied), flattened through the drawable set with SetDrawable
    // on the calling thread (which must be the thread the scene lives on); the current frame when no such
    // shape is shown or no drawable is set. Must not be called with the lock held.
    virtual SP<Proc::IDataVideo> FlattenedFrame() = 0;
    // Writes the session into the session folder.
    virtual void SaveSession() = 0;
    // Begins writing the session's pictures in the background (IDovizIdedIOEngine::WriteSessionAhead).
    virtual void WriteSessionAhead() = 0;
    // Once the session's pictures are written ahead, begins writing the pictures of steps added since.
    virtual void WriteNewFramesAhead() = 0;
    // Writes the document as a project file and makes the step saved current.
    virtual void SaveProject(const ioPath& target) = 0;
    // The size of a step's frame (-1: the current one), its selection, and a new selection as a step.
    virtual void GetFrameSize(int step, std::uint32_t& width, std::uint32_t& height) const = 0;
    virtual SP<Proc::IDataVideo> GetSelectionMask(int step) const = 0;
    virtual void SetSelectionMask(const SP<Proc::IDataVideo>& mask, const MaskInfo::MaskInfoEx& record) = 0;

protected:
    ~IDocumentCore() = default;
};

}  // namespace DovizIded
}  // namespace Zelbor
