#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QtBridge/Dialogs/AlertBox.h>

#include <QMessageBox>

#include <functional>
#include <vector>

class QWidget;

namespace Zelbor {
namespace Tirvane {

// Gives an alert box the application's look before it is shown: buttons not centred, the icon of its
// level ("Question", "Information", "Error"), the requested standard buttons as push buttons with the
// application's own translated texts (context "AlertBox"; Save and Apply styled "activeCustomButton"),
// a hidden reject button that Escape and the close button answer to, and the escape button when the
// box has a standard button of that kind. Standard buttons without an own text are skipped.
//
// Returns the runner: it runs the box modally and answers the standard button the user chose (for the
// hidden reject button, the value exec gave, which is none of the requested buttons). The box must
// outlive the runner; callers may adjust the box further before they call the runner once.
TIRVANEUTIL_EXPORT std::function<QMessageBox::StandardButton()> StyleAlertBox(
    Util::AlertBox& box, const std::vector<QMessageBox::StandardButton>& buttons,
    QMessageBox::StandardButton escapeButton);

// Asks whether to overwrite an existing file: Yes to overwrite, SaveAll for "Save As...", No (or any
// other value, for Escape and the close button) to keep the file.
TIRVANEUTIL_EXPORT QMessageBox::StandardButton ShowOverwriteFileDialog(QWidget* parent);

}  // namespace Tirvane
}  // namespace Zelbor
