/*
 * Supplies the help tips of the panel's pages and wires them to the controls that show them. A
 * tip's name is the key throughout: it is made from the page and tab, fills in the animation path,
 * finds the text and picks the help button. Build gathers the tips into a controller and connects
 * page and tab changes to it, so that the tips follow what is on screen. One further tip, over the
 * next-step button, stands outside that controller.
 */
#include "UI/StepTips.h"

#include "Ui_EraseBackgroundToolsWidget.h"

#include <TirvaneBackgroundRemove/UI/BackgroundRemoveTipProviders.h>
#include <TirvaneBackgroundRemove/UI/TooltipController.h>

#include <TirvaneUtil/UI/InfoTip/InfoTipStatisticButton.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/Exception.h>

#include <boost/throw_exception.hpp>

#include <QCoreApplication>

#include <map>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

// The tip's name replaces %1: "0_1" gives BackgroundRemoveToolTip_0_1_mac.gif. The name is not
// checked here.
const QString TOOLTIP_PATH =
    QStringLiteral(":/TirvaneBackgroundRemove/ToolTip/BackgroundRemoveToolTip_%1_mac.gif");

}  // namespace

const std::string StepTips::BRUSH = "0_0";
const std::string StepTips::LASSO = "0_1";
const std::string StepTips::EDGES_REFINE = "1_0";
const std::string StepTips::BG_REMOVE = "2_0";
const std::string StepTips::AUTO = "auto";

// Index(0, 1) gives "0_1", but Index(2, 1) gives "2_0": a lasso tab left selected on the first
// page must not leak into the names of the other pages.
std::string StepTips::Index(int page, int tab)
{
    return QStringLiteral("%1_%2")
        .arg(page)
        .arg(page == EraseBackgroundToolsWidget::Select ? tab : 0)
        .toStdString();
}

QString StepTips::AnimationPath(const std::string& index)
{
    return TOOLTIP_PATH.arg(QString::fromStdString(index));
}

QString StepTips::Description(const std::string& index)
{
    // QT_TRANSLATE_NOOP only marks the texts for extraction; the translation is looked up on each
    // call and so follows a change of language. AUTO has no entry and ends in the exception below;
    // Build gives that tip a provider of its own.
    static const std::map<std::string, const char*> descriptionsToolTips = {
        {BRUSH, QT_TRANSLATE_NOOP("EraseBackgroundTooltip", "How to use the brush:")},
        {LASSO, QT_TRANSLATE_NOOP("EraseBackgroundTooltip", "How to use the lasso:")},
        {EDGES_REFINE, QT_TRANSLATE_NOOP("EraseBackgroundTooltip", "How to use the edges refine:")},
        {BG_REMOVE, QT_TRANSLATE_NOOP("EraseBackgroundTooltip", "How to use the bg remove:")}};
    const auto found = descriptionsToolTips.find(index);
    if (found == descriptionsToolTips.end())
        BOOST_THROW_EXCEPTION(AddStack(std::invalid_argument("tooltip for tooltipIndex must exist!")));
    return QCoreApplication::translate("EraseBackgroundTooltip", found->second);
}

QAbstractButton* StepTips::Button(const Ui_EraseBackgroundToolsWidget& ui, const std::string& tip)
{
    if (tip == EDGES_REFINE)
        return ui.helpEdgeButton;
    if (tip == AUTO)
        return ui.autoSegmentationHelpButton;
    return ui.helpButton;
}

std::unique_ptr<EraseBackgroundToolsWidget::TooltipController> StepTips::Build(
    EraseBackgroundToolsWidget& panel, bool& anchorDisabledByGuide)
{
    using TooltipController = EraseBackgroundToolsWidget::TooltipController;
    Ui_EraseBackgroundToolsWidget& ui = panel.Ui();
    auto* autoProvider = new AutoSegmentationToolTipProvider(&panel);
    std::map<std::string, TooltipController::Tooltip> tips;
    const auto tip = [&ui](IToolTipProvider* provider, QWidget* anchor, const std::string& name) {
        TooltipController::Tooltip entry;
        entry.provider = provider;
        entry.anchor = anchor;
        // The cast gives null for a button of another type; the controller then makes the popup
        // but connects no button.
        entry.button = qobject_cast<InfoTipStatisticButton*>(Button(ui, name));
        return entry;
    };
    tips[BRUSH] = tip(&panel, ui.helpInvisibleAncor1, BRUSH);
    tips[LASSO] = tip(&panel, ui.helpInvisibleAncor2, LASSO);
    tips[EDGES_REFINE] = tip(&panel, ui.helpInvisibleAncor3, EDGES_REFINE);
    tips[BG_REMOVE] = tip(&panel, ui.helpInvisibleAncor4, BG_REMOVE);
    tips[AUTO] = tip(autoProvider, ui.helpInvisibleAncor5, AUTO);
    auto controller = std::make_unique<TooltipController>(std::move(tips), anchorDisabledByGuide);
    TooltipController* armed = controller.get();
    Ui_EraseBackgroundToolsWidget* pages = &ui;
    // The lambda holds bare pointers to the form and the controller, so the caller must keep the
    // returned controller alive for as long as these signals can fire. Build does not call it, so
    // no tip is armed until a page or tab changes or OnSwitchMode is called directly.
    const auto switchMode = [pages, armed] {
        const int step = pages->stackedWidget->currentIndex();
        armed->OnSwitchMode(
            static_cast<EraseBackgroundToolsWidget::StepMode>(step),
            step == EraseBackgroundToolsWidget::Select ? pages->selectionTabWidget->currentIndex() : 0,
            pages->helpButton);
    };
    QObject::connect(ui.stackedWidget, &QStackedWidget::currentChanged, &panel, switchMode);
    QObject::connect(ui.selectionTabWidget, &QTabWidget::currentChanged, &panel, switchMode);

    auto* nextStepProvider = new CustomToolTipProvider(&panel);
    // This tip is not in the map, so OnSwitchMode neither arms nor disarms it.
    auto* nextStep = new InfoTipWidget(nextStepProvider, ui.adjustEdgesBtn, nullptr, true, true);
    nextStep->setObjectName(QStringLiteral("nextStepInfoTipWidget"));
    nextStep->offset = QPoint(37, 45);
    nextStep->ActivateAutoShow();
    return controller;
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
