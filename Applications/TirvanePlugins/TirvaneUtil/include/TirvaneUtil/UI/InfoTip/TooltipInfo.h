#pragma once

#include <QPoint>
#include <QString>

#include <string>

namespace Zelbor {
namespace Tirvane {

// What a caption with an info button is set up from. The three texts are source texts with static
// lifetime, translated in the context when shown.
struct TooltipInfo
{
    // Object name of the tip (part of its preferences key).
    QString objectName;
    const char* context = "";
    const char* caption = "";
    const char* description = "";
    QPoint offset;
    // The tool's name as the editing core names it.
    std::string toolName;
    // The statistics value a click on the info button reports.
    std::string hintName;
    bool addToHelpMenu = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
