#pragma once

#include "Paint/LivePreview.h"
#include "Paint/StrokeRaster.h"

#include <EditCore/Drawer/PaintRecord.h>
#include <EditCore/EditCoreExport.h>
#include <EditCore/Helpers/MaskInfo.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <opencv2/core.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>

namespace Zelbor {
namespace DovizIded {

class IDocumentCore;
class SelectionStore;
struct StrokeRun;

// The object search of the background-removal brushes. A stroke ends with a quick search on a reduced
// copy of the image; the full search runs on the finder's thread and, when the document is still at the
// stroke's step, follows as a step of the stroke's undo group. A newer run drops it. Called under the
// document's lock, except Wake and Shutdown.
class EDITCORE_EXPORT ObjectSearch
{
public:
    // runOpen: whether the painter has a run open (asked under the document's lock); selections: where the
    // values of a found selection are kept.
    ObjectSearch(IDocumentCore& document, SelectionStore& selections, std::function<bool()> runOpen);
    // Stops the finder; no search's step is added after it returns.
    ~ObjectSearch();
    ObjectSearch(const ObjectSearch&) = delete;
    ObjectSearch& operator=(const ObjectSearch&) = delete;

    // A new run supersedes the full search of the stroke before: its result is dropped.
    void NewRun();
    // Makes the copy of the image the object search runs on, on a thread of its own, unless it exists.
    void PrepareSearchImage(const SP<Proc::IDataVideo>& image);
    // Finds the object from the marks of mask, the selection of run, on a reduced copy of run's base image
    // (StrokeRaster::FindObject); a full search is to follow when the copy was smaller than the search's.
    void FindObject(cv::Mat& mask, const StrokeRun& run);
    // What the search saw of mask as it left it (its values and box), when mask is the selection the
    // search wrote last; null otherwise. Asked once: the summary is forgotten after.
    const StrokeRaster::MaskSummary* TakeSummary(const SP<Proc::IDataVideo>& mask);
    // After the step of a stroke whose quick search ran: submits the full search and returns true, and the
    // finder is to be woken (Wake) once the document's lock is free.
    bool SubmitAfterStep();
    void Wake();
    // Drops the search under way and waits for the finder to be idle (it may be handing a selection over,
    // which takes the document's lock: the caller must not hold it), then stops it.
    void Shutdown();

private:
    struct PendingSearch
    {
        std::uint64_t generation = 0;
        // The step the search follows, and the index before the stroke's step (the undo group begins after
        // it).
        std::uint64_t after = 0;
        int groupFrom = -1;
        MaskInfo::MaskInfoEx record;
        PaintRecord paint;
        // What the search's write saw of its selection, and whether it changed the step's: filled on the
        // finder's thread before the selection is handed over.
        std::shared_ptr<StrokeRaster::MaskSummary> summary;
        std::shared_ptr<std::atomic<bool>> changed;
    };

    void KeepSummary(const SP<Proc::IDataVideo>& selection, const StrokeRaster::MaskSummary& seen);
    // After the step of a stroke whose quick search ran: the full search on the finder's thread.
    void SubmitFullSearch();
    // The full search's selection, as a step of the stroke's undo group when the document is still at the
    // stroke's step and no run began since.
    void FollowWithFullSearch(std::uint64_t generation, const SP<Proc::IDataVideo>& found);

    IDocumentCore& m_document;
    SelectionStore& m_selections;
    const std::function<bool()> m_runOpen;
    PendingSearch m_pendingSearch;
    // What the object search of the open run saw of its selection as it left it (m_summaryOf: that
    // selection), so that its step is added without going over the mask again.
    SP<Proc::IDataVideo> m_summaryOf;
    StrokeRaster::MaskSummary m_summary;
    // The image the search copies were made of, and its copy at the full search's size (being made while
    // the future is not ready).
    SP<Proc::IDataVideo> m_searchBase;
    std::shared_future<cv::Mat> m_searchImage;
    bool m_quickSearched = false;
    // Last: its thread hands selections over to the members above.
    std::unique_ptr<LivePreview> m_finder;
};

}  // namespace DovizIded
}  // namespace Zelbor
