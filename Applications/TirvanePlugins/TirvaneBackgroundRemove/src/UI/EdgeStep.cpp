/*
 * Wires the edge page's brush buttons and sliders to the panel and keeps the brush-size keys on
 * one slider at a time. Connect runs once, setting ranges and giving the keys to the mask brushes'
 * slider. After that Choose handles a clicked button: it records it in the shared state and moves
 * the keys when the kind of brush changes.
 */
#include "UI/EdgeStep.h"

#include "UI/EraseBackgroundToolsWidgetImpl.h"
#include "Ui_EraseBackgroundToolsWidget.h"

#include <TirvanePluginsInt/IObjectsConnectorID.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

void EdgeStep::Connect()
{
    Ui_EraseBackgroundToolsWidget* ui = &m_ui;
    // The panel connects its own click slot earlier, so Choose has run by the time
    // drawingToolReady goes out.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(ui->maskForegroundButton),
                                    static_cast<QAbstractButton*>(ui->maskBackgroundButton),
                                    static_cast<QAbstractButton*>(ui->refineEdgeButton)})
        QObject::connect(button, &QAbstractButton::clicked, &m_panel,
                         &EraseBackgroundToolsWidget::drawingToolReady);
    ui->brushSizeAdjustEdgeWidget->SetIncreaseEventName(TirvaneInt::IObjectsConnectorID::BRUSH_SIZE_CHANGED,
                                                        true);
    ui->brushSizeAdjustEdgeWidget->SetConstraint(10, 100);
    ui->brushSmoothAdjustEdgeWidget->SetConstraint(0, 100);
    ui->brushSizeRefineEdgeWidget->SetConstraint(10, 100);
    QObject::connect(ui->removeBackgroundBtn, &QAbstractButton::clicked, &m_panel, [ui] {
        ui->stackedWidget->setCurrentIndex(EraseBackgroundToolsWidget::RemoveBackground);
    });
}

void EdgeStep::Choose(QAbstractButton* button)
{
    if (!button)
        return;
    // Read before edgeButton is overwritten. From one mask brush to the other both flags are false
    // and the keys stay; from mask to refine they are false and true, and the keys move.
    const bool wasRefine = m_state.edgeButton == m_ui.refineEdgeButton;
    m_state.edgeButton = button;
    const bool refine = button == m_ui.refineEdgeButton;
    m_ui.brushSizeAdjustEdgeWidget->setEnabled(!refine);
    m_ui.brushSmoothAdjustEdgeWidget->setEnabled(!refine);
    m_ui.brushSizeRefineEdgeWidget->setEnabled(refine);
    if (refine != wasRefine) {
        m_ui.brushSizeRefineEdgeWidget->SetIncreaseEventName(
            TirvaneInt::IObjectsConnectorID::BRUSH_SIZE_CHANGED, refine);
        m_ui.brushSizeAdjustEdgeWidget->SetIncreaseEventName(
            TirvaneInt::IObjectsConnectorID::BRUSH_SIZE_CHANGED, !refine);
    }
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
