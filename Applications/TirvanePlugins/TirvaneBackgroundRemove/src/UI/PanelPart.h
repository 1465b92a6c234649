#pragma once

#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// A part of the background-removal panel: it works on the panel, its widgets and the state the parts
// share, all of which outlive it.
class PanelPart
{
public:
    PanelPart(EraseBackgroundToolsWidget& panel, Ui_EraseBackgroundToolsWidget& ui,
              EraseBackgroundToolsWidget::Impl& state)
        : m_panel(panel), m_ui(ui), m_state(state)
    {
    }

protected:
    EraseBackgroundToolsWidget& m_panel;
    Ui_EraseBackgroundToolsWidget& m_ui;
    EraseBackgroundToolsWidget::Impl& m_state;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
