/*
 * Keeps one popup per named tip and lets only those of the current page and tab respond. The
 * constructor creates the popups and connects their buttons; each switch then picks the matching
 * names, points the help buttons at their popups and enables just their anchors. It has to run on
 * every page or tab change, because several tips share one help button.
 */
#include <TirvaneBackgroundRemove/UI/TooltipController.h>

#include <TirvaneUtil/UI/InfoTip/InfoTipStatisticButton.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

namespace {

// These names must equal the keys of the map given to the constructor. A name that is not found
// there is skipped, and its page shows no tip.
const std::string TIP_BRUSH = "0_0";
const std::string TIP_LASSO = "0_1";
const std::string TIP_EDGES_REFINE = "1_0";
const std::string TIP_BG_REMOVE = "2_0";
const std::string TIP_AUTO = "auto";

}  // namespace

EraseBackgroundToolsWidget::TooltipController::TooltipController(std::map<std::string, Tooltip>&& tips,
                                                                 bool& anchorDisabledByGuide)
    : m_tips(std::move(tips))
{
    for (auto& entry : m_tips) {
        Tooltip& tip = entry.second;
        auto* popup =
            new InfoTipWidget(tip.provider, tip.anchor, tip.button, UseDefaultTipButton(entry.first), false);
        popup->offset = QPoint(10, 10);
        tip.popup = popup;
        if (!tip.button)
            continue;
        QPointer<QWidget> anchor = tip.anchor;
        // Works once for each time the guide flag is set: the first request clears it and enables
        // the anchor of the button pressed, later ones return at once. The flag is held by
        // reference and must outlive the buttons; the anchor is held by QPointer because it may be
        // destroyed first.
        QObject::connect(tip.button, &InfoTipStatisticButton::tryShowInfoTip, tip.button,
                         [&anchorDisabledByGuide, anchor] {
                             if (!anchorDisabledByGuide)
                                 return;
                             anchorDisabledByGuide = false;
                             if (anchor)
                                 anchor->setEnabled(true);
                         });
    }
}

void EraseBackgroundToolsWidget::TooltipController::OnSwitchMode(StepMode mode, int tab,
                                                                 InfoTipStatisticButton* defaultButton)
{
    // Select arms two tips, for instance "0_1" and "auto" on the lasso tab. An unknown mode leaves
    // the list empty, which disables every anchor and hides the default button.
    std::vector<std::string> names;
    switch (mode) {
        case Select:
            names = {tab != 0 ? TIP_LASSO : TIP_BRUSH, TIP_AUTO};
            break;
        case AdjustEdges:
            names = {TIP_EDGES_REFINE};
            break;
        case RemoveBackground:
            names = {TIP_BG_REMOVE};
            break;
        default:
            break;
    }
    for (const std::string& name : names) {
        const auto found = m_tips.find(name);
        if (found == m_tips.end())
            continue;
        Tooltip& tip = found->second;
        if (tip.popup)
            tip.popup->ReloadState();
        if (tip.button)
            tip.button->Setup(tip.popup, false, EraseBackgroundToolsWidget::GetStatisticID(name));
    }
    SetTooltipsAncorsEnabled(names);
    m_armed = names;
    // One tip using the shared button is enough to show it: Select keeps it because of the brush
    // or lasso tip, while AdjustEdges hides it, having a help button of its own.
    if (defaultButton)
        defaultButton->setVisible(std::any_of(names.begin(), names.end(), &UseDefaultTipButton));
}

void EraseBackgroundToolsWidget::TooltipController::SetTooltipsAncorsEnabled(
    const std::vector<std::string>& names)
{
    // Goes through all tips, not just the named ones, so the anchors of the page just left are
    // switched off in the same pass.
    for (auto& entry : m_tips) {
        if (entry.second.anchor)
            entry.second.anchor->setEnabled(std::find(names.begin(), names.end(), entry.first) !=
                                            names.end());
    }
}

// Must agree with StepTips::Button, which gives the same two names their own buttons.
bool EraseBackgroundToolsWidget::TooltipController::UseDefaultTipButton(const std::string& name)
{
    return name != TIP_EDGES_REFINE && name != TIP_AUTO;
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
