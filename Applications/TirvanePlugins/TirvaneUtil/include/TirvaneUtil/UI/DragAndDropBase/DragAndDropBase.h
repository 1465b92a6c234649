#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Events/ICoreEventHandler.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

class QMimeData;
class QTimer;

namespace Zelbor {
namespace Util {
class DownloadManager;
}  // namespace Util
namespace Tirvane {

class IDragAndDropUser;

// Decides whether dragged data can be dropped and turns a drop into an opened image: image data goes to
// the user as a picture, a local image file as a path, and a remote link (a URL of the drop or a link
// dragged as plain text) is downloaded and decoded into a picture. Failures are reported over THROW as a
// DownloadExceptionTirvane ("Cannot open uri" with the failure code); 700 ms after every drop
// dragAndDropFinished goes out (UPDATE_CURSOR).
//
// Downloads run after the drop has returned (the drop itself then answers false), one drop's links at a
// time: a remote drop that arrives while another is being fetched is ignored.
class TIRVANEUTIL_EXPORT DragAndDropBase : public QObject
{
    Q_OBJECT

public:
    // How long a download may take, and the largest file fetched.
    static constexpr int DOWNLOAD_TIMEOUT_MS = 5000;
    static constexpr qint64 DOWNLOAD_SIZE_LIMIT = qint64(512) * 1024 * 1024;
    static constexpr int FINISHED_DELAY_MS = 700;

    explicit DragAndDropBase(IDragAndDropUser& user);
    ~DragAndDropBase() override;

    bool DragEnter(const QMimeData* data) const;
    // True when the drop was taken at once (a picture or a local file opened, or nothing failed); false
    // for a failure and for links, which are fetched afterwards.
    bool Drop(const QMimeData* data);
    // Whether links of a drop are being fetched.
    bool IsDownloading() const;

    // The internet check used before a download (App::IsInternetConnectionAvailable by default; an empty
    // function restores it).
    static void SetInternetCheck(std::function<bool()> check);

signals:
    void dragAndDropFinished();
    void throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent& event);

public slots:
    void OnSetFileDropEnabled(bool state);
    void OnSetOpenFilesEnabled(bool state);

private:
    struct Link
    {
        QUrl url;
        std::string name;
    };

    void StartLinks();
    void DownloadNext();
    void OnDownloadComplete(int code, const QUrl& url, const QString& path);
    void OnDownloadTimeout();
    void EndDownload(int status);
    QPixmap DecodeDownloaded(const QString& path) const;
    void Report(int code, const std::string& name);

    bool m_fileDropEnabled = true;
    bool m_openFilesEnabled = true;
    IDragAndDropUser& m_user;

    // The links of the drop being fetched, the one under way, and the failure to report when none opens.
    std::vector<Link> m_links;
    bool m_linksRunning = false;
    Util::DownloadManager* m_manager = nullptr;
    QTimer* m_timeout = nullptr;
    QUrl m_current;
    double m_progressThreshold = 0.05;
    int m_failureCode = 0;
    std::string m_failureName;
};

}  // namespace Tirvane
}  // namespace Zelbor
