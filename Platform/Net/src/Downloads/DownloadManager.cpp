/*
 * Turns each Download call into a Job held in m_jobs under a numeric id, and moves that job
 * through preparation, transfer and end. The reply and timer callbacks carry the id, not a
 * pointer, so a late one finds no job and does nothing. Every end takes the job out of the map
 * through Discard before Finish emits, so receivers run when the job is no longer listed. A
 * process-wide hold, shared by all managers under one mutex, can park prepared jobs until it is
 * released.
 */
#include <Net/Downloads/DownloadManager.h>

#include <glog/logging.h>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Util {
namespace {

constexpr qint64 kChunkSize = 64 * 1024;
// What the network layer may hold for one reply before it stops reading from the socket.
constexpr qint64 kReadBufferSize = 1024 * 1024;
constexpr int kMaximumFileNameLength = 128;
const char kFolderPrefix[] = "glimmora-download-";

bool IsWebScheme(const QString& scheme)
{
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

bool IsHttps(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

bool IsFetchable(const QUrl& url)
{
    // A relative URL has no scheme of its own to check, and a web URL without a host names no
    // server. OnRedirected applies this same test to each redirect target.
    return url.isValid() && !url.isRelative() && IsWebScheme(url.scheme()) && !url.host().isEmpty();
}

std::string Text(const QUrl& url)
{
    // toDisplayString leaves out a password embedded in the URL, so log lines built from this text
    // do not carry it.
    return url.toDisplayString().toStdString();
}

// Whether this run has not yet told the failure of the address: a server that keeps failing is asked again
// every few minutes, and the log tells each address's failure once.
bool FirstFailureOf(const QUrl& url)
{
    static std::mutex mutex;
    static std::set<QString> told;
    std::lock_guard<std::mutex> lock(mutex);
    // insert reports through second whether the address was new, so lookup and marking are one
    // step under the lock. Managers living on different threads share the set.
    return told.insert(url.toString()).second;
}

const char* CodeName(int code)
{
    switch (code) {
        case DownloadManager::Success:
            return "success";
        case DownloadManager::UnsupportedUrl:
            return "not an http or https URL";
        case DownloadManager::NetworkError:
            return "network error";
        case DownloadManager::HttpError:
            return "server error";
        case DownloadManager::TooLarge:
            return "too large";
        case DownloadManager::TimedOut:
            return "timed out";
        case DownloadManager::UnsafeRedirect:
            return "unsafe redirect";
        case DownloadManager::FileError:
            return "cannot write the file";
        default:
            return "error";
    }
}

// The process-wide hold on transfers, and the managers with transfers waiting for its end.
struct NetworkHold
{
    // Guards both held and waiting. A manager in waiting must be alive, which is why the
    // destructor takes itself out under this lock.
    std::mutex mutex;
    bool held = false;
    std::set<DownloadManager*> waiting;
};

NetworkHold& TheNetworkHold()
{
    // A function-local static is built once, on first use, even when several threads arrive
    // together.
    static NetworkHold hold;
    return hold;
}

}  // namespace

struct DownloadManager::Job
{
    std::uint64_t id = 0;
    // Several jobs may share one URL, so m_jobs is keyed by id and Cancel may match more than one.
    QUrl url;         // as asked for; the key of Cancel and of the signals
    QUrl currentUrl;  // after the redirects followed so far
    QString path;     // where the file appears on success
    QString folder;   // the private folder, empty for an explicit target
    std::unique_ptr<QSaveFile> file;
    // The network manager is the reply's parent, not the job. QPointer turns null if the reply is
    // deleted first.
    QPointer<QNetworkReply> reply;
    std::unique_ptr<QTimer> timer;
    qint64 maximumSize = 0;
    int transferTimeoutMs = 0;
    qint64 expected = -1;  // the declared size, -1 when none
    // Counts each body byte read, including those of an error answer that are read but not
    // written.
    qint64 received = 0;
    double lastFraction = 0.0;
    bool headersHandled = false;  // a final (2xx) answer has been seen and announced
    // Stays false while the job waits for the hold, and marks it for StartWaitingTransfers.
    bool transferStarted = false;
};

DownloadManager::DownloadManager(QObject* parent) : QObject(parent) {}

DownloadManager::~DownloadManager()
{
    {
        NetworkHold& hold = TheNetworkHold();
        std::lock_guard<std::mutex> lock(hold.mutex);
        hold.waiting.erase(this);
    }
    // The ids are collected first because Discard erases from m_jobs, which would invalidate the
    // iterator of a loop over the map. This runs before the QObject base deletes its child network
    // manager, so the replies can still be aborted here.
    std::vector<std::uint64_t> ids;
    for (const auto& entry : m_jobs)
        ids.push_back(entry.first);
    for (std::uint64_t id : ids) {
        std::unique_ptr<Job> job = Discard(id);
        if (job)
            VLOG(30) << "Download of " << Text(job->url) << " stopped: the manager goes";
    }
    if (m_autoRemove) {
        for (const QString& folder : m_finishedFolders)
            QDir(folder).removeRecursively();
    }
}

void DownloadManager::HoldNetworkAccess()
{
    NetworkHold& hold = TheNetworkHold();
    std::lock_guard<std::mutex> lock(hold.mutex);
    hold.held = true;
}

void DownloadManager::ReleaseNetworkAccess()
{
    NetworkHold& hold = TheNetworkHold();
    std::lock_guard<std::mutex> lock(hold.mutex);
    // Clearing the flag and queueing the calls happen under one lock, so a concurrent Download
    // either sees the hold and is in the set below, or sees it ended and starts directly. The
    // queued call makes each manager start its transfers in its own thread.
    hold.held = false;
    // Under the lock: a manager leaves the set before it goes, so every one named here still exists.
    for (DownloadManager* manager : hold.waiting)
        QMetaObject::invokeMethod(manager, &DownloadManager::StartWaitingTransfers, Qt::QueuedConnection);
    hold.waiting.clear();
}

bool DownloadManager::IsNetworkAccessHeld()
{
    NetworkHold& hold = TheNetworkHold();
    std::lock_guard<std::mutex> lock(hold.mutex);
    return hold.held;
}

QNetworkAccessManager& DownloadManager::Network()
{
    // Making the child here, not in the constructor, delays the cost of the network layer to the
    // first transfer. The QObject parent owns it, so m_network is not deleted by hand.
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return *m_network;
}

void DownloadManager::SetAutoRemoveTemporaryFiles(bool remove)
{
    m_autoRemove = remove;
}

void DownloadManager::SetMaximumSize(qint64 bytes)
{
    // A negative limit becomes 0, which accepts only empty bodies.
    m_maximumSize = std::max<qint64>(0, bytes);
}

void DownloadManager::SetTransferTimeout(int milliseconds)
{
    m_transferTimeoutMs = milliseconds;
}

bool DownloadManager::IsDownloading(const QUrl& url) const
{
    // Jobs waiting for the hold, and refused jobs whose failure has not been reported yet, are in
    // the map too and count as under way.
    return std::any_of(m_jobs.begin(), m_jobs.end(),
                       [&url](const auto& entry) { return entry.second->url == url; });
}

QString DownloadManager::FileNameForUrl(const QUrl& url)
{
    const QString name = url.fileName(QUrl::FullyDecoded);
    // Letters and digits of any script pass as well; everything else becomes an underscore, so
    // "model:1.zip" is stored as "model_1.zip".
    static const QString kAllowed = QStringLiteral("._-+~()[],@ ");
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name)
        safe.append(c.isLetterOrNumber() || kAllowed.contains(c) ? c : QChar('_'));
    // No hidden files, no "." or "..", no trailing blanks.
    while (!safe.isEmpty() && (safe.front() == QChar('.') || safe.front() == QChar(' ')))
        safe.remove(0, 1);
    while (!safe.isEmpty() && safe.back() == QChar(' '))
        safe.chop(1);
    // Reached for a URL path that ends in a slash, or a name made up only of dots and blanks.
    if (safe.isEmpty())
        return QStringLiteral("download");
    if (safe.size() > kMaximumFileNameLength) {
        // Keep the end, where the suffixes are.
        const int tail = 32;
        // A name of 200 characters keeps its first 96 and its last 32, which gives exactly 128.
        safe = safe.left(kMaximumFileNameLength - tail) + safe.right(tail);
    }
    return safe;
}

void DownloadManager::Download(const QUrl& url, const QString& target)
{
    const std::uint64_t id = m_nextId++;
    auto job = std::make_unique<Job>();
    job->id = id;
    job->url = url;
    job->currentUrl = url;
    // The limits are copied into the job, so later calls to the setters leave this download alone.
    job->maximumSize = m_maximumSize;
    job->transferTimeoutMs = m_transferTimeoutMs;

    // A refusal is reported from the event loop, like every other outcome.
    auto refuse = [this, id](std::unique_ptr<Job> refused, int code) {
        // The refused job goes into the map so that Cancel can still find it before the timer
        // fires; Fail then finds nothing and stays silent. With this as the timer's context, the
        // call is dropped if the manager goes first.
        m_jobs.emplace(id, std::move(refused));
        QTimer::singleShot(0, this, [this, id, code] { Fail(id, code); });
    };

    if (!IsFetchable(url)) {
        LOG(WARNING) << "Download of " << Text(url) << " refused: only http and https URLs are fetched";
        refuse(std::move(job), UnsupportedUrl);
        return;
    }

    if (target.isEmpty()) {
        QTemporaryDir folder(QDir::tempPath() + QLatin1Char('/') + QLatin1String(kFolderPrefix) +
                             QLatin1String("XXXXXX"));
        if (!folder.isValid()) {
            LOG(WARNING) << "Download of " << Text(url) << ": cannot create a private folder under "
                         << QDir::tempPath().toStdString() << ": " << folder.errorString().toStdString();
            refuse(std::move(job), FileError);
            return;
        }
        // The QTemporaryDir object ends with this block and would delete the folder with it. From
        // here on Discard, or the destructor for finished downloads, removes the folder.
        folder.setAutoRemove(false);
        job->folder = folder.path();
        job->path = job->folder + QLatin1Char('/') + FileNameForUrl(url);
    } else {
        const QFileInfo info(target);
        // With a URL ending in "a.zip", a target "out" that is an existing folder gives
        // "out/a.zip"; if no such folder exists, the file itself is named "out".
        job->path = info.isDir() ? info.absoluteFilePath() + QLatin1Char('/') + FileNameForUrl(url)
                                 : info.absoluteFilePath();
        const QString parent = QFileInfo(job->path).absolutePath();
        if (!QDir().mkpath(parent)) {
            LOG(WARNING) << "Download of " << Text(url) << ": cannot create " << parent.toStdString();
            refuse(std::move(job), FileError);
            return;
        }
    }

    // QSaveFile collects the bytes in a temporary file and puts it at the path only on commit, so
    // an existing file there survives a failed download.
    job->file = std::make_unique<QSaveFile>(job->path);
    if (!job->file->open(QIODevice::WriteOnly)) {
        LOG(WARNING) << "Download of " << Text(url) << ": cannot write " << job->path.toStdString() << ": "
                     << job->file->errorString().toStdString();
        refuse(std::move(job), FileError);
        return;
    }

    // Moving the unique_ptr into the map does not move the Job it points to, so this reference
    // stays valid.
    Job& prepared = *job;
    m_jobs.emplace(id, std::move(job));
    {
        // Testing the hold and joining the waiting set are one step under the lock. Were they
        // apart, a release in between would miss this manager and the job would wait on. The lock
        // is given up before StartTransfer.
        NetworkHold& hold = TheNetworkHold();
        std::lock_guard<std::mutex> lock(hold.mutex);
        if (hold.held) {
            hold.waiting.insert(this);
            VLOG(30) << "Download of " << Text(url) << " to " << prepared.path.toStdString()
                     << " waits for network access";
            return;
        }
    }
    StartTransfer(prepared);
}

void DownloadManager::StartWaitingTransfers()
{
    // The transferStarted test prevents a second request for a job begun directly, such as one
    // asked for after the release but before this queued call ran.
    std::vector<std::uint64_t> ids;
    for (const auto& entry : m_jobs) {
        if (!entry.second->transferStarted && entry.second->file)
            ids.push_back(entry.first);
    }
    for (std::uint64_t id : ids) {
        if (Job* job = FindJob(id))
            StartTransfer(*job);
    }
}

void DownloadManager::StartTransfer(Job& job)
{
    const std::uint64_t id = job.id;
    job.transferStarted = true;
    QNetworkRequest request(job.url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaximumRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The body as stored: its size is the declared one and nothing is inflated behind the limit's back.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Glimmora"));

    QNetworkReply* reply = Network().get(request);
    // When this much is unread the reply stops taking data from the socket, so a slow disk slows
    // the transfer instead of filling memory.
    reply->setReadBufferSize(kReadBufferSize);
    job.reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, id] { OnMetaDataChanged(id); });
    connect(reply, &QNetworkReply::readyRead, this, [this, id] { OnReadyRead(id); });
    connect(reply, &QNetworkReply::redirected, this, [this, id](const QUrl& to) { OnRedirected(id, to); });
    connect(reply, &QNetworkReply::finished, this, [this, id] { OnFinished(id); });

    if (job.transferTimeoutMs > 0) {
        job.timer = std::make_unique<QTimer>();
        // The signal handlers restart this timer on headers, data and redirects, so it measures
        // silence and not total time. With 60000 ms, a transfer that receives something every 50
        // seconds does not time out, however long it takes.
        job.timer->setSingleShot(true);
        job.timer->setInterval(job.transferTimeoutMs);
        connect(job.timer.get(), &QTimer::timeout, this, [this, id] { OnTimeout(id); });
        job.timer->start();
    }

    VLOG(30) << "Downloading " << Text(job.url) << " to " << job.path.toStdString();
}

void DownloadManager::Cancel(const QUrl& url)
{
    // Collected first, since Discard erases from the map being walked. The job it returns is
    // dropped at once, without Finish, which keeps a cancelled download silent.
    std::vector<std::uint64_t> ids;
    for (const auto& entry : m_jobs) {
        if (entry.second->url == url)
            ids.push_back(entry.first);
    }
    for (std::uint64_t id : ids) {
        Discard(id);
        VLOG(30) << "Download of " << Text(url) << " cancelled";
    }
}

std::unique_ptr<DownloadManager::Job> DownloadManager::Discard(std::uint64_t id)
{
    auto it = m_jobs.find(id);
    if (it == m_jobs.end())
        return nullptr;
    std::unique_ptr<Job> job = std::move(it->second);
    // Erased before anything is stopped, so a handler that still runs for this id finds no job.
    m_jobs.erase(it);
    if (job->timer)
        job->timer->stop();
    if (job->reply) {
        // abort can emit finished at once, so the signals are cut first. Deletion is deferred
        // because this may be running inside one of the reply's own signals.
        disconnect(job->reply, nullptr, this, nullptr);
        job->reply->abort();
        job->reply->deleteLater();
    }
    job->reply = nullptr;
    // Whatever has not been committed goes: the partial file, then the private folder.
    if (job->file) {
        job->file->cancelWriting();
        job->file.reset();
    }
    // The path tells the outcomes apart: a committed file exists there and keeps its folder, while
    // an unfinished download has nothing at the path and its folder goes.
    if (!job->folder.isEmpty() && !QFileInfo::exists(job->path))
        QDir(job->folder).removeRecursively();
    return job;
}

void DownloadManager::Fail(std::uint64_t id, int code)
{
    // Null means the job has already ended or was cancelled, so a second failure for the same id
    // emits nothing.
    std::unique_ptr<Job> job = Discard(id);
    if (job)
        Finish(std::move(job), code);
}

void DownloadManager::OnTimeout(std::uint64_t id)
{
    Fail(id, TimedOut);
}

DownloadManager::Job* DownloadManager::FindJob(std::uint64_t id)
{
    const auto it = m_jobs.find(id);
    return it == m_jobs.end() ? nullptr : it->second.get();
}

// Body data or the end may be handled before the headers were. Going through here makes
// StartDownloading precede Progress, and sets headersHandled before WriteAvailable decides whether
// bytes belong in the file.
DownloadManager::Job* DownloadManager::FindJobAfterHeaders(std::uint64_t id)
{
    Job* job = FindJob(id);
    if (job && !job->headersHandled) {
        // Handling the headers may end the job, or the manager with it.
        QPointer<DownloadManager> self(this);
        OnMetaDataChanged(id);
        if (!self)
            return nullptr;
        job = FindJob(id);
    }
    return job;
}

// May run several times for one job, from the signal and from FindJobAfterHeaders; headersHandled
// lets it announce the download once.
void DownloadManager::OnMetaDataChanged(std::uint64_t id)
{
    Job* found = FindJob(id);
    if (!found)
        return;
    Job& job = *found;
    if (job.timer)
        job.timer->start();
    if (job.headersHandled || !job.reply)
        return;

    // The attribute is invalid until a status line has arrived; a later call looks again.
    const QVariant statusAttribute = job.reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid())
        return;
    const int status = statusAttribute.toInt();
    // An error answer ends by itself: its body is not kept, and the end fails the job. Aborting the reply
    // here would make it report a second error (Qt warns of it).
    if (status >= 400)
        return;
    if (status < 200 || status >= 300)
        return;  // a redirect being followed, or an answer that the end reports

    const QVariant length = job.reply->header(QNetworkRequest::ContentLengthHeader);
    bool known = false;
    const qint64 declared = length.isValid() ? length.toLongLong(&known) : -1;
    // A missing, unreadable or negative length counts as unknown, which turns off the early size
    // check, the progress fractions and the final length check.
    job.expected = known && declared >= 0 ? declared : -1;
    if (job.expected > job.maximumSize) {
        LOG(WARNING) << "Download of " << Text(job.url) << " refused: " << job.expected
                     << " bytes declared, more than the limit of " << job.maximumSize;
        Fail(id, TooLarge);
        return;
    }
    // Set before the emit, so that a call arriving while a receiver runs does not announce the job
    // again. Nothing touches the job after EmitStart, since a receiver may have cancelled it.
    job.headersHandled = true;
    EmitStart(job);
}

void DownloadManager::EmitStart(Job& job)
{
    const QString contentType =
        job.reply ? job.reply->header(QNetworkRequest::ContentTypeHeader).toString() : QString();
    emit StartDownloading(job.url, job.path, contentType, static_cast<long>(job.expected));
}

// Returns false when it has ended the job through Fail. The reference is then dangling and the
// manager may be gone too, so callers must return at once.
bool DownloadManager::WriteAvailable(Job& job)
{
    // The body of an error answer is read as well, though not written: left unread, it could fill
    // the reply's buffer and keep the transfer from finishing.
    while (job.reply && job.reply->bytesAvailable() > 0) {
        const QByteArray chunk = job.reply->read(kChunkSize);
        if (chunk.isEmpty())
            break;
        job.received += chunk.size();
        // Checked before the write, so no byte beyond the limit reaches the file. A body of
        // exactly the limit passes.
        if (job.received > job.maximumSize) {
            LOG(WARNING) << "Download of " << Text(job.url) << " stopped: more than the limit of "
                         << job.maximumSize << " bytes";
            Fail(job.id, TooLarge);
            return false;
        }
        // Only the body of a final answer goes into the file.
        if (job.headersHandled && job.file->write(chunk) != chunk.size()) {
            LOG(WARNING) << "Download of " << Text(job.url) << ": cannot write " << job.path.toStdString()
                         << ": " << job.file->errorString().toStdString();
            Fail(job.id, FileError);
            return false;
        }
    }
    return true;
}

void DownloadManager::OnReadyRead(std::uint64_t id)
{
    Job* found = FindJobAfterHeaders(id);
    if (!found)
        return;
    Job& job = *found;
    if (job.timer)
        job.timer->start();
    if (!WriteAvailable(job))
        return;  // the job is gone
    // An unknown size is -1 and an empty body 0; neither gives a usable fraction, so such
    // downloads report just the 1.0 that Finish adds.
    if (!job.headersHandled || job.expected <= 0)
        return;
    const double fraction =
        std::min(1.0, static_cast<double>(job.received) / static_cast<double>(job.expected));
    // With 1048576 bytes expected, 524288 received gives 0.5. A call that brought no new bytes
    // gives the same fraction and is not reported.
    if (fraction > job.lastFraction) {
        job.lastFraction = fraction;
        // Copied because a receiver may cancel the download, which destroys the job while the
        // signal is still being delivered.
        const QUrl url = job.url;
        emit Progress(fraction, url);
    }
}

void DownloadManager::OnRedirected(std::uint64_t id, const QUrl& to)
{
    Job* found = FindJob(id);
    if (!found)
        return;
    Job& job = *found;
    if (job.timer)
        job.timer->start();
    // A relative target is resolved against the latest hop: from "/x/y", "../z" gives "/z".
    // Comparing with that hop also refuses a chain from http to https and back to http, which the
    // first URL alone would not reveal.
    const QUrl resolved = job.currentUrl.resolved(to);
    if (!IsFetchable(resolved) || (IsHttps(job.currentUrl) && !IsHttps(resolved))) {
        LOG(WARNING) << "Download of " << Text(job.url) << " stopped: unsafe redirect from "
                     << Text(job.currentUrl) << " to " << Text(resolved);
        Fail(id, UnsafeRedirect);
        return;
    }
    job.currentUrl = resolved;
}

void DownloadManager::OnFinished(std::uint64_t id)
{
    Job* found = FindJobAfterHeaders(id);
    if (!found)
        return;
    Job& job = *found;
    // Comes after the header handling, which may have restarted the timer.
    if (job.timer)
        job.timer->stop();
    // Fetches what arrived since the last readyRead; without it the tail of the body would be
    // missing and the length check below would fail.
    if (!WriteAvailable(job))
        return;  // the job is gone

    QNetworkReply* reply = job.reply;
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    int code = Success;
    // The reply's error is judged before the status, since an error such as a refused redirect
    // says more than the status that came with it.
    switch (reply->error()) {
        case QNetworkReply::NoError:
            if (status < 200 || status >= 300)
                code = HttpError;
            else if (job.expected >= 0 && job.received != job.expected)
                code = NetworkError;  // a body shorter than declared
            break;
        case QNetworkReply::InsecureRedirectError:
        case QNetworkReply::TooManyRedirectsError:
        case QNetworkReply::ProtocolUnknownError:  // the URL was http or https: a redirect went elsewhere
            code = UnsafeRedirect;
            break;
        default:
            // A 404 gives HttpError; a connection lost after a 200, or before any status (0 here),
            // gives NetworkError.
            code = status >= 400 ? HttpError : NetworkError;
            break;
    }
    if (code != Success) {
        if (FirstFailureOf(job.url))
            LOG(WARNING) << "Download of " << Text(job.url) << " failed (" << CodeName(code)
                         << "): " << reply->errorString().toStdString();
        else
            VLOG(30) << "Download of " << Text(job.url) << " failed again (" << CodeName(code) << ")";
        Fail(id, code);
        return;
    }
    // Must come before Discard, which cancels an uncommitted file and then, finding nothing at the
    // path, removes the private folder.
    if (!job.file->commit()) {
        LOG(WARNING) << "Download of " << Text(job.url) << ": cannot write " << job.path.toStdString() << ": "
                     << job.file->errorString().toStdString();
        Fail(id, FileError);
        return;
    }
    std::unique_ptr<Job> done = Discard(id);
    if (!done->folder.isEmpty())
        m_finishedFolders.append(done->folder);
    VLOG(30) << "Downloaded " << Text(done->url) << " to " << done->path.toStdString() << " ("
             << done->received << " bytes)";
    Finish(std::move(done), Success);
}

void DownloadManager::Finish(std::unique_ptr<Job> job, int code)
{
    // Copied out because the job is destroyed before the signals are emitted.
    const QUrl url = job->url;
    const QString path = code == Success ? job->path : QString();
    // If the last Progress already said 1.0 it is not repeated, which keeps the fractions strictly
    // rising.
    const bool fullProgress = code == Success && job->lastFraction < 1.0;
    job.reset();

    // A Progress receiver may delete the manager; the guard prevents the second emit from using a
    // destroyed object.
    QPointer<DownloadManager> self(this);
    if (fullProgress) {
        emit Progress(1.0, url);
        if (!self)
            return;
    }
    emit DownloadComplete(code, url, path);
}

}  // namespace Util
}  // namespace Zelbor
