/*
 * Turns the marks painted into a selection mask into a found object, in two passes. FindObject
 * searches a small copy of the image and writes into the stroke's own mask; once that stroke's
 * step is in the history, SubmitAfterStep queues the larger search on a copy of the step's mask.
 * Its result comes back through FollowWithFullSearch, which takes the document's lock and adds a
 * step only if nothing has moved on. Generation numbers and the step's id decide that, so NewRun
 * has only to advance the finder and clear the pending entry.
 */
#include "Paint/ObjectSearch.h"

#include "Document/IDocumentCore.h"
#include "History/History.h"
#include "Paint/MaskOps.h"
#include "Paint/SelectionStore.h"
#include "Paint/Strokes/StrokeRun.h"
#include "Render/FrameTools.h"

#include <mutex>
#include <utility>

namespace Zelbor {
namespace DovizIded {

ObjectSearch::ObjectSearch(IDocumentCore& document, SelectionStore& selections, std::function<bool()> runOpen)
    : m_document(document), m_selections(selections), m_runOpen(std::move(runOpen))
{
    m_finder =
        std::make_unique<LivePreview>([this](std::uint64_t generation, const SP<Proc::IDataVideo>& found) {
            FollowWithFullSearch(generation, found);
        });
}

ObjectSearch::~ObjectSearch()
{
    m_finder.reset();
}

void ObjectSearch::NewRun()
{
    m_finder->Advance();
    m_pendingSearch = PendingSearch();
    m_quickSearched = false;
}

void ObjectSearch::PrepareSearchImage(const SP<Proc::IDataVideo>& image)
{
    // Images are compared by pointer, not by pixels. A copy still being made counts as present, so
    // a second call doesn't start another.
    if (m_searchBase == image && m_searchImage.valid())
        return;
    m_searchBase = image;
    // The lambda holds its own reference to the image, which keeps the frame alive until the copy
    // is made.
    m_searchImage = std::async(std::launch::async, [image] {
                        return StrokeRaster::SearchImage(FrameTools::PixelView(*image),
                                                         StrokeRaster::OBJECT_SEARCH_EXTENT);
                    }).share();
}

void ObjectSearch::FindObject(cv::Mat& mask, const StrokeRun& run)
{
    m_summaryOf = nullptr;
    // The marks are reduced to the quick search's size before the copy of the image is waited for:
    // without both kinds of marks there is nothing to search.
    const cv::Size searchSize = StrokeRaster::SearchSize(mask.size(), StrokeRaster::OBJECT_SEARCH_EXTENT);
    // The size is reduced in two steps, as the image's is below, so that the marks normally match
    // the quick copy and needn't be reduced again.
    const StrokeRaster::Marks marks = StrokeRaster::ReduceMarks(
        mask, StrokeRaster::SearchSize(searchSize, StrokeRaster::QUICK_SEARCH_EXTENT));
    StrokeRaster::MaskSummary seen;
    if (!marks.Both()) {
        StrokeRaster::DropFound(mask, &seen);
        KeepSummary(run.selection, seen);
        m_quickSearched = false;
        return;
    }
    PrepareSearchImage(run.base);
    // Blocks until the copy is ready, and rethrows what making it threw.
    const cv::Mat search = m_searchImage.get();
    const cv::Mat quick = StrokeRaster::SearchImage(search, StrokeRaster::QUICK_SEARCH_EXTENT);
    bool searched = false;
    if (quick.size() == marks.object.size())
        StrokeRaster::FindObjectOn(quick, marks, mask, &searched, &seen);
    else
        StrokeRaster::FindObjectOn(quick, mask, &searched, &seen);
    KeepSummary(run.selection, seen);
    // The full search follows only where the quick one ran on a smaller copy.
    m_quickSearched = searched && quick.size() != search.size();
}

void ObjectSearch::KeepSummary(const SP<Proc::IDataVideo>& selection, const StrokeRaster::MaskSummary& seen)
{
    m_summaryOf = selection;
    m_summary = seen;
}

const StrokeRaster::MaskSummary* ObjectSearch::TakeSummary(const SP<Proc::IDataVideo>& mask)
{
    const bool summarized = mask && m_summaryOf == mask;
    m_summaryOf = nullptr;
    // Points into this object: the next KeepSummary overwrites what it refers to.
    return summarized ? &m_summary : nullptr;
}

bool ObjectSearch::SubmitAfterStep()
{
    if (!m_quickSearched)
        return false;
    m_quickSearched = false;
    SubmitFullSearch();
    return true;
}

void ObjectSearch::Wake()
{
    m_finder->Wake();
}

void ObjectSearch::Shutdown()
{
    if (!m_finder)
        return;
    m_finder->Advance();
    m_finder->WaitIdle();
    m_finder.reset();
}

void ObjectSearch::SubmitFullSearch()
{
    const History& history = m_document.GetHistory();
    const HistoryStep& step = history.At(history.Current());
    if (!step.selectionMask)
        return;
    m_pendingSearch.after = step.id;
    // With the stroke's step at index 4 this is 3, and Join(3) groups steps 4 and 5. At index 0 it
    // is -1, and no join is made.
    m_pendingSearch.groupFrom = history.Current() - 1;
    m_pendingSearch.record = m_document.SelectionRecordOf(history.Current());
    m_pendingSearch.paint = step.paint;
    const SP<Proc::IDataVideo> marks = step.selectionMask;
    const std::shared_future<cv::Mat> search = m_searchImage;
    // Allocated per search, so a superseded job still running can't write into the results of a
    // newer one.
    const auto summary = std::make_shared<StrokeRaster::MaskSummary>();
    const auto changed = std::make_shared<std::atomic<bool>>(true);
    m_pendingSearch.summary = summary;
    m_pendingSearch.changed = changed;
    m_pendingSearch.generation = m_finder->Submit(
        [marks, search, summary, changed](const std::function<bool()>& stop) -> SP<Proc::IDataVideo> {
            if (stop())
                return nullptr;
            // The search writes into a copy because the step's own mask belongs to the history.
            const SP<Proc::IDataVideo> found = MaskOps::CopyMask(*marks);
            cv::Mat view = MaskOps::View(*found);
            *changed = !StrokeRaster::FindObjectOn(search.get(), view, nullptr, summary.get()).empty();
            return stop() ? nullptr : found;
        },
        false);
}

void ObjectSearch::FollowWithFullSearch(std::uint64_t generation, const SP<Proc::IDataVideo>& found)
{
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    if (m_runOpen() || !m_finder->IsCurrent(generation) || generation != m_pendingSearch.generation)
        return;
    const PendingSearch search = m_pendingSearch;
    m_pendingSearch = PendingSearch();
    const History& history = m_document.GetHistory();
    const HistoryStep& current = history.At(history.Current());
    if (current.id != search.after || !current.selectionMask)
        return;
    // The found selection was copied from the current step's and changed where the search wrote.
    if (!*search.changed)
        return;
    m_document.AppendSelectionStep(found, search.record, search.paint);
    // The id is read again so that steps are joined only if the append really moved the history
    // on.
    if (history.At(history.Current()).id != search.after && search.groupFrom >= 0)
        m_document.EditHistory().Join(search.groupFrom);
    m_selections.Remember(found, search.summary->values);
    m_selections.PrepareSpare();
}

}  // namespace DovizIded
}  // namespace Zelbor
