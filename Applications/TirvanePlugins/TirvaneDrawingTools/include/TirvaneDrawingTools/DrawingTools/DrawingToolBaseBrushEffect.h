#pragma once

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseBrush.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <EditCore/Effects/SettingsEffectMaskBlender.h>

#include <functional>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// The brush between the adjustment sliders and the document: strokes paint the selection mask, and each
// slider gesture (DRAWING_TOOLS_EFFECT_CHANGE_STARTED, _CHANGING, _CHANGE_FINISHED) becomes one painter
// run without a point whose PaintEffect previews the adjustment through the selection and whose
// PaintStop makes it one step. It clears and inverts the selection on SELECTION_CLEAR and
// SELECTION_INVERT, and shows the canvas with the mask while the pointer is over the view.
//
// A change that reaches the painter marks the run open, so that the release ends it even without a
// started message. A painter call that throws cancels the run, shows the current frame again, leaves
// the run closed and goes out once over THROW.
class TIRVANEDRAWINGTOOLS_EXPORT DrawingToolBaseBrushEffect : public DrawingToolBaseBrush
{
    Q_OBJECT

public:
    // The name is not used here; derived tools pass theirs.
    DrawingToolBaseBrushEffect(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer,
                               const std::string& name);
    ~DrawingToolBaseBrushEffect() override;

    bool HandleLeaveEvent(QEvent* event) override;
    bool HandleMouseMoveEvent(QMouseEvent* event) override;

    // Emits showVideoWithMaskChanged when the pair differs from the one sent last.
    void ShowVideoWithMaskChangedImpl(bool withMask, bool force);

    bool IsEffectActive() const;

signals:
    void showVideoWithMaskChanged(bool withMask, bool force);

public slots:
    void OnEffectStarted();
    void OnEffectProcessing(const DovizIded::SettingsEffectMaskBlender& adjustSettings);
    void OnEffectFinished();
    virtual void OnClearSelection();
    virtual void OnInvertSelection();

private:
    // One selection change (ClearMask or InvertMask) as a run of its own under the busy cursor.
    void ChangeMask(const std::function<void(DovizIded::IDovizIdedDrawerPainter&)>& change,
                    const char* during);
    // After a painter call of an effect run threw: the run is cancelled and closed, the error reported.
    void EndRunAfterFailure(const boost::exception_ptr& error, const char* during);

    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
