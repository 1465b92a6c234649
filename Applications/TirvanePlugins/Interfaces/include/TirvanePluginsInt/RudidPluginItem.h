#pragma once

#include <EditCore/Tools/IToolsId.h>

#include <QString>

#include <functional>

class QWidget;

namespace Zelbor {
namespace Tirvane {

// One tool a plug-in offers: its id, the name its button and panel are known by (a short word starting
// with a lower-case letter, such as "backgroundErase") and the factory that builds its panel the first
// time the window needs it, without a parent. An item may also give a factory that builds the panel as a
// child of the widget it is handed (the window's panel stack): built inside the styled window, the panel
// is styled once, where moving a finished panel into it styles every one of its widgets again.
struct RudidPluginItem
{
    DovizIded::IToolsId::Value toolId;
    QString name;
    std::function<QWidget*()> panelFactory;
    std::function<QWidget*(QWidget* parent)> panelFactoryInParent{};
};

}  // namespace Tirvane
}  // namespace Zelbor
