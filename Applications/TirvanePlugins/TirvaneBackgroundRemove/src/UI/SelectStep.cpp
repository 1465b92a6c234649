/*
 * Turns brush strokes, lasso outlines or an automatic segmentation into a selection and decides
 * when the user may go on to the edges. Connect wires the controls; after that, a tab change, a
 * finished job or a segmentation answer leads to the code that enables or disables the reset and
 * next buttons. The autoSegmentationPending flag in the shared state ties the asynchronous part
 * together: OnAutoSegmentationClicked sets it, and the frame event, the end of the work or a
 * failure clears it. While it is set, both buttons are kept disabled and a reset is refused.
 */
#include "UI/SelectStep.h"

#include "UI/EraseBackgroundToolsWidgetImpl.h"
#include "UI/StepMachine.h"
#include "Ui_EraseBackgroundToolsWidget.h"

#include <TirvaneBackgroundRemove/UI/SelectStepSettings.h>

#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/AutoSegmentation.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Painters/SettingsPainterSelCommonRemoveBackground.h>
#include <EditCore/Shapes/LassoInfo.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/AlertBox.h>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// Call this once per panel: a second call would add a second button group and run the lambdas
// twice for each signal. The connections use the panel as their context, so Qt drops them with the
// panel, but many lambdas also capture this, so the step has to live as long as the panel can
// receive signals.
void SelectStep::Connect()
{
    Ui_EraseBackgroundToolsWidget* ui = &m_ui;
    // The lasso buttons activate the magnetic lasso without forcing plus, and tell it plus or minus.
    static bool ignoreLassoActivation = false;
    auto* lassoGroup = new QButtonGroup(&m_panel);
    lassoGroup->addButton(ui->lassoPlusButton);
    lassoGroup->addButton(ui->lassoMinusButton);
    lassoGroup->setExclusive(true);
    QObject::connect(
        lassoGroup, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), &m_panel,
        [this, ui](QAbstractButton*) {
            // The activator's click runs its handlers synchronously, inside this call. With the
            // flag raised, the handler below leaves the checked button alone; without it, a click
            // on minus would be switched back to plus at once.
            ignoreLassoActivation = true;
            m_state.lassoActivator->click();
            // Qt emits toggled only when the checked state changes, so clicking the button that is
            // already checked would tell the bus nothing. Emitting it by hand after the activation
            // passes the current plus or minus state on with every click.
            emit ui->lassoMinusButton->toggled(ui->lassoMinusButton->isChecked());
            ignoreLassoActivation = false;
        },
        Qt::DirectConnection);
    QObject::connect(
        m_state.lassoActivator, &QAbstractButton::clicked, &m_panel,
        [ui] {
            if (!ignoreLassoActivation)
                ui->lassoPlusButton->setChecked(true);
        },
        Qt::DirectConnection);
    QObject::connect(m_state.lassoActivator, &QAbstractButton::clicked, &m_panel,
                     [ui] { ui->selectionTabWidget->setCurrentIndex(1); });

    QObject::connect(
        ui->selectionTabWidget, &RejectableTabWidget::currentTabChanged, &m_panel, [this, ui](int index) {
            // Tab 0 starts with the foreground brush and any other tab with the plus lasso. The
            // button is clicked rather than just checked, so that its clicked handlers run and the
            // tool really changes. The reset and next buttons come last, because their rules
            // depend on the tab now shown.
            m_state.selectionButton = index != 0 ? static_cast<QAbstractButton*>(ui->lassoPlusButton)
                                                 : static_cast<QAbstractButton*>(ui->brushForegroundButton);
            m_state.selectionButton->click();
            UpdateResetSelectionState();
        });
    QObject::connect(ui->selectionTabWidget, &RejectableTabWidget::currentTabChanging, &m_panel,
                     &EraseBackgroundToolsWidget::OnBeforeSelectionTabIndexChanged);

    Util::ObjectsConnector::registerEmitter(TirvaneLasso::IObjectsConnectorID::MAGNETIC_LASSO_MINUS_ACTIVATED,
                                            ui->lassoMinusButton, SIGNAL(toggled(bool)));
    Util::ObjectsConnector::registerEmitter(TirvaneLasso::IObjectsConnectorID::MAGNETIC_LASSO_RESET_ALL,
                                            &m_panel, SIGNAL(resetLasso()));

    QObject::connect(ui->eraseBrushButton, &QAbstractButton::toggled, &m_panel,
                     &EraseBackgroundToolsWidget::UpdateInstrumentsNames);
    QObject::connect(ui->resetSelectionButton, &QAbstractButton::clicked, &m_panel,
                     &EraseBackgroundToolsWidget::OnResetSelectionButtonClicked);
    QObject::connect(ui->adjustEdgesBtn, &QAbstractButton::clicked, &m_panel, [this, ui] {
        emit m_panel.setWorkspaceFocus(true);
        // The zero timer puts the page change off until control is back in the event loop, so the
        // handlers of this click and of the focus signal finish while the selection page is still
        // current. With the panel as context, the call is dropped if the panel is gone by then.
        QTimer::singleShot(0, &m_panel, [ui] {
            ui->stackedWidget->setCurrentIndex(EraseBackgroundToolsWidget::AdjustEdges);
        });
    });
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(ui->brushForegroundButton),
                                    static_cast<QAbstractButton*>(ui->brushBackgroundButton),
                                    static_cast<QAbstractButton*>(ui->eraseBrushButton)})
        QObject::connect(button, &QAbstractButton::clicked, &m_panel, [this, ui] {
            // A brush belongs to tab 0, so picking one brings that tab forward. The slider's
            // present value is then sent again, so the newly chosen brush works with the smoothing
            // shown on the panel.
            ui->selectionTabWidget->setCurrentIndex(0);
            emit m_panel.setSmoothContours(ui->smoothContourSlider->GetValue());
        });
    QObject::connect(ui->smoothContourSlider, &AbstractSliderWidget::valueChanging, &m_panel,
                     &EraseBackgroundToolsWidget::setSmoothContours);
    QObject::connect(ui->smoothContourSlider, &AbstractSliderWidget::valueChangeFinished, &m_panel,
                     &EraseBackgroundToolsWidget::setSmoothContoursFinished);
    // The search's answer arrives before its work ends (the document has told its listeners by then): a
    // search still pending at the end failed, was stopped or was overtaken, and has no answer to wait for.
    QObject::connect(&m_state.work, &DocumentWork::jobEnded, &m_panel, [this] {
        // If other work is still running, the flag stays set and a later end of work comes through
        // here again. When the answer has already cleared it, there is nothing left to do.
        if (!m_state.autoSegmentationPending || m_state.work.IsBusy())
            return;
        m_state.autoSegmentationPending = false;
        UpdateResetSelectionState();
    });
    // Plus is the remembered lasso button until the user clicks one of the two; each click then
    // replaces it.
    m_state.lassoButton = ui->lassoPlusButton;
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(ui->lassoPlusButton),
                                    static_cast<QAbstractButton*>(ui->lassoMinusButton)})
        QObject::connect(button, &QAbstractButton::clicked, &m_panel,
                         [this, button] { m_state.lassoButton = button; });
}

// An enabled reset button stands for "there is a selection to lose", so this check relies on
// UpdateResetSelectionState having kept the button current. With it disabled the tab changes
// without a question.
void SelectStep::OnBeforeSelectionTabIndexChanged(int, RejectableTabWidget::ChangeEvent& event)
{
    if (!m_ui.resetSelectionButton->isEnabled())
        return;
    Util::AlertBox box(Util::AlertBox::Information, EraseBackgroundToolsWidget::tr("Attention"),
                       EraseBackgroundToolsWidget::tr("Switching the tab will reset the current selection."),
                       QMessageBox::Ok | QMessageBox::Cancel, &m_panel,
                       Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    const auto run = StyleAlertBox(box, {}, QMessageBox::NoButton);
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setText(EraseBackgroundToolsWidget::tr("Continue"));
    if (run() != QMessageBox::Ok) {
        // Any answer but Ok, closing the box included, rejects the change and leaves the selection
        // untouched.
        event.accepted = false;
        return;
    }
    OnResetSelectionButtonClicked();
}

void SelectStep::OnResetSelectionButtonClicked()
{
    if (m_state.autoSegmentationPending)
        return;
    m_panel.Guarded("The selection could not be reset", [this] {
        // The current tab decides what is reset. The lasso is cleared through the panel's signal,
        // which Connect registered on the bus, while brush marks are taken back by restoring the
        // drawer to index 0 and then cleaning up the item in use.
        if (m_ui.selectionTabWidget->currentIndex() == 1) {
            emit m_panel.resetLasso();
            return;
        }
        const SP<DovizIded::IDovizIdedDrawer> drawer =
            m_panel.GetWorkspaceController(true)->GetTirvaneDrawer();
        if (drawer)
            drawer->Restore(0);
        m_state.steps->CleanUpInUseItem();
    });
}

// Brings both buttons and, on the brush tab, the smoothing slider in line with the document.
// Without a drawer, or on another page, everything is left as it is.
void SelectStep::UpdateResetSelectionState()
{
    const std::shared_ptr<IWorkspaceController> document = m_panel.GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer || m_ui.stackedWidget->currentIndex() != EraseBackgroundToolsWidget::Select)
        return;
    QAbstractButton* next = m_ui.adjustEdgesBtn;
    QAbstractButton* reset = m_ui.resetSelectionButton;
    if (m_state.autoSegmentationPending) {
        next->setEnabled(false);
        reset->setEnabled(false);
        return;
    }
    switch (m_ui.selectionTabWidget->currentIndex()) {
        case 0: {
            // Reset needs one kind of mark, the next step needs both. With foreground strokes
            // alone, for example, reset is enabled and next is disabled; adding a background
            // stroke enables both.
            const bool background = drawer->HasMarks({DovizIded::IDovizIdedBrush::INDEX_SELECT_BACKGROUND});
            const bool foreground = drawer->HasMarks({DovizIded::IDovizIdedBrush::INDEX_SELECT_FOREGROUND});
            if (!background && !foreground) {
                next->setEnabled(false);
                reset->setEnabled(false);
                return;
            }
            const DovizIded::PaintRecord record = drawer->GetPaintRecord(-1);
            // When the latest paint record belongs to another tool, its smoothing says nothing
            // about this panel, so the slider and both buttons keep their present state.
            if (record.toolsId.GetCurrentToolID() != m_panel.GetId())
                return;
            if (const auto* painter =
                    dynamic_cast<const DovizIded::SettingsPainterSelCommonRemoveBackground*>(
                        record.painter.get())) {
                const int smoothing = painter->GetSmoothingLevel();
                m_ui.smoothContourSlider->SetValue(smoothing);
                emit m_panel.setSmoothContours(smoothing);
            } else if (record.painter) {
                LOG(WARNING) << "The latest selection of the tool was painted by "
                             << record.painter->GetClassId();
            }
            next->setEnabled(background && foreground);
            reset->setEnabled(true);
            return;
        }
        case 1: {
            bool visible = false;
            // A single saved lasso shape is enough to enable reset. The next step is decided
            // separately, by the marks in the drawer and not by the outlines.
            for (const DovizIded::ShapeInfo& shape : drawer->GetShapes(DovizIded::ShapeTypeLasso))
                visible = visible || (shape && shape->IsSaved());
            reset->setEnabled(visible);
            next->setEnabled(drawer->HasMarks({}));
            return;
        }
        default:
            next->setEnabled(false);
            reset->setEnabled(false);
    }
}

void SelectStep::OnAutoSegmentationClicked()
{
    m_panel.Guarded("The automatic segmentation could not start", [this] {
        // One segmentation at a time: the button is refused while one runs.
        if (m_state.work.IsBusy())
            return;
        // The flag is set before the work starts, because the answer may arrive before the work
        // has ended and would be ignored if nothing were pending.
        m_state.autoSegmentationPending = true;
        const std::shared_ptr<IWorkspaceController> document = m_panel.GetWorkspaceController(true);
        const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
        if (!drawer) {
            m_state.autoSegmentationPending = false;
            return;
        }
        // Taken before the segmentation changes the drawer, so the kept settings describe the
        // selection as it was before.
        m_panel.m_selectStepSettings = EraseBackgroundToolsWidget::SelectStepSettings::Take(*drawer);

        const DovizIded::EffectsSettings package = AutoSegmentation::Package();
        // The segmentation of the whole photo runs on the work's thread; its frame event is the answer.
        // One that fails leaves no answer pending.
        const QPointer<EraseBackgroundToolsWidget> panel(&m_panel);
        m_state.work.Run([drawer, package, panel] {
            try {
                drawer->ApplyEffectsSettings(package, {});
            } catch (...) {
                // This runs on the work's thread, where widgets must not be touched. The queued
                // call moves the reset of the flag to the application object's thread, and the
                // QPointer is tested there because the panel may have been destroyed meanwhile.
                // Rethrowing still lets the work see the failure.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [panel] {
                        if (panel)
                            panel->SetAutoSegmentationPending(false);
                    },
                    Qt::QueuedConnection);
                throw;
            }
        });
        if (DovizIded::IStatisticsEventHandler* statistics = document->GetStatisticsEventHandler())
            statistics->TrackOnceEventString(
                DovizIded::IStatisticsEventHandler::NAME_BACKGROUND_RM_AUTO_SELECTION, {});
    });
}

void SelectStep::HandleAutoSegmentationResult(const EraseBackgroundToolsWidget::DrawerEventFrame& event)
{
    // Frame events that come while nothing is pending are ordinary edits, and are left to other
    // handlers.
    if (!m_state.autoSegmentationPending || EraseBackgroundToolsWidget::IsMadeUpFrameEvent(event))
        return;
    // A new step while the segmentation is pending is its answer: FrameNewStep means it found nothing.
    if (event.kind == DovizIded::IDrawerEventHandler::FrameNewStep) {
        Util::AlertBox box(Util::AlertBox::Information, EraseBackgroundToolsWidget::tr("Attention"),
                           EraseBackgroundToolsWidget::tr("AutoSegmentation did not find objects."),
                           QMessageBox::Ok, &m_panel, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        const auto run = StyleAlertBox(box, {QMessageBox::Ok}, QMessageBox::Ok);
        if (QAbstractButton* ok = box.button(QMessageBox::Ok))
            ok->setText(EraseBackgroundToolsWidget::tr("Ok"));
        run();
    }
    // Cleared after the message box has been closed, so an update that arrives while the box is
    // open still finds the flag set unless the end of the work has cleared it. Event kinds other
    // than the two handled here end the wait too, without a message.
    m_state.autoSegmentationPending = false;
    // A selection found is complete: object and background marks everywhere.
    if (event.kind == DovizIded::IDrawerEventHandler::FrameMaskChanged &&
        m_ui.stackedWidget->currentIndex() == EraseBackgroundToolsWidget::Select) {
        m_ui.adjustEdgesBtn->setEnabled(true);
        emit m_panel.updateContours();
    }
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
