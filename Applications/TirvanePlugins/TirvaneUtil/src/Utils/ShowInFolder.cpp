/*
 * Asks the file helper to show a path in the file manager, and hands it a callback that reports
 * the folder in an error box.
 */
#include <TirvaneUtil/Utils/ShowInFolder.h>

#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/Helpers.h>

#include <QtBridge/Dialogs/AlertBox.h>
#include <QtBridge/Files/FileHelpers.h>
#include <QtBridge/Strings/StringHelpers.h>

#include <BaseRuntime/Path/ioPath.h>

#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {

// The folder is escaped because a name holding & or < would otherwise be read as markup.
QString FolderNotShownText(const QString& folder)
{
    return QCoreApplication::translate("ShowInFolder",
                                       "The folder cannot be shown: no file manager could be started.") +
           QStringLiteral("\n") + Util::EscapeForRichText(QDir::toNativeSeparators(folder));
}

void ShowInFolder(const QString& path, QWidget* parent)
{
    // The callback holds a QPointer, which turns null when the widget is destroyed; the box then
    // goes over the main window instead of using a dangling parent.
    const QPointer<QWidget> owner(parent);
    Util::ExploreFile(ioPath(Util::QStringToUtf8(path)), [owner](const QString& folder) {
        QWidget* over = owner ? owner.data() : GetMainWindow();
        Util::AlertBox box(
            Util::AlertBox::Error, QCoreApplication::translate("ShowInFolder", "Open in folder"),
            FolderNotShownText(folder), QMessageBox::Ok, over, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        StyleAlertBox(box, {}, QMessageBox::NoButton)();
    });
}

}  // namespace Tirvane
}  // namespace Zelbor
