#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Helpers/MaskInfo.h>
#include <EditCore/Shapes/IMaskContours.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <vector>

namespace Zelbor {
namespace DovizIded {

class IDocumentCore;
class SelectionStore;
struct HistoryStep;
struct StrokeRun;

// The painter's answers about the document's selections and the areas made of them or of outlines. The
// selection in effect is the open run's (run; null without one), else the current step's. Called under the
// document's lock.
class EDITCORE_EXPORT SelectionReader
{
public:
    // selections: the values of step selections already known, and where named selections are kept.
    SelectionReader(IDocumentCore& document, SelectionStore& selections);
    SelectionReader(const SelectionReader&) = delete;
    SelectionReader& operator=(const SelectionReader&) = delete;

    // Whether the selection in effect holds any of the marks (any mark when indices is empty).
    bool HasMarks(const StrokeRun* run, const std::vector<int>& indices) const;
    // The selection mask of a step (-1: the current step, or the open run's).
    SP<Proc::IDataVideo> GetSelectionMask(const StrokeRun* run, int step) const;
    // The selection record of a step (-1: the current step) with its mask.
    MaskInfo::MaskInfoEx GetMaskInfo(int step) const;
    // The area the selection in effect marks with the indices (all marks when empty), over the current
    // image.
    SP<IMaskContours> GetMask(const StrokeRun* run, const std::vector<int>& indices) const;
    // A number naming the selection in effect (0: none), kept in the store so that it can be restored.
    int GetSelectionIndex(const StrokeRun* run) const;
    IMaskContours::Contours GetSelectionContours(const StrokeRun* run, int smoothing, int foregroundIndex,
                                                 int backgroundIndex) const;
    // An empty mask of the current image's size.
    SP<Proc::IDataVideo> GetAlphaFrame() const;
    // Whether the selection in effect marks something but not the whole image.
    bool CanInvertSelection(const StrokeRun* run) const;
    SP<IMaskContours> CreateMaskContours(const IMaskContours::Contour& polygon) const;
    SP<IMaskContours> CreateMaskContours(int left, int right, int top, int bottom) const;

    // The selection in effect: the open run's, else the current step's.
    SP<Proc::IDataVideo> Selection(const StrokeRun* run) const;

private:
    // A step of the history up to the current one (-1: the current one); DovizIdedException for another.
    const HistoryStep& StepAt(int step) const;

    IDocumentCore& m_document;
    SelectionStore& m_selections;
};

}  // namespace DovizIded
}  // namespace Zelbor
