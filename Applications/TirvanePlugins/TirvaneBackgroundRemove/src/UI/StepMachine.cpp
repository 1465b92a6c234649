/*
 * Drives a three-page panel from two sides: a move between pages becomes a change to the document,
 * and the document's own events become a choice of page and tool button. Both paths share the
 * panel state, where stepChangeHandled tells them apart: ActivateStep clears it before switching a
 * page, and OnStepChanged sets it again once the move is dealt with. Tool activation and the event
 * followers work out which button suits the document, show the page through ActivateStep and click
 * the button where one is needed. Leaving the tool asks first when work would be lost, then clears
 * or resets the document.
 */
#include "UI/StepMachine.h"

#include "UI/BusyCursor.h"
#include "UI/EraseBackgroundToolsWidgetImpl.h"
#include "UI/RemovalStepReader.h"
#include "UI/RemoveStep.h"
#include "UI/SelectStep.h"
#include "Ui_EraseBackgroundToolsWidget.h"

#include <TirvaneBackgroundRemove/UI/SelectStepSettings.h>

#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/History/ResetPackageRequest.h>
#include <EditCore/Packages/BackgroundSettings.h>
#include <EditCore/Painters/SettingsPainterSelBrushForegroundRemoveBackground.h>
#include <EditCore/Shapes/ForegroundInfo.h>
#include <EditCore/Shapes/LassoInfo.h>
#include <EditCore/Shapes/ShapeType.h>

#include <MediaCore/Settings/Color.h>

#include <QtBridge/Dialogs/AlertBox.h>

#include <QSignalBlocker>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

using StepMode = EraseBackgroundToolsWidget::StepMode;

// When ActivateStep has switched the page, stepChangeHandled is still false here: the background
// is not applied again and no new selection settings are taken. The button clicks, the reset and
// the restore do not look at that flag; they depend on the step and on what the panel reports.
void StepMachine::OnStepChanged(int step)
{
    m_panel.UpdateState();
    m_panel.Guarded("The step could not be changed", [this, step] {
        if (step == EraseBackgroundToolsWidget::RemoveBackground) {
            m_state.dragImageActivator->click();
            // BackgroundChoice::None() is not passed on: TransparentWhite goes in its place, while
            // any other colour goes through as stored.
            if (m_state.stepChangeHandled)
                m_state.remove->ReplaceBackgroundImpl(m_state.background.isImageMode,
                                                      m_state.background.color == BackgroundChoice::None()
                                                          ? BackgroundChoice::TransparentWhite()
                                                          : m_state.background.color,
                                                      m_state.background.file);
        } else if (step == EraseBackgroundToolsWidget::AdjustEdges) {
            // The selection is captured only on the way forward from Select. Coming back from
            // RemoveBackground leaves the earlier capture in place, so RestoreSelection still
            // finds the step-1 selection. The capture has to come before the click and the reset
            // below, which may change the document.
            if (m_state.previousStep == EraseBackgroundToolsWidget::Select && m_state.stepChangeHandled) {
                if (const std::shared_ptr<IWorkspaceController> document =
                        m_panel.GetWorkspaceController(false))
                    m_panel.SetSelectStepSettings(
                        EraseBackgroundToolsWidget::SelectStepSettings::Take(*document));
            }
            if (m_state.edgeButton)
                m_state.edgeButton->click();
            // Passing true asks for the mask to survive the reset, so the edges can be worked on
            // further instead of being started again.
            if (m_panel.IsBackgroundRemoved()) {
                BusyCursor busy;
                ResetWithSaveMask(true);
            }
        } else if (step == EraseBackgroundToolsWidget::Select) {
            if (m_state.selectionButton)
                m_state.selectionButton->click();
            if (m_panel.IsEdgeAdjusted())
                RestoreSelection();
            m_state.autoSegmentationPending = false;
        }
    });
    // Both assignments follow the guarded call and do not depend on the branch taken. Were the
    // flag left false, the next move by the user would pass for a switch by ActivateStep and would
    // apply no background.
    m_state.stepChangeHandled = true;
    m_state.previousStep = step;
}

void StepMachine::RestoreSelection()
{
    if (const EraseBackgroundToolsWidget::SelectStepSettings* kept = m_panel.GetSelectStepSettings()) {
        kept->RestoreSelectSettings(m_panel.GetWorkspaceController(true));
        return;
    }
    // A project stored without the step-1 selection: the selection stays as it is, as a step-1 selection
    // again (else the next frame event would show the edges again).
    LOG(WARNING) << "No step-1 selection to return to; the selection is kept";
    const SP<DovizIded::IDovizIdedDrawer> drawer = m_panel.GetWorkspaceController(true)->GetTirvaneDrawer();
    const SP<Proc::IDataVideo> mask = drawer->GetSelectionMask(-1);
    if (!mask)
        return;
    // The mask goes back as it was read; only its record changes. It gets a selection-brush
    // painter carrying this panel's tool id, and mask type 0. The record and the initializer are
    // local values, so the edited initializer must be set on the record, and the record handed to
    // the drawer, for the change to take effect.
    DovizIded::MaskInfo::MaskInfoEx record = drawer->GetMaskInfo(-1);
    SP<DovizIded::ISettingsPainter> painter =
        DovizIded::SettingsPainterSelBrushForegroundRemoveBackground::Create();
    painter->SetCurrentTool(m_panel.GetId());
    record.SetSettingsPainter(painter);
    DovizIded::Blender::IBlender::Initializer initializer = record.GetBlenderInitializer();
    initializer.SetMaskType(0);
    record.SetBlenderInitializer(initializer);
    drawer->SetSelectionMask(mask, record);
}

void StepMachine::ShowEdges(const DovizIded::ForegroundInfo& object)
{
    const auto& rendering = object.RenderingSettings();
    for (const auto& [slider, value] : {std::make_pair(m_ui.smoothSlider, rendering.edgeBlur),
                                        std::make_pair(m_ui.morphSlider, rendering.edgeShift),
                                        std::make_pair(m_ui.adaptSlider, rendering.adaptation)}) {
        // The blocker lives for one pass of the loop, so each slider is silent only while its own
        // value is set. Without it, a value read from the document would come back as if the user
        // had moved the slider.
        const QSignalBlocker blocker(slider);
        slider->SetValue(value);
    }
}

void StepMachine::ActivateStep(StepMode mode)
{
    // QStackedWidget emits currentChanged from inside setCurrentIndex, so the flag has to be
    // cleared first. If the page is already shown no signal follows, and clearing the flag anyway
    // would make the next user move look like a switch from code.
    if (m_ui.stackedWidget->currentIndex() != mode) {
        m_state.stepChangeHandled = false;
        m_ui.stackedWidget->setCurrentIndex(mode);
    }
    // A missing document is accepted here: the page has been switched by now, but nothing is read
    // back or serialized.
    const std::shared_ptr<IWorkspaceController> document = m_panel.GetWorkspaceController(false);
    if (!document)
        return;
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    if (mode == EraseBackgroundToolsWidget::RemoveBackground && drawer) {
        emit m_panel.setWorkspaceFocus(true);
        const DovizIded::SettingsCore settings = drawer->GetSettingsCore(-1);
        const std::vector<DovizIded::ShapeInfo> objects =
            drawer->GetAllShapes(DovizIded::ShapeTypeForeground);
        if (objects.empty())
            LOG(WARNING) << "The removal has no cut-out object; the edge sliders keep their values";
        else if (const DovizIded::ForegroundInfo* object = RemovalStepReader::AsForeground(objects.back()))
            ShowEdges(*object);
        const SP<DovizIded::BackgroundSettings>& background = settings.GetBackgroundSettings();
        const QString path = background ? QString::fromStdString(background->GetImagePath()) : QString();
        // A non-empty image path selects image mode; without background settings the path is empty
        // and the colour becomes None(). Only the member of the current mode is refreshed: image
        // mode leaves the old colour in place and colour mode the old file, so isImageMode decides
        // which of the two counts.
        m_state.background.isImageMode = !path.isEmpty();
        m_ui.adaptSlider->setEnabled(m_state.background.isImageMode);
        if (m_state.background.isImageMode) {
            m_state.background.file = path;
            m_state.remove->SetBackgroundImageOnButton();
            emit m_panel.setPadColor(Qt::transparent);
        } else {
            m_state.background.color = background ? background->GetColor() : BackgroundChoice::None();
            const Proc::Color& c = m_state.background.color;
            emit m_panel.setPadColor(QColor(c.r, c.g, c.b, c.a));
        }
        m_state.remove->CheckColorButton();
    } else if (mode == EraseBackgroundToolsWidget::Select) {
        m_state.select->UpdateResetSelectionState();
        // The action sends 2 only with the Adjust edges button enabled, no automatic segmentation
        // pending and the brush tab (index 0) in front. On the lasso tab it sends 0 whatever the
        // other two say.
        const bool copy = m_ui.adjustEdgesBtn->isEnabled() && !m_state.autoSegmentationPending &&
                          m_ui.selectionTabWidget->currentIndex() == 0;
        emit m_panel.copyEnabled(MenuActionType(copy ? 2 : 0));
        emit m_panel.updateContours();
    }
    // Reached in every step once there is a document, including AdjustEdges, which has no branch
    // of its own above.
    m_panel.Serialize(document->GetSerializeEngine());
}

void StepMachine::Activate()
{
    const StepMode step = m_panel.GetCurrentStepMode();
    ActivateStep(step);
    // Tab 1 gives Lasso (+); tab 0, or a pending automatic segmentation on either tab, gives the
    // foreground brush. The choice is stored in the other steps too, where it is not clicked, so
    // OnStepChanged finds it on a later return to Select.
    m_state.selectionButton = !m_state.autoSegmentationPending && m_ui.selectionTabWidget->currentIndex() == 1
                                  ? static_cast<QAbstractButton*>(m_ui.lassoPlusButton)
                                  : static_cast<QAbstractButton*>(m_ui.brushForegroundButton);
    if (step == EraseBackgroundToolsWidget::AdjustEdges && m_state.edgeButton)
        m_state.edgeButton->click();
    else if (step == EraseBackgroundToolsWidget::Select)
        m_state.selectionButton->click();
}

void StepMachine::RequestToolChange(RequestResponse& response)
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = m_panel.GetWorkspaceController(true)->GetTirvaneDrawer();
    const int step = m_ui.stackedWidget->currentIndex();
    // Starting from true makes steps 2 and 3 ask every time. Only Select can find that there is
    // nothing to lose.
    bool loses = true;
    if (step == EraseBackgroundToolsWidget::Select) {
        // Brush marks count only if the current paint record carries this panel's tool id, so
        // marks recorded under another tool do not raise the question. A lasso shape counts
        // without that test.
        const bool marks = drawer->HasMarks({DovizIded::IDovizIdedBrush::INDEX_SELECT_FOREGROUND,
                                             DovizIded::IDovizIdedBrush::INDEX_SELECT_BACKGROUND}) &&
                           drawer->GetPaintRecord(-1).toolsId.GetCurrentToolID() == m_panel.GetId();
        loses = marks || !drawer->GetShapes(DovizIded::ShapeTypeLasso).empty();
    }
    if (!loses) {
        CleanUpInUseItem();
        if (response.accepted)
            emit m_panel.removeAction(m_state.helpAction);
        return;
    }
    const bool paste = response.reason == 2;
    const QString text =
        step == EraseBackgroundToolsWidget::RemoveBackground
            ? (paste ? EraseBackgroundToolsWidget::tr("Pasting the image will discard all changes.")
                     : EraseBackgroundToolsWidget::tr("Leaving the tab will discard all changes."))
            : (paste ? EraseBackgroundToolsWidget::tr("Pasting the image leads to loss of selection.")
                     : EraseBackgroundToolsWidget::tr("Leaving the tab leads to loss of selection."));
    Util::AlertBox box(Util::AlertBox::Information, EraseBackgroundToolsWidget::tr("Attention"), text,
                       QMessageBox::Ok | QMessageBox::Cancel, &m_panel,
                       Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // StyleAlertBox returns a callable and the dialog is run further down, which leaves room to
    // retitle the OK button first.
    const auto run = StyleAlertBox(box, {}, QMessageBox::NoButton);
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setText(EraseBackgroundToolsWidget::tr("Continue"));
    // Cancel returns before the document is touched. On the other paths response.accepted keeps
    // the value it came in with, which is why it is tested again before the help action is
    // removed.
    if (run() == QMessageBox::Cancel) {
        response.accepted = false;
        return;
    }
    m_panel.SendResetStatistics();
    // From step 3 the removal is reset without keeping the mask, and the panel returns to Select
    // through ActivateStep, so the switch does not count as a user move. The other steps clear the
    // mask and have the lasso reset.
    if (step == EraseBackgroundToolsWidget::RemoveBackground) {
        ResetWithSaveMask(false);
        ActivateStep(EraseBackgroundToolsWidget::Select);
    } else {
        drawer->ClearMask(false);
        emit m_panel.resetLasso();
    }
    CleanUpInUseItem();
    if (response.accepted)
        emit m_panel.removeAction(m_state.helpAction);
}

void StepMachine::ResetWithSaveMask(bool keepMask)
{
    const std::shared_ptr<IWorkspaceController> document = m_panel.GetWorkspaceController(true);
    // The index of the package now in the settings is what the request resets to, so it must be
    // read before the reset is asked for.
    const int basic =
        document->GetTirvaneDrawer()->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetIndex();
    document->GetUndoEngine()->ResetEffectsPackage(
        DovizIded::ResetPackageRequest(basic, keepMask, false, DovizIded::ToolsId(-1)));
}

void StepMachine::CleanUpInUseItem()
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = m_panel.GetWorkspaceController(true)->GetTirvaneDrawer();
    const std::vector<DovizIded::ShapeInfo> objects = drawer->GetAllShapes(DovizIded::ShapeTypeForeground);
    if (objects.empty() || !RemovalStepReader::AsForeground(objects.back()))
        return;
    // The flag is changed on a clone that is then handed to ChangeShape, so the drawer is told of
    // the change instead of having its shape edited underneath it. If the flag is already false
    // the method stops, and repeated calls add no further change.
    DovizIded::ShapeInfo clone = objects.back().Clone();
    auto& rendering = clone->ToForegroundInfo().RenderingSettings();
    if (!rendering.renderByDrawer)
        return;
    rendering.renderByDrawer = false;
    drawer->ChangeShape(clone, nullptr);
}

void StepMachine::FollowFrame(const EraseBackgroundToolsWidget::DrawerEventFrame& event)
{
    const StepMode step = m_panel.GetCurrentStepMode();
    // Remembers the button in use so that the end of the method clicks only when the choice has
    // changed; otherwise frame events would click the same tool over and over.
    const QPointer<QAbstractButton> previous = m_state.selectionButton;
    if (step == EraseBackgroundToolsWidget::Select) {
        const SP<DovizIded::IDovizIdedDrawer> drawer =
            m_panel.GetWorkspaceController(true)->GetTirvaneDrawer();
        const bool lassos = !drawer->GetShapes(DovizIded::ShapeTypeLasso).empty();
        // A selection mask without lassos means brush work: the background brush and the eraser
        // are left alone, anything else becomes the foreground brush. Lassos select Lasso (+)
        // unless Lasso (-) is in use. With neither, the button stays as it is.
        if (!lassos && drawer->GetSelectionMask(-1)) {
            if (m_state.selectionButton != m_ui.brushBackgroundButton &&
                m_state.selectionButton != m_ui.eraseBrushButton)
                m_state.selectionButton = m_ui.brushForegroundButton;
        } else if (lassos && m_state.selectionButton != m_ui.lassoMinusButton) {
            m_state.selectionButton = m_ui.lassoPlusButton;
        }
        m_state.select->HandleAutoSegmentationResult(event);
    }
    ActivateStep(step);
    if (m_ui.stackedWidget->currentIndex() != EraseBackgroundToolsWidget::Select)
        return;
    // A FrameRefresh overrides the choice made above and goes by the tab alone: on tab 1 with
    // nothing pending, even Lasso (-) gives way to Lasso (+).
    if (event.kind == DovizIded::IDrawerEventHandler::FrameRefresh)
        m_state.selectionButton =
            !m_state.autoSegmentationPending && m_ui.selectionTabWidget->currentIndex() == 1
                ? static_cast<QAbstractButton*>(m_ui.lassoPlusButton)
                : static_cast<QAbstractButton*>(m_ui.brushForegroundButton);
    if (m_state.selectionButton && m_state.selectionButton != previous)
        m_state.selectionButton->click();
}

void StepMachine::FollowShape(const EraseBackgroundToolsWidget::DrawerEventShapeItem& event)
{
    const DovizIded::ShapeInfo& shape = event.shapeInfo;
    if (shape->GetShapeType() == DovizIded::ShapeTypeForeground) {
        ShowEdges(shape->ToForegroundInfo());
        return;
    }
    if (shape->GetShapeType() != DovizIded::ShapeTypeLasso || m_state.autoSegmentationPending)
        return;
    using Handler = DovizIded::IDrawerEventHandler;
    // These kinds only bring the Select page forward and leave the tool button alone. The lookup
    // below serves the remaining kinds, such as ShapeUndo.
    if (event.changeKind == Handler::ShapeAdded || event.changeKind == Handler::ShapeChanged ||
        event.changeKind == Handler::ShapeRemoved) {
        ActivateStep(EraseBackgroundToolsWidget::Select);
        return;
    }
    const SP<DovizIded::IDovizIdedDrawer> drawer = m_panel.GetWorkspaceController(true)->GetTirvaneDrawer();
    if (!shape->IsSaved() && drawer->GetSelectionMask(-1))
        return;
    // An undo looks one revision past the count, the other kinds at the count itself: with a count
    // of 3, ShapeUndo reads revision 4 and the rest read revision 3.
    const int count = drawer->GetShapeRevisionCount(shape->imageId);
    const DovizIded::ShapeInfo revision =
        drawer->GetShapeRevision(shape->imageId, event.changeKind == Handler::ShapeUndo ? count + 1 : count);
    if (revision && revision->GetShapeType() == DovizIded::ShapeTypeLasso) {
        const auto& lasso = revision->ToLassoInfo().RenderingSettings();
        if (lasso.lassos.empty()) {
            m_state.selectionButton = m_state.lassoButton;
        } else {
            // An index outside the list falls back to the last lasso: with three lassos, both -1
            // and 5 give 2. The list is not empty here, so the result is a valid index.
            const int current = lasso.currentLasso >= 0 && lasso.currentLasso < int(lasso.lassos.size())
                                    ? lasso.currentLasso
                                    : int(lasso.lassos.size()) - 1;
            m_state.selectionButton = lasso.lassos[std::size_t(current)].minus
                                          ? static_cast<QAbstractButton*>(m_ui.lassoMinusButton)
                                          : static_cast<QAbstractButton*>(m_ui.lassoPlusButton);
        }
    }
    // Unlike FollowFrame, this clicks even when the button is the one already in use.
    ActivateStep(EraseBackgroundToolsWidget::Select);
    if (m_state.selectionButton)
        m_state.selectionButton->click();
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
