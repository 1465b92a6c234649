#pragma once

#include <Tirvane/Engine/Application/IPCControllerCallback.h>
#include <Tirvane/TirvaneExport.h>

#include <TirvaneUtil/Workspace/OpenFailureReporter.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {

class IWorkspaceController;

// The editor's side of the link to the companion photo organiser that started it.
//
// Made once, on the interface thread, when the command line names the application that started the
// editor; the application object must hold the customization and look-and-feel managers by then. It
// links to the companion (application id 1) and translates between the link and the bus:
// - out: a saved file ("FILE_SAVED"), two files to send (add-files), location data to remove
//   ("REMOVE_GPS_INFO"), the new current document ("FILE_OPENED" with its original file) and the new
//   interface language (change-locale), each sent only while the companion is connected;
// - in: "OPEN_FILE" drops the cached document of the path, opens it and brings the main window back
//   100 ms later; an add-files list goes on as IPC_SEND_FILE_LIST; another language is requested over
//   LOCALE_CHANGE_REQUEST; peers joining and leaving become IPC_CONNECTION_CHANGED.
// Paths from the companion are acted on only when they are absolute and name an existing file the
// editor opens; others are dropped with a warning.
class TIRVANE_EXPORT IPCController : public QObject, public IPCControllerCallback
{
    Q_OBJECT

public:
    // startedFrom is the identifier of the starting application ("zelbor:albivo:3.0:albivo"); its
    // executable name ("Zelbor Albivo 3") is recorded in the application directory.
    IPCController(const QString& startedFrom, QObject* parent);
    ~IPCController() override;

    void OnAddFiles(const QStringList& files) override;
    void OnOpenFile(const QString& path) override;
    void OnChangeConnection(const QString& connectionId, bool connected) override;
    void OnLocaleChanged(const QString& localeName) override;

signals:
    void openFile(const QString& path);
    void resetWorkspaceControllerCache(const std::string& path);
    void ipcConnectionChanged(int appId, bool connected);
    void sendFileList(const QStringList& files);
    void localeChangeRequest(const QString& localeName);

public slots:
    void OnFileSaved(const QString& path);
    void OnSendFile(const QString& first, const QString& second);
    void OnRemoveGPSInfo(const QString& path);
    void OnCheckConnection(int appId, bool& connected);
    void OnWorkspaceControllerReset(const std::weak_ptr<IWorkspaceController>& controller);
    void OnLocaleChanged();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
    // Tells the user of a file the companion asked to open that cannot be opened.
    OpenFailureReporter m_openFailures;
};

}  // namespace Tirvane
}  // namespace Zelbor
