/*
 * Adds two things to the brush strokes of its base: adjustments of the selected area, driven by
 * bus messages, and the choice of whether the picture is shown with its mask. An adjustment is one
 * painter run: a start message opens it, each change previews its settings with PaintEffect, and
 * the finish message commits it with PaintStop. Clearing and inverting the selection use short
 * runs of their own. effectActive tells whether an adjustment is open, and every failure clears it
 * before the base class cancels the run.
 */
#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseBrushEffect.h>

#include <TirvaneDrawingTools/IObjectsConnectorID.h>

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

namespace {

// The application-wide busy cursor for the length of a scope.
class BusyOverrideCursor
{
public:
    BusyOverrideCursor() { QApplication::setOverrideCursor(QCursor(Qt::BusyCursor)); }
    ~BusyOverrideCursor() { QApplication::restoreOverrideCursor(); }
    BusyOverrideCursor(const BusyOverrideCursor&) = delete;
    BusyOverrideCursor& operator=(const BusyOverrideCursor&) = delete;
};

// Stands in for both coordinates of runs that have no pointer position, such as adjustments and
// mask changes.
constexpr int RUN_WITHOUT_POINT = DovizIded::IDovizIdedDrawerPainter::MAX_POS;

}  // namespace

// withMask and force hold the pair last sent. They start as true and true, so the constructor's
// call with false and false counts as a change and is sent.
struct DrawingToolBaseBrushEffect::State
{
    bool effectActive = false;
    bool withMask = true;
    bool force = true;
};

DrawingToolBaseBrushEffect::DrawingToolBaseBrushEffect(QGraphicsView& view,
                                                       const SP<DovizIded::IDovizIdedDrawer>& drawer,
                                                       const std::string&)
    : DrawingToolBaseBrush(view, drawer), m_state(std::make_unique<State>())
{
    // Without tracking Qt sends moves only while a button is down, and the mask would not appear
    // when the pointer merely hovers.
    SetMouseTracking(true);
    using Util::ObjectsConnector;
    namespace Own = IObjectsConnectorID;
    ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::SHOW_IMAGE_WITH_MASK, this,
                                      "2showVideoWithMaskChanged(bool, bool)", false);
    ObjectsConnector::registerReceiver(Own::DRAWING_TOOLS_EFFECT_CHANGE_STARTED, this, "1OnEffectStarted()",
                                       false);
    ObjectsConnector::registerReceiver(Own::DRAWING_TOOLS_EFFECT_CHANGING, this,
                                       "1OnEffectProcessing(const DovizIded::SettingsEffectMaskBlender&)",
                                       false);
    ObjectsConnector::registerReceiver(Own::DRAWING_TOOLS_EFFECT_CHANGE_FINISHED, this, "1OnEffectFinished()",
                                       false);
    ObjectsConnector::registerReceiver(Selection::IObjectsConnectorID::CLEAR, this, "1OnClearSelection()",
                                       false);
    ObjectsConnector::registerReceiver(Selection::IObjectsConnectorID::INVERT, this, "1OnInvertSelection()",
                                       false);
    ShowVideoWithMaskChangedImpl(false, false);
}

DrawingToolBaseBrushEffect::~DrawingToolBaseBrushEffect()
{
    // Sent while the object is still whole, so the view does not stay in the state this tool asked
    // for.
    ShowVideoWithMaskChangedImpl(true, false);
}

bool DrawingToolBaseBrushEffect::IsEffectActive() const
{
    return m_state->effectActive;
}

void DrawingToolBaseBrushEffect::ShowVideoWithMaskChangedImpl(bool withMask, bool force)
{
    // Hovering calls this on each mouse move; only a pair that differs from the last one goes out
    // on the bus.
    if (withMask == m_state->withMask && force == m_state->force)
        return;
    m_state->withMask = withMask;
    m_state->force = force;
    emit showVideoWithMaskChanged(withMask, force);
}

bool DrawingToolBaseBrushEffect::HandleMouseMoveEvent(QMouseEvent* event)
{
    // A held button means a stroke, which the base class handles; the rest of this method is for
    // hovering only.
    if (event->buttons() != Qt::NoButton)
        return DrawingToolBaseBrush::HandleMouseMoveEvent(event);
    if (m_view.sceneRect().contains(m_view.mapToScene(event->pos())))
        updateCursor();
    ShowVideoWithMaskChangedImpl(true, true);
    return false;
}

bool DrawingToolBaseBrushEffect::HandleLeaveEvent(QEvent*)
{
    ShowVideoWithMaskChangedImpl(false, true);
    return false;
}

void DrawingToolBaseBrushEffect::OnEffectStarted()
{
    try {
        Painter().PaintStart(RUN_WITHOUT_POINT, RUN_WITHOUT_POINT);
        // Set after PaintStart, so a start that throws leaves no adjustment for OnEffectFinished
        // to close.
        m_state->effectActive = true;
    } catch (...) {
        EndRunAfterFailure(boost::current_exception(), "The adjustment could not start");
    }
}

void DrawingToolBaseBrushEffect::OnEffectProcessing(
    const DovizIded::SettingsEffectMaskBlender& adjustSettings)
{
    try {
        // The received settings are const, so the selection flag is set on a copy; it limits the
        // effect to the selected area whatever the sender chose.
        DovizIded::SettingsEffectMaskBlender blender(adjustSettings);
        blender.UseSelection = true;
        const SP<DovizIded::EffectsPackageWithBrushSettings> package(
            new DovizIded::EffectsPackageWithBrushSettings(blender));
        const SP<DovizIded::EffectsSettings> settings(new DovizIded::EffectsSettings(package));
        Painter().PaintEffect(*settings, false);
        // The painter opens a run for a change that came without a start; the release ends it.
        m_state->effectActive = true;
    } catch (...) {
        EndRunAfterFailure(boost::current_exception(), "The adjustment could not be previewed");
    }
}

void DrawingToolBaseBrushEffect::OnEffectFinished()
{
    // A finish without an open adjustment, for instance after a preview has failed, must not stop
    // a run that is not there.
    if (!m_state->effectActive)
        return;
    boost::exception_ptr error;
    {
        BusyOverrideCursor busy;
        try {
            Painter().PaintStop(RUN_WITHOUT_POINT, RUN_WITHOUT_POINT, false);
            // Reached only when PaintStop succeeded; otherwise EndRunAfterFailure clears the flag.
            m_state->effectActive = false;
        } catch (...) {
            error = boost::current_exception();
        }
    }
    if (error)
        EndRunAfterFailure(error, "The adjustment could not be applied");
}

void DrawingToolBaseBrushEffect::OnClearSelection()
{
    ChangeMask([](DovizIded::IDovizIdedDrawerPainter& painter) { painter.ClearMask(); },
               "The selection could not be cleared");
}

void DrawingToolBaseBrushEffect::OnInvertSelection()
{
    ChangeMask([](DovizIded::IDovizIdedDrawerPainter& painter) { painter.InvertMask(); },
               "The selection could not be inverted");
}

// Runs the change between a start and a stop of the painter, so that it is committed as one
// complete run. The first call that throws skips the rest, and the error is reported once the busy
// cursor has been restored.
void DrawingToolBaseBrushEffect::ChangeMask(
    const std::function<void(DovizIded::IDovizIdedDrawerPainter&)>& change, const char* during)
{
    boost::exception_ptr error;
    {
        BusyOverrideCursor busy;
        try {
            DovizIded::IDovizIdedDrawerPainter& painter = Painter();
            painter.PaintStart(RUN_WITHOUT_POINT, RUN_WITHOUT_POINT);
            change(painter);
            painter.PaintStop(RUN_WITHOUT_POINT, RUN_WITHOUT_POINT, false);
        } catch (...) {
            error = boost::current_exception();
        }
    }
    if (error)
        EndRunAfterFailure(error, during);
}

// Passes true for an open run whichever call failed, so the painter is sent the cancelling stop in
// each case.
void DrawingToolBaseBrushEffect::EndRunAfterFailure(const boost::exception_ptr& error, const char* during)
{
    m_state->effectActive = false;
    EndAfterFailure(error, true, during);
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
