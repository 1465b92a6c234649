/*
 * Gives the option panels their common QFrame base, with its constructor and destructor defined
 * out of line.
 */
#include <TirvaneUI/UI/Dialogs/SaveOptions/IFormatOptionsWidget.h>

namespace Zelbor {
namespace Tirvane {
namespace SaveOptions {

IFormatOptionsWidget::IFormatOptionsWidget(QWidget* parent) : QFrame(parent) {}

IFormatOptionsWidget::~IFormatOptionsWidget() = default;

}  // namespace SaveOptions
}  // namespace Tirvane
}  // namespace Zelbor
