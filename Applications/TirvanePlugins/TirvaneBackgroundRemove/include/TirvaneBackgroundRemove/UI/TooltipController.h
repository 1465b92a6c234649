#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>
#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
class IToolTipProvider;
class InfoTipStatisticButton;
class InfoTipWidget;
namespace TirvaneBackgroundRemove {

// The tips of the panel's pages: one popup per tip, made for its provider under its invisible anchor and
// opened by its button. Arming a page binds the buttons of that page's tips to their popups and leaves
// only their anchors enabled, so that only they can show by themselves.
class TIRVANEBACKGROUNDREMOVE_EXPORT EraseBackgroundToolsWidget::TooltipController
{
public:
    struct Tooltip
    {
        IToolTipProvider* provider = nullptr;
        QPointer<QWidget> anchor;
        InfoTipStatisticButton* button = nullptr;
        QPointer<InfoTipWidget> popup;
    };

    // Makes a popup for every tip. anchorDisabledByGuide is the panel's flag that an automatically shown
    // guide silenced an anchor; a tip button asked to show clears it and enables its anchor again.
    TooltipController(std::map<std::string, Tooltip>&& tips, bool& anchorDisabledByGuide);

    // Arms the tips of a page (and of the selection tab on page 0); defaultButton is shown exactly when
    // one of them opens with it.
    void OnSwitchMode(StepMode mode, int tab, InfoTipStatisticButton* defaultButton);
    // Enables the anchors of the named tips and disables all others.
    void SetTooltipsAncorsEnabled(const std::vector<std::string>& names);
    // Whether the tip opens with the panel's help button (false for the edge tip and the automatic one).
    static bool UseDefaultTipButton(const std::string& name);

    const std::map<std::string, Tooltip>& GetTooltips() const { return m_tips; }
    const std::vector<std::string>& GetArmed() const { return m_armed; }

private:
    std::map<std::string, Tooltip> m_tips;
    std::vector<std::string> m_armed;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
