/*
 * Answers questions about the selection, taken from a running stroke when one is given and
 * otherwise from a history step. Most calls fetch the mask through Selection, view it as a matrix
 * and let MaskOps or MaskContours test or trace it; a null mask means that nothing is selected. A
 * run that owns its mask may still change it, so GetMask and GetSelectionIndex treat such a mask
 * differently from a step's, which is shared. GetSelectionIndex also writes, as it names the
 * selection in the store.
 */
#include "Paint/SelectionReader.h"

#include "Document/IDocumentCore.h"
#include "History/History.h"
#include "Paint/MaskContours.h"
#include "Paint/MaskOps.h"
#include "Paint/SelectionStore.h"
#include "Paint/Strokes/StrokePatches.h"
#include "Paint/Strokes/StrokeRun.h"

#include <EditCore/Exceptions/DovizIdedException.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/exception/all.hpp>
#include <opencv2/core.hpp>

#include <string>
#include <utility>

namespace Zelbor {
namespace DovizIded {

SelectionReader::SelectionReader(IDocumentCore& document, SelectionStore& selections)
    : m_document(document), m_selections(selections)
{
}

// A run without a mask gives null; the current step's selection does not stand in for it.
SP<Proc::IDataVideo> SelectionReader::Selection(const StrokeRun* run) const
{
    const History& history = m_document.GetHistory();
    return run ? run->selection : history.At(history.Current()).selectionMask;
}

const HistoryStep& SelectionReader::StepAt(int step) const
{
    const History& history = m_document.GetHistory();
    // Any negative step means the current one. Steps after the current one are refused: with the
    // current step at 3, -1 and 3 both read step 3, while 4 throws.
    const int index = step < 0 ? history.Current() : step;
    if (index < 0 || index > history.Current())
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("No step " + std::to_string(step))));
    return history.At(index);
}

bool SelectionReader::HasMarks(const StrokeRun* run, const std::vector<int>& indices) const
{
    const SP<Proc::IDataVideo> mask = Selection(run);
    if (!mask)
        return false;
    // A mask owned by the run is scanned afresh on each call, because its marks may have changed
    // since the last one; other masks go through the store.
    if (run && run->selectionOwned)
        return MaskOps::HasMarks(MaskOps::View(*mask), indices);
    return MaskOps::HasMarks(m_selections.ValuesOf(mask), indices);
}

SP<Proc::IDataVideo> SelectionReader::GetSelectionMask(const StrokeRun* run, int step) const
{
    // The run counts only for a negative step; a step given by number is read from the history
    // even during a run.
    if (step < 0 && run)
        return run->selection;
    return StepAt(step).selectionMask;
}

MaskInfo::MaskInfoEx SelectionReader::GetMaskInfo(int step) const
{
    // StepAt comes first, so that a step out of range throws before its record is asked for. The
    // record is then looked up with the same rule for negative steps, which keeps mask and record
    // from the same step.
    const HistoryStep& at = StepAt(step);
    MaskInfo::MaskInfoEx record =
        m_document.SelectionRecordOf(step < 0 ? m_document.GetHistory().Current() : step);
    record.SetMask(at.selectionMask);
    return record;
}

SP<IMaskContours> SelectionReader::GetMask(const StrokeRun* run, const std::vector<int>& indices) const
{
    const SP<Proc::IDataVideo> frame = m_document.CurrentFrameLocked();
    const SP<Proc::IDataVideo> mask = Selection(run);
    // Without a selection the caller still gets an object, made from an all-zero mask of the
    // image's size. cv::Mat::zeros takes rows first, so a 640 x 480 image needs 480, 640.
    if (!mask) {
        const cv::Rect image = StrokePatches::ImageRect(*frame);
        return MaskContours::FromMask(cv::Mat::zeros(image.height, image.width, CV_8UC1), cv::Mat(), frame);
    }
    const cv::Mat values = MaskOps::View(*mask);
    // The selection a run is changing gets copied; a step's selection is not changed once it is in the
    // history, so the area keeps it as it is.
    if (run && run->selectionOwned)
        return MaskContours::FromMask(MaskOps::Select(values, indices), values, frame);
    return MaskContours::FromSelection(MaskOps::Select(values, indices), mask, frame);
}

int SelectionReader::GetSelectionIndex(const StrokeRun* run) const
{
    SP<Proc::IDataVideo> mask = Selection(run);
    if (!mask)
        return 0;
    const cv::Mat values = MaskOps::View(*mask);
    // A mask without marks answers 0 just as a missing one does, and nothing is named in the
    // store.
    if (!MaskOps::HasMarks(values, {}))
        return 0;
    const int index = MaskOps::StateIndex(values);
    SelectionStore::NamedSelection named{index, mask, MaskInfo::MaskInfoEx()};
    if (run) {
        // A run's own selection changes on: the selection as it is now is kept as a copy.
        if (run->selectionOwned)
            named.mask = MaskOps::CopyMask(*mask);
        // The run's painter goes into the record only once the run has changed the selection;
        // until then the record keeps the settings it came with.
        named.record = run->selectionRecord;
        if (run->selectionChanged)
            named.record.SetSettingsPainter(run->painter);
    } else {
        named.record = m_document.SelectionRecordOf(m_document.GetHistory().Current());
    }
    // named is moved away here, which is why the index is returned from its own variable.
    m_selections.Name(std::move(named));
    return index;
}

IMaskContours::Contours SelectionReader::GetSelectionContours(const StrokeRun* run, int smoothing,
                                                              int foregroundIndex, int backgroundIndex) const
{
    const SP<Proc::IDataVideo> mask = Selection(run);
    if (!mask)
        return {};
    const cv::Mat values = MaskOps::View(*mask);
    return MaskOps::Contours(MaskOps::Select(values, {}), values, smoothing, foregroundIndex,
                             backgroundIndex);
}

// Takes only the size from the current image; neither a run nor a selection is read.
SP<Proc::IDataVideo> SelectionReader::GetAlphaFrame() const
{
    const SP<Proc::IDataVideo> image = m_document.CurrentFrameLocked();
    const Conf::FrameInfo& info = *image->GetFrameInfo();
    return MaskOps::CreateMask(info.width, info.height);
}

bool SelectionReader::CanInvertSelection(const StrokeRun* run) const
{
    const SP<Proc::IDataVideo> mask = Selection(run);
    if (!mask)
        return false;
    const cv::Mat view = MaskOps::View(*mask);
    // Both conditions are needed: with no marks there is nothing to invert, and inverting a mask
    // that covers the whole image would leave nothing selected.
    return MaskOps::HasMarks(view, {}) && !MaskOps::CoversAll(view);
}

SP<IMaskContours> SelectionReader::CreateMaskContours(const IMaskContours::Contour& polygon) const
{
    const SP<Proc::IDataVideo> frame = m_document.CurrentFrameLocked();
    const Conf::FrameInfo& info = *frame->GetFrameInfo();
    return MaskContours::FromPolygon(polygon, info.width, info.height, frame);
}

// Both horizontal sides come before the vertical ones: a rectangle from (10, 20) to (110, 70) is
// passed as 10, 110, 20, 70. The current image supplies the width and height that go along.
SP<IMaskContours> SelectionReader::CreateMaskContours(int left, int right, int top, int bottom) const
{
    const SP<Proc::IDataVideo> frame = m_document.CurrentFrameLocked();
    const Conf::FrameInfo& info = *frame->GetFrameInfo();
    return MaskContours::FromRectangle(left, right, top, bottom, info.width, info.height, frame);
}

}  // namespace DovizIded
}  // namespace Zelbor
