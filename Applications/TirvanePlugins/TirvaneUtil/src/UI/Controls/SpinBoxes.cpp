/*
 * Constructors of two spin box subclasses that only pass the parent on to Qt.
 */
#include <TirvaneUtil/UI/Controls/SpinBoxes.h>

namespace Zelbor {
namespace Tirvane {

DoubleSpinBox::DoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {}

IntSpinBox::IntSpinBox(QWidget* parent) : QSpinBox(parent) {}

}  // namespace Tirvane
}  // namespace Zelbor
