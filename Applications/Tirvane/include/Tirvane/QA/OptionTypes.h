#pragma once

#include <Tirvane/TirvaneExport.h>

#include <map>
#include <string>

namespace Zelbor {
namespace QA {

// The command-line test options of the configure layer.
enum class OptionTypes : int
{
    CustomizationConfig = 0,
    WidgetMap = 1,
};

// Option names by option: CustomizationConfig "test-customization-config", WidgetMap "test-widget-map".
TIRVANE_EXPORT extern const std::map<OptionTypes, std::string> options;

}  // namespace QA
}  // namespace Zelbor
