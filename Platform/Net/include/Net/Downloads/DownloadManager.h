#pragma once

#include <Net/NetExport.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include <cstdint>
#include <map>
#include <memory>

class QNetworkAccessManager;

namespace Zelbor {
namespace Util {

// Fetches files over http and https into local files, several at a time, each written as it arrives.
//
// Every download ends with exactly one DownloadComplete, except one that is cancelled (Cancel) or that
// is still running when the manager is destroyed: those end silently. Before it, a download that the
// server answers with a success status emits StartDownloading once and then Progress with strictly
// rising fractions, the last one 1.0 on success.
//
// Where the file goes: with an empty target, every download gets a fresh private folder (mode 0700,
// named "glimmora-download-XXXXXX" under the system temporary folder) that holds nothing but the one
// file, named after the last segment of the URL's path (unsafe characters replaced, "download" when
// there is none), so the file keeps the URL's suffixes ("model.dat.zip" stays an archive). The folders
// of successful downloads are removed when the manager is destroyed unless
// SetAutoRemoveTemporaryFiles(false) was called; then they are the caller's. A target that names an
// existing folder receives the file under that name; any other target is the file's path (its folder
// is created when missing). The file appears at its path only when the download succeeds: a download
// that fails or is cancelled leaves no file behind, removes its private folder, and leaves an existing
// file at an explicit target as it was.
//
// Safety: only http and https URLs with a host are fetched, anything else is refused without network
// access; redirects are followed to http or https only and never from https to http; a body larger
// than the size limit (declared or received) is refused; a transfer that stalls longer than the
// transfer timeout fails; certificate errors are not ignored.
//
// A manager and its signals belong to the thread that made it; the signals are emitted there, from
// the event loop, never from inside Download or Cancel. A receiver may Cancel from any handler, and
// may delete the manager with deleteLater from any handler or outright from a DownloadComplete handler.
//
// The network layer (proxies, network plug-ins, TLS) is brought up on the first transfer, not with the
// manager. While network access is held (HoldNetworkAccess), a download is prepared as usual (its file
// is made, it counts as under way and may be cancelled) but its transfer waits until the hold is
// released; the transfer timeout counts from the transfer's start.
class NET_EXPORT DownloadManager : public QObject
{
    Q_OBJECT

public:
    // The codes DownloadComplete reports.
    enum Code : int
    {
        Success = 0,
        UnsupportedUrl = 1,  // not an http or https URL with a host
        NetworkError = 2,    // no connection, connection lost, TLS failure, truncated body
        HttpError = 3,       // the server answered with a status other than 2xx
        TooLarge = 4,        // the declared or received size passes the size limit
        TimedOut = 5,        // nothing arrived for longer than the transfer timeout
        UnsafeRedirect = 6,  // a redirect to another scheme, from https to http, or too many redirects
        FileError = 7,       // the folder or the file could not be created or written
    };

    static constexpr qint64 kDefaultMaximumSize = qint64(2) * 1024 * 1024 * 1024;  // 2 GiB
    static constexpr int kDefaultTransferTimeoutMs = 60000;
    static constexpr int kMaximumRedirects = 10;

    explicit DownloadManager(QObject* parent = nullptr);
    // Stops every running download (their files and private folders go, nothing is emitted) and, with
    // auto-removal on, removes the private folders of the finished ones.
    ~DownloadManager() override;

    DownloadManager(const DownloadManager&) = delete;
    DownloadManager& operator=(const DownloadManager&) = delete;

    // Starts fetching url into target (see the class comment; empty = a fresh private folder). Returns
    // at once; the outcome arrives through the signals.
    void Download(const QUrl& url, const QString& target);
    // Stops every running download of url (compared as QUrl): no file is left and no signal follows.
    void Cancel(const QUrl& url);

    // Whether the private folders of finished downloads go with the manager (true by default).
    void SetAutoRemoveTemporaryFiles(bool remove);
    bool AutoRemoveTemporaryFiles() const { return m_autoRemove; }

    // The largest body accepted, in bytes (kDefaultMaximumSize by default). Applies to downloads started
    // afterwards.
    void SetMaximumSize(qint64 bytes);
    qint64 MaximumSize() const { return m_maximumSize; }

    // How long a download may receive nothing before it fails with TimedOut, in milliseconds
    // (kDefaultTransferTimeoutMs by default; 0 or less: no limit). Applies to downloads started
    // afterwards.
    void SetTransferTimeout(int milliseconds);
    int TransferTimeout() const { return m_transferTimeoutMs; }

    // Whether a download of url is under way.
    bool IsDownloading(const QUrl& url) const;

    // The file name a download of url gets in its private folder.
    static QString FileNameForUrl(const QUrl& url);

    // Holds the transfers of every manager in the process: those asked for from now on wait. The
    // program holds them while its first window is built and shown, so that bringing up the network
    // layer does not delay it.
    static void HoldNetworkAccess();
    // Ends the hold: every waiting transfer starts from its manager's event loop. Without a hold,
    // nothing happens.
    static void ReleaseNetworkAccess();
    static bool IsNetworkAccessHeld();

signals:
    // The server has accepted the request: the URL, the path the file will have, the content type the
    // server declared (empty when none) and the expected size in bytes (-1 when the server gave none).
    void StartDownloading(const QUrl& url, const QString& path, const QString& contentType, long size);
    // The fraction received, from 0 to 1; only when the size is known, and always 1.0 on success.
    void Progress(double fraction, const QUrl& url);
    // The end of a download: the code (0 on success, see Code), the URL, and the path of the file on
    // success (empty otherwise).
    void DownloadComplete(int code, const QUrl& url, const QString& path);

private:
    struct Job;

    // The network layer, made on first use.
    QNetworkAccessManager& Network();
    // Sends the job's request; the job has its file.
    void StartTransfer(Job& job);
    // Sends the requests of the jobs that waited for the hold to end.
    void StartWaitingTransfers();
    void Fail(std::uint64_t id, int code);
    void OnMetaDataChanged(std::uint64_t id);
    void OnReadyRead(std::uint64_t id);
    void OnRedirected(std::uint64_t id, const QUrl& target);
    void OnFinished(std::uint64_t id);
    void OnTimeout(std::uint64_t id);
    // The job with the id, or null when it is gone.
    Job* FindJob(std::uint64_t id);
    // The job once its headers have been handled (which may end it), or null when it is gone.
    Job* FindJobAfterHeaders(std::uint64_t id);
    // Takes the job out, stops its transfer and removes what it left; returns it for the caller's
    // last look.
    std::unique_ptr<Job> Discard(std::uint64_t id);
    bool WriteAvailable(Job& job);
    void EmitStart(Job& job);
    // Ends the job: emits Progress(1.0) and DownloadComplete with the path, or DownloadComplete with
    // the code.
    void Finish(std::unique_ptr<Job> job, int code);

    QNetworkAccessManager* m_network = nullptr;
    std::map<std::uint64_t, std::unique_ptr<Job>> m_jobs;
    std::uint64_t m_nextId = 1;
    QStringList m_finishedFolders;  // private folders of successful downloads
    bool m_autoRemove = true;
    qint64 m_maximumSize = kDefaultMaximumSize;
    int m_transferTimeoutMs = kDefaultTransferTimeoutMs;
};

}  // namespace Util
}  // namespace Zelbor
