#pragma once

#include <QMargins>
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace Zelbor {
namespace Tirvane {
namespace FormLayouts {

// The product name of the running edition, else the application's name.
QString ProductName();

// The frame of the dialogs and forms: the owner's vertical layout (outerName, no spacing or margins)
// holding one plain widget "content", whose vertical layout (contentLayoutName, no spacing, the margins
// given) is returned.
QVBoxLayout* AddContent(QWidget* owner, const char* outerName, const char* contentLayoutName,
                        const QMargins& contentMargins);

// A label with the object name, without indent.
QLabel* NamedLabel(QWidget* parent, const char* name);

}  // namespace FormLayouts
}  // namespace Tirvane
}  // namespace Zelbor
