/*
 * Only passes the parent on to AbstractParser; the destructor adds nothing of its own.
 */
#include <AppFrame/Actions/WidgetControlsParser.h>

namespace Zelbor {
namespace App {

WidgetControlsParser::WidgetControlsParser(QObject* parent) : AbstractParser(parent) {}

WidgetControlsParser::~WidgetControlsParser() = default;

}  // namespace App
}  // namespace Zelbor
