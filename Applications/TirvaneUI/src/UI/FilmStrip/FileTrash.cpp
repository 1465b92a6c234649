/*
 * Confirms and carries out the deletion of a file for the film strip, and overwrites the stored
 * session entry in the settings. Callers ask and move first and stop when the answer is false.
 * Neither method keeps state.
 */
#include <TirvaneUI/UI/FilmStrip/FileTrash.h>

#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <EditCore/Settings/SettingsKeys.h>

#include <QtBridge/Dialogs/AlertBox.h>
#include <QtBridge/Strings/StringHelpers.h>

#include <BaseRuntime/Files/FileOperations.h>
#include <BaseRuntime/Path/ioPath.h>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace Zelbor {
namespace Tirvane {

// True means that the file has gone to the trash. An answer other than Yes and a failed move both
// give false.
bool FileTrash::AskAndMove(QWidget* parent, const QFileInfo& file)
{
    const char* context = "FileTrash";
    // The name is escaped because the question is rich text: the <b> in a name like a<b>.png would
    // be read as markup.
    Util::AlertBox box(Util::AlertBox::Question, QCoreApplication::translate(context, "Attention"),
                       QCoreApplication::translate(context, "Are you sure you want to delete file '%1'?")
                           .arg(Util::EscapeForRichText(file.fileName())),
                       QMessageBox::Yes | QMessageBox::No, parent,
                       Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    StyleAlertBox(box, {}, QMessageBox::NoButton);
    if (box.Exec() != QMessageBox::Yes)
        return false;
    const ioPath absolute(file.absoluteFilePath().toStdString());
    if (!Core::MoveToTrash(absolute)) {
        // A failed move is written to the log; no second box is shown here.
        LOG(ERROR) << "Can not delete the file '" << absolute.utf8string() << "'";
        return false;
    }
    return true;
}

void FileTrash::ForgetLastSession()
{
    GetApplication().GetSettingsManager()->SetString(
        RudidUtil::Settings::Name(DovizIded::Settings::SESSION, DovizIded::Settings::ID, std::string()),
        std::string());
}

}  // namespace Tirvane
}  // namespace Zelbor
