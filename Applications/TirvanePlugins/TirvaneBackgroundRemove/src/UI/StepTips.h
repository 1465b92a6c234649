#pragma once

#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

#include <QString>

#include <memory>
#include <string>

class QAbstractButton;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// The tips of the background-removal panel's pages, named "<page>_<tab>" (and "auto" for the automatic
// segmentation): their texts and animations, the buttons that open them and the popups made for them.
class StepTips
{
public:
    static const std::string BRUSH;
    static const std::string LASSO;
    static const std::string EDGES_REFINE;
    static const std::string BG_REMOVE;
    static const std::string AUTO;

    // "<page>_<tab>" of a page and its selection tab (the tab counts on page 0 only).
    static std::string Index(int page, int tab);
    static QString AnimationPath(const std::string& index);
    // Throws for an index without a tip.
    static QString Description(const std::string& index);
    // The button that opens the tip: the edge page's and the automatic segmentation's own, else the
    // panel's help button.
    static QAbstractButton* Button(const Ui_EraseBackgroundToolsWidget& ui, const std::string& tip);
    // The popups of every tip under their anchors, armed page by page as the user moves between pages and
    // tabs, and the tip that shows by itself over the next-step button.
    static std::unique_ptr<EraseBackgroundToolsWidget::TooltipController> Build(
        EraseBackgroundToolsWidget& panel, bool& anchorDisabledByGuide);
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
