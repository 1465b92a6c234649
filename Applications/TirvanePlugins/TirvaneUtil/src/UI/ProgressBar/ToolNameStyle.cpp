/*
 * Looks up the tool's name by casting the plain id to the tool enum, then passes it to the shared
 * style helper as "ToolName".
 */
#include "UI/ProgressBar/ToolNameStyle.h"

#include <EditCore/Tools/IToolsId.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QString>

namespace Zelbor {
namespace Tirvane {

void ApplyToolNameStyle(QWidget* widget, int toolId)
{
    const std::string& name =
        DovizIded::IToolsId::GetToolName(static_cast<DovizIded::IToolsId::Value>(toolId));
    Util::ApplyWidgetStyle(widget, QString::fromStdString(name), "ToolName");
}

}  // namespace Tirvane
}  // namespace Zelbor
