/*
 * Prepares the mask for edge painting when the REMOVE_BACKGROUND_READY_FOR_SETUP signal arrives,
 * on top of the DrawingToolBackground base. The constructor registers the OnReadyForSetup slot;
 * the slot either finds a prepared mask and leaves it alone, or runs a paint pass through the
 * drawer and then updates the marks. The painter settings have to be set on the drawer before that
 * pass starts.
 */
#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackgroundRefine.h>
#include <TirvaneBackgroundRemove/IObjectsConnectorID.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QApplication>
#include <QCursor>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

SP<IDrawingTool> DrawingToolBackgroundRefine::Create(QGraphicsView& view,
                                                     const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolBackgroundRefine(view, drawer));
}

DrawingToolBackgroundRefine::DrawingToolBackgroundRefine(QGraphicsView& view,
                                                         const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolBackground(view, drawer, false)
{
    Util::ObjectsConnector::registerReceiver(IObjectsConnectorID::REMOVE_BACKGROUND_READY_FOR_SETUP, this,
                                             SLOT(OnReadyForSetup()), true);
}

DrawingToolBackgroundRefine::~DrawingToolBackgroundRefine() = default;

void DrawingToolBackgroundRefine::updateCursor()
{
    setTypedCursor(CursorPlus);
}

void DrawingToolBackgroundRefine::OnReadyForSetup()
{
    if (!m_drawer)
        return;
    try {
        // A mask recorded by this tool's painter with mask type 1 counts as prepared. Returning
        // here keeps a repeated signal from running the preparation over it again.
        if (m_drawer->GetSelectionMask(-1)) {
            const DovizIded::MaskInfo::MaskInfoEx record = m_drawer->GetMaskInfo(-1);
            const SP<DovizIded::ISettingsPainter>& painter = record.GetSettingsPainter();
            if (painter && painter->GetCurrentToolID() == DovizIded::IToolsId::BackgroundRemove &&
                record.GetBlenderInitializer().GetMaskType() == 1)
                return;
        }
        QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
        // Qt stacks override cursors, so the set above needs exactly one restore. The destructor
        // gives it on an exception too, and before the catch block reports the failure.
        struct RestoreCursor
        {
            ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
        } restore;
        m_drawer->SetSettingsPainter(m_drawer->GetSettingsPainter(), nullptr);
        // Start and stop name the same MAX_POS point with no move between them: the pair runs for
        // the preparation, not to draw a stroke.
        m_drawer->PaintStart(DovizIded::PainterConstants::MAX_POS, DovizIded::PainterConstants::MAX_POS);
        m_drawer->PaintStop(DovizIded::PainterConstants::MAX_POS, DovizIded::PainterConstants::MAX_POS, true);
        // Preparing makes no frame of its own: the mask the edge brushes edit shows now.
        UpdateMarks();
    } catch (const std::exception&) {
        ReportFailure("The edge refinement could not be prepared");
    }
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
