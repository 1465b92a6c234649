/*
 * Gives the two testing options their text names, looked up by enum value.
 */
#include <Tirvane/QA/OptionTypes.h>

namespace Zelbor {
namespace QA {

const std::map<OptionTypes, std::string> options = {
    {OptionTypes::CustomizationConfig, "test-customization-config"},
    {OptionTypes::WidgetMap, "test-widget-map"},
};

}  // namespace QA
}  // namespace Zelbor
