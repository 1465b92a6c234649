#pragma once

#include <TirvaneAdjust/TirvaneAdjustExport.h>

#include <TirvaneUtil/UI/SelectionToolsWidget.h>

#include <QString>

#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

// The adjust panel's six selectors and their sliders, as the selection-tools block builds them: brush,
// lasso, polygonal lasso (both in the lasso button's menu), magic wand, rectangle and selection eraser.
// Tool tips and captions are translated in the context "Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget".
class TIRVANEADJUST_EXPORT AdjustSelectorSetups
{
public:
    // An empty name: the selector has no slider of that kind.
    static const QString EMPTY_STRING;

    static std::vector<std::unique_ptr<SelectionToolsWidget::ISelectorSetup>> Create();
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
