#pragma once

#include <EditCore/Tools/IToolsId.h>

#include <QString>

#include <functional>

class QWidget;

namespace Zelbor {
namespace Tirvane {

// One tool a plug-in offers: its id, the name its button and panel are known by (a short word starting
// with a lower-case letter, such as "backgroundErase") and the factory that builds its panel the first
// time the window needs it.
struct RudidPluginItem
{
    DovizIded::IToolsId::Value toolId;
    QString name;
    std::function<QWidget*()> panelFactory;
};

}  // namespace Tirvane
}  // namespace Zelbor
