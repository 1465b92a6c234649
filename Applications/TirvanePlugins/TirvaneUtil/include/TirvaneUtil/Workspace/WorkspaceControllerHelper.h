#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>

#include <EditCore/Events/ICoreEventHandler.h>
#include <EditCore/Settings/ImageSource.h>

#include <BaseRuntime/Path/ioPath.h>

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace Zelbor {
namespace Core {
class Hooker;
}  // namespace Core

namespace Tirvane {

class IWorkspaceProjectManager;
class IWorkspaceWindow;
class StatisticsEventHandler;

// Owns the one current document of the application. Every request to open a file, a dropped or pasted
// picture or a restored session, and every request to close the document, ends here; everybody else is
// handed the document as a weak pointer. A change of document is one fixed sequence: ask the window about
// unsaved changes, announce the reset, create the new document, hand it to the window and the project
// manager, announce the result. Errors go out over THROW; no exception leaves a slot.
//
// Interface thread only: an open request that arrives from another thread is posted to it first. One
// open by path runs at a time; a path that arrives meanwhile (also from a nested event loop of a modal
// dialog) waits, replacing any path that waited before, and is opened from the event loop afterwards.
// A large picture (WorkspaceControllerProvider::IsLargeUncachedPicture) is read on threads before its
// document is made: once the question about unsaved changes is answered, the window answers meanwhile
// under a busy cursor and shows the early picture once decoded; a document that replaced the current one
// meanwhile (a dropped or pasted picture, a close) wins, and the read picture is dropped.
class TIRVANEUTIL_EXPORT WorkspaceControllerHelper : public QObject
{
    Q_OBJECT

public:
    struct Initializer
    {
        std::shared_ptr<StatisticsEventHandler> statisticsHandler;
        QObject* parent = nullptr;
        bool keepEditedDocuments = false;
        bool sendOpenStatistics = true;
    };

    // Makes the new document, or an empty pointer to close the current one.
    using CreateStep = std::function<std::shared_ptr<IWorkspaceController>()>;
    // Throws when the request cannot be served; the current document then stays.
    using CheckStep = std::function<void()>;

    explicit WorkspaceControllerHelper(const Initializer& initializer);
    ~WorkspaceControllerHelper() override;

    // Binds the editing window; open requests by path before it are dropped.
    void Initialize(IWorkspaceWindow* window);
    std::shared_ptr<StatisticsEventHandler> GetStatisticsHandler() const;

    // Reopens the document of the last session; a session with texts loads the embedded fonts.
    void RestoreSession(const ioPath& path, const std::string& sessionId);
    // Opens the file (with the session, when given) as the new current document; with both empty it
    // closes the document when allowEmpty, else it is a failure.
    // With asked, the question about unsaved changes was answered already. False as the reset flow's.
    bool ResetWorkspaceController(const ioPath& path, const std::string& sessionId, bool allowEmpty,
                                  bool asked = false);
    // The reset flow. The path only describes a failure; logErrors logs failures and keeps the editing
    // core's own refusals off THROW. A document that cannot be made leaves the open one current (handed
    // to the window again once the reset was announced); only without one does the window go empty.
    // False when it ended before the reset was announced (no window, a request refused, the question
    // answered with Cancel), nothing told to anyone.
    bool ResetWorkspaceControllerImpl(const CreateStep& create, const CheckStep& check, const ioPath& path,
                                      bool logErrors, bool asked = false);
    void ResetWorkspaceControllerWithImageImpl(const QPixmap& pixmap, DovizIded::ImageSource source);

signals:
    void throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent& event);
    void workspacecontrollerEmpty();
    void beforeWorkspaceControllerReset();
    void afterWorkspaceControllerReset(const std::weak_ptr<IWorkspaceController>& controller);
    void activateToolById(int id, int flags);
    // An early picture of the file being opened (see WorkspaceControllerProvider::openingPreview).
    void openingPreview(const QImage& picture, const QSize& size);

public:
    // Starts reading the file ahead of its open (see WorkspaceControllerProvider::ReadAhead).
    void ReadAhead(const QString& path);

public slots:
    void AddFileToOpen(const QString& path);
    void ActivateTool(const std::string& toolID);
    void ResetWorkspaceControllerWithImageDrop(const QPixmap& pixmap);
    void ResetWorkspaceControllerWithImagePaste(const QPixmap& pixmap);
    void SaveAndResetWorkspaceController();
    void OnGetWorkspaceController(std::weak_ptr<IWorkspaceController>& controller) const;
    void CloseWorkspaceController();

private:
    // An open by path whose large picture is being read before its document is made.
    struct ReadingOpen
    {
        ioPath path;
        // The question about unsaved changes was answered with Discard.
        bool asked = false;
        // The document current when the question was answered.
        std::shared_ptr<IWorkspaceController> document;
    };

    // Asks about unsaved changes (unless asked already), then reads the large picture of the file on
    // threads; the open goes on in ContinueReadingOpen once it is read.
    void BeginReadingOpen(const ioPath& path, bool asked);
    // Shows the early picture once decoded and, once the whole picture is read, makes the document.
    void ContinueReadingOpen();
    // Ends an open by path: a tool asked for meanwhile is chosen, the path that waited is opened next (a
    // deferred one once no document is aside).
    void EndOpen();
    void ReportFailure(const std::string& description, const ioPath& path);
    // Runs a request, reporting what escapes it.
    void Guarded(const char* what, const std::function<void()>& request);
    void CheckTempDir();

    std::unique_ptr<Core::Hooker> m_hooker;
    std::shared_ptr<StatisticsEventHandler> m_statisticsHandler;
    IWorkspaceWindow* m_window = nullptr;
    bool m_initialized = false;
    WorkspaceControllerProvider m_provider;
    std::shared_ptr<IWorkspaceController> m_controller;
    IWorkspaceProjectManager* m_projectManager = nullptr;
    // The file the document being made comes from.
    QString m_openingFile;
    // An open by path is running; and the path that waits for it to end.
    bool m_opening = false;
    QString m_queuedPath;
    // A file asked for while a document was aside (the tour, a move of the temporary folder): it opens
    // once that document is back, asking as any open does.
    QString m_deferredPath;
    // The open whose picture is being read, the timer that looks at the reading, and the tool to choose
    // once it is open.
    std::unique_ptr<ReadingOpen> m_reading;
    QTimer* m_readingTimer = nullptr;
    bool m_continuing = false;
    std::string m_pendingTool;
    // An early picture of the file being opened went to the view.
    bool m_earlyPictureSent = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
