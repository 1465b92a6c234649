#pragma once

#include "Render/EffectRunner.h"

#include <EditCore/Drawer/IDovizIdedDrawerPainter.h>
#include <EditCore/Drawer/IDovizIdedSelection.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

class IDocumentCore;

// The painter and the selection of a document: painter runs, their live previews and the selection
// mask operations. Works under the document's lock, except the preview renders, which run on the
// preview worker and only take the lock to hand their frame over.
class PaintEngine
{
public:
    explicit PaintEngine(IDocumentCore& document);
    ~PaintEngine();
    PaintEngine(const PaintEngine&) = delete;
    PaintEngine& operator=(const PaintEngine&) = delete;

    // Stops the preview worker; no preview is delivered after it returns. Called before the document
    // goes.
    void Shutdown();

    // Effects of classId are rendered by stage in the runs' previews and effect brushes (the removal of
    // the background, which the document renders itself).
    void SetCoreStage(const std::string& classId, const EffectRunner::CoreStage& stage);

    // Runs job on the thread that ends the runs, after the runs handed over before it, with the document's
    // lock held; returns once that thread holds the lock, so that whatever the caller asks of the document
    // next waits for the job. The caller must not hold the document's lock.
    void HandOver(std::function<void()> job);

    SP<const SettingsBrush> GetBrush() const;
    void SetBrush(const SP<const SettingsBrush>& brush);

    void SetSettingsPainter(const SP<ISettingsPainter>& painter, const SP<Proc::IDataVideo>& mask);
    void SetSelectionMask(const SP<Proc::IDataVideo>& mask, const MaskInfo::MaskInfoEx& record);
    SP<ISettingsPainter> GetSettingsPainter() const;
    IDovizIdedDrawerPainter::PaintPatch PaintStart(int x, int y);
    IDovizIdedDrawerPainter::PaintPatch Paint(int x, int y);
    void PaintEffect(const EffectsSettings& settings, bool exact);
    void SetPreviewSize(int width, int height);
    void PaintStop(int x, int y, bool onlyPrepare);
    void Cancel(bool notify);
    bool NeedsWaitCursor() const;
    void ClearMask(bool withEdge);
    void InvertMask();
    // Brings back the selection a number of GetSelectionIndex names, as ClearMask is recorded: one step,
    // none when the selection already is that one as a plain selection (one prepared for edge refinement
    // becomes plain again); 0 clears. A number that names no selection of the document, or one of
    // another image size, changes nothing and logs a warning.
    void Restore(int selectionIndex);
    bool HasMarks(const std::vector<int>& indices) const;
    Proc::Color GetSettingsColor() const;
    Proc::Color GetColorAt(int x, int y) const;
    bool GetPaintedAreas(std::vector<Proc::CropInfo>& areas) const;

    SP<Proc::IDataVideo> GetSelectionMask(int step) const;
    MaskInfo::MaskInfoEx GetMaskInfo(int step) const;
    SP<IMaskContours> GetMask(const std::vector<int>& indices) const;
    // A number naming the selection as it is now (0: none), by its size and values: equal selections
    // give equal numbers. The selections named lately are kept, so the number stays valid after undo,
    // redo and the steps that held the selection being dropped; the history read back from a saved file
    // is searched for the others.
    int GetSelectionIndex() const;
    IMaskContours::Contours GetSelectionContours(int smoothing, int foregroundIndex,
                                                 int backgroundIndex) const;
    void ChangeSelection(int direction);
    SP<Proc::IDataVideo> GetSelectedArea() const;
    SP<Proc::IDataVideo> GetAlphaFrame() const;
    void ClearBrushSelection();
    bool HasSelectedArea() const;
    bool CanInvertSelection() const;
    SP<IMaskContours> CreateMaskContours(const IMaskContours::Contour& polygon) const;
    SP<IMaskContours> CreateMaskContours(int left, int right, int top, int bottom) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace DovizIded
}  // namespace Zelbor
