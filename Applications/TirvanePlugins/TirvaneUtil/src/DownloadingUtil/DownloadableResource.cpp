/*
 * Brings one resource file to its local path and reports each step to a handler and a status
 * callback. Init works out the local path and the address; StartDownload first tries a copy beside
 * the application, then Proceed either has the local file validated or downloads a new one. A
 * finished download is installed on a thread of its own, and its result comes back to the
 * interface thread. The downloading and installing flags keep a second transfer from starting
 * meanwhile, and status changes after Init go through SetStatusImpl.
 */
#include <TirvaneUtil/DownloadingUtil/DownloadableResource.h>

#include "DownloadingUtil/ResourceChecks.h"
#include "DownloadingUtil/ResourceInstaller.h"

#include <TirvaneUtil/DownloadingUtil/ResourceSizeLimits.h>
#include <TirvaneUtil/DownloadingUtil/ResourceValidatorManager.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Links/ILinksManager.h>
#include <Net/Downloads/DownloadManager.h>
#include <PathHelper/ResourcePaths.h>
#include <PathHelper/URLKeys.h>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace {

// A static, because GetFilePath returns a reference even when there is no path to give.
const QString& EmptyPath()
{
    static const QString empty;
    return empty;
}

// Empty when the running application is of another class or has no links manager; Init then leaves
// the address empty and a download ends in Error.
QString MediaUrlTemplate()
{
    auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
    if (!application)
        return QString();
    const auto links = application->GetLinksManager();
    return links ? links->GetUrl(URLKeys::DOWNLOAD_MEDIA_CONTENT_URL) : QString();
}

// Installs on a thread of its own; done runs on the interface thread afterwards, unless the context is
// gone by then.
void RunInstall(QObject* context, const ResourceInstaller::Job& job, std::function<void(bool)> done)
{
    // Shared by the worker and the callback, since this function returns before either has run.
    // The worker writes it before finished is emitted, and the callback reads it after that.
    auto installed = std::make_shared<bool>(false);
    QThread* thread = QThread::create([job, installed] { *installed = ResourceInstaller::Install(job); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // With the context as receiver, the queued call is dropped if the context is destroyed first.
    // The install itself still runs to its end.
    QObject::connect(
        thread, &QThread::finished, context, [installed, done = std::move(done)] { done(*installed); },
        Qt::QueuedConnection);
    thread->start(QThread::InheritPriority);
}

// The resources (with their addresses) whose failure has been logged in this run; interface thread only.
std::set<std::string>& FailuresLogged()
{
    static std::set<std::string> logged;
    return logged;
}

}  // namespace

class DownloadableResource::Impl
{
public:
    std::string name;
    QString folder;
    QUrl url;
    QString localPath;
    std::unique_ptr<Util::DownloadManager> manager;
    // True from just before Download until its completion arrives; manager signals that come
    // outside that time are ignored.
    bool downloading = false;
    bool installing = false;
    DownloadInfo status;
    // Starts as a function that does nothing, because SetStatusImpl calls it without a check,
    // unlike statusCallback.
    DownloadHandler handler = [](bool, const IDownloadableResourceInfo&) {};
    bool validationPending = false;
    StatusCallback statusCallback;
    bool safe = false;  // Init accepted the name, extension and folder
    // Context of the calls that come back from other threads; they are dropped once it is gone.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
};

DownloadableResource::DownloadableResource() : m_impl(std::make_unique<Impl>()) {}

DownloadableResource::~DownloadableResource()
{
    // The validator was given this pointer, so a request still pending has to be withdrawn before
    // the object goes.
    if (m_impl->validationPending)
        UnRegisterValidateResource(this, m_impl->localPath);
    if (m_impl->manager) {
        // The resource may go from inside one of the manager's signals: the manager is told nothing more
        // and goes later.
        m_impl->manager->disconnect();
        // Ownership is released first, otherwise the unique_ptr would delete the manager as well.
        m_impl->manager.release()->deleteLater();
    }
    m_impl->context.reset();
}

void DownloadableResource::Init(const DownloadableItem& item)
{
    Init(item.name, item.extension, item.folder);
}

// Can be called again for another resource: the address and path are cleared first, so a refused
// name leaves nothing of the earlier one behind. Until a call has succeeded, StartDownload only
// reports Error.
void DownloadableResource::Init(const QString& name, const QString& extension, const QString& folder)
{
    m_impl->name = name.toStdString();
    m_impl->folder = folder;
    m_impl->url = QUrl();
    m_impl->localPath.clear();
    // These parts go into a file path and an address. The extension is checked for slashes only,
    // as it may hold a dot, as in "json.zip".
    m_impl->safe = ResourceChecks::IsPlainName(name) && ResourceChecks::IsPlainName(folder) &&
                   !extension.contains(QLatin1Char('/')) && !extension.contains(QLatin1Char('\\'));
    if (!m_impl->safe) {
        LOG(WARNING) << "Resource \"" << folder.toStdString() << "/" << name.toStdString() << "."
                     << extension.toStdString() << "\" is not a plain name and is not downloaded";
        // Written directly, so neither the handler nor the callback hears of it until
        // StartDownload reports the error.
        m_impl->status = DownloadInfo{DownloadInfo::Error, 0};
        return;
    }
    try {
        const QString folderPath =
            QString::fromStdString(RudidUtil::GetDownloadableResourcesPath(folder.toStdString()));
        // The local path loses a final ".zip" while the address keeps it: name "a" with extension
        // "json.zip" is stored as a.json.
        m_impl->localPath = QDir::fromNativeSeparators(
            FixCompressedFilePath(folderPath + QLatin1Char('/') + name + QLatin1Char('.') + extension));
    } catch (const std::exception& error) {
        LOG(WARNING) << "Resource \"" << m_impl->name << "\": " << error.what();
        m_impl->safe = false;
        m_impl->status = DownloadInfo{DownloadInfo::Error, 0};
        return;
    }
    const QString address = MediaUrlTemplate();
    // One arg call fills the three places, so a "%2" inside a name is not taken for a place of its
    // own.
    if (!address.isEmpty())
        m_impl->url = QUrl(address.arg(folder, name, extension), QUrl::TolerantMode);
}

// With force, the file already at the local path is not validated but replaced by a download. A
// call made while a download or an install is running is ignored.
void DownloadableResource::StartDownload(bool force)
{
    if (!m_impl->safe) {
        SetStatusImpl(DownloadInfo{DownloadInfo::Error, 0});
        return;
    }
    if (m_impl->downloading || m_impl->installing)
        return;

    const QString besideApplication =
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + QFileInfo(m_impl->localPath).fileName();
    if (QFileInfo(besideApplication).isFile()) {
        // The copy shipped with the application is installed where the effects look for it, once it
        // passes the folder's CRC.
        ResourceInstaller::Job job;
        job.source = besideApplication;
        job.target = m_impl->localPath;
        job.limit = ResourceSizeLimits::Get(m_impl->folder);
        job.expectedCrc = ResourceChecks::GetResourceHash(m_impl->localPath);
        m_impl->installing = true;
        RunInstall(m_impl->context.get(), job, [this, force, besideApplication](bool installed) {
            // Cleared before Proceed, because StartDownloadImpl returns at once while the flag is
            // set.
            m_impl->installing = false;
            if (installed) {
                // A resource that already counts as Done is not reported again, so its handler
                // does not run twice for one file.
                if (m_impl->status.status != DownloadInfo::Done)
                    SetStatusImpl(DownloadInfo{DownloadInfo::Done, 100});
                return;
            }
            LOG(WARNING) << "\"" << besideApplication.toStdString() << "\" cannot be used, passed over";
            Proceed(force);
        });
        return;
    }
    Proceed(force);
}

void DownloadableResource::Proceed(bool force)
{
    if (force) {
        StartDownloadImpl();
        return;
    }
    // Set before the request, so that an answer given during the call, which clears the flag in
    // Response, is not overwritten.
    m_impl->validationPending = true;
    ValidateResource(this, m_impl->localPath);
}

// From here until Done GetFilePath gives an empty path, even though the earlier file is still on
// disk. The flags are checked again because a validation answer may arrive after another start.
void DownloadableResource::StartDownloadImpl()
{
    if (m_impl->downloading || m_impl->installing)
        return;
    // The local copy stays until a replacement has been downloaded and checked: the installer puts the
    // new file in its place only then, so a failed or impossible download loses nothing.
    SetStatusImpl(DownloadInfo{DownloadInfo::NotDownloaded, 0});

    if (!m_impl->url.isValid() || m_impl->url.isEmpty()) {
        LOG(WARNING) << m_impl->name << ": the edition gives no address DOWNLOAD_MEDIA_CONTENT_URL";
        SetStatusImpl(DownloadInfo{DownloadInfo::Error, 0});
        return;
    }

    // Made once and kept for later attempts; connecting again on each start would handle every
    // signal twice.
    if (!m_impl->manager) {
        m_impl->manager = std::make_unique<Util::DownloadManager>();
        Util::DownloadManager* manager = m_impl->manager.get();
        // The downloaded file has to last until the install thread has read it, so the manager
        // must not remove it; the job's removeSourceFolder asks for the cleanup instead.
        manager->SetAutoRemoveTemporaryFiles(false);
        QObject::connect(
            manager, &Util::DownloadManager::DownloadComplete, manager,
            [this](int code, const QUrl&, const QString& path) { OnDownloadComplete(code, path); },
            Qt::DirectConnection);
        QObject::connect(
            manager, &Util::DownloadManager::StartDownloading, manager,
            [this](const QUrl&, const QString&, const QString&, long) {
                if (m_impl->downloading)
                    SetStatusImpl(DownloadInfo{DownloadInfo::Downloading, 0});
            },
            Qt::DirectConnection);
        QObject::connect(
            manager, &Util::DownloadManager::Progress, manager,
            [this](double fraction, const QUrl&) { OnProgress(fraction); }, Qt::DirectConnection);
    }
    // Set on each start, since Init may have changed the folder and with it the limit.
    m_impl->manager->SetMaximumSize(ResourceSizeLimits::Get(m_impl->folder));
    // Set before Download: the connections are direct, and a signal emitted inside the call would
    // be ignored without the flag.
    m_impl->downloading = true;
    VLOG(30) << m_impl->name << " downloading \"" << m_impl->url.toString().toStdString() << "\" started";
    m_impl->manager->Download(m_impl->url, QString());
}

void DownloadableResource::OnProgress(double fraction)
{
    if (!m_impl->downloading)
        return;
    // Cut to whole percents: 0.427 gives 42, and a following 0.429 gives 42 again and is not
    // reported.
    const DownloadInfo info{DownloadInfo::Downloading, static_cast<int>(fraction * 100.0)};
    if (m_impl->status != info)
        SetStatusImpl(info);
}

void DownloadableResource::OnDownloadComplete(int code, const QString& path)
{
    if (!m_impl->downloading || m_impl->installing)
        return;
    m_impl->downloading = false;
    if (code != Util::DownloadManager::Success) {
        SetStatusImpl(DownloadInfo{DownloadInfo::Error, 0});
        return;
    }
    ResourceInstaller::Job job;
    job.source = path;
    job.target = m_impl->localPath;
    job.unzip = FileIsCompressed(path);
    job.limit = ResourceSizeLimits::Get(m_impl->folder);
    job.expectedCrc = ResourceChecks::GetResourceHash(m_impl->localPath);
    job.removeSourceFolder = true;
    m_impl->installing = true;
    // A failed install reports Error at 100 percent, a failed transfer Error at 0.
    RunInstall(m_impl->context.get(), job, [this](bool installed) {
        m_impl->installing = false;
        SetStatusImpl(installed ? DownloadInfo{DownloadInfo::Done, 100}
                                : DownloadInfo{DownloadInfo::Error, 100});
    });
    // The install result is queued, so this status comes before Done or Error even if the install
    // ends at once.
    SetStatusImpl(DownloadInfo{DownloadInfo::Downloading, 100});
}

// Looks only at whether the file exists, not at its content. Done with the file gone becomes
// NotDownloaded, another status with the file present becomes Done, and when both agree nobody is
// told.
void DownloadableResource::UpdateStatus()
{
    const bool exists = !m_impl->localPath.isEmpty() && QFileInfo::exists(m_impl->localPath);
    if (m_impl->status.status == DownloadInfo::Done && !exists)
        SetStatusImpl(DownloadInfo{DownloadInfo::NotDownloaded, 0});
    else if (m_impl->status.status != DownloadInfo::Done && exists)
        SetStatusImpl(DownloadInfo{DownloadInfo::Done, 100});
}

// The handler must be callable: SetStatusImpl calls it unchecked, and calling an empty
// std::function throws.
void DownloadableResource::SetDownloadHandler(DownloadHandler handler)
{
    std::swap(m_impl->handler, handler);
}

void DownloadableResource::SetStatusCallback(StatusCallback callback)
{
    std::swap(m_impl->statusCallback, callback);
}

const std::string& DownloadableResource::GetName() const
{
    return m_impl->name;
}

// The path is given out only in the Done state, so callers do not pick up a file that is still to
// be validated or replaced.
const QString& DownloadableResource::GetFilePath() const
{
    return m_impl->status.status == DownloadInfo::Done ? m_impl->localPath : EmptyPath();
}

QString DownloadableResource::GetFolderPath() const
{
    const QString& path = GetFilePath();
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

const DownloadInfo& DownloadableResource::GetStatus() const
{
    return m_impl->status;
}

QUrl DownloadableResource::GetUrl() const
{
    return m_impl->url;
}

// The answer to the request made in Proceed. The registration is dropped before the status changes
// or a download starts, so that neither finds it still pending.
void DownloadableResource::Response(bool valid)
{
    UnRegisterValidateResource(this, m_impl->localPath);
    m_impl->validationPending = false;
    if (valid)
        SetStatusImpl(DownloadInfo{DownloadInfo::Done, 100});
    else
        StartDownloadImpl();
}

// Goes by the last suffix and by case: "a.json.zip" counts as compressed, "a.ZIP" does not.
bool DownloadableResource::FileIsCompressed(const QString& path)
{
    return QFileInfo(path).suffix() == QLatin1String("zip");
}

QString DownloadableResource::FixCompressedFilePath(const QString& path)
{
    if (!FileIsCompressed(path))
        return path;
    const QFileInfo info(path);
    // completeBaseName cuts at the last dot only, so "a.json.zip" gives "a.json". The separator is
    // the platform's own, which Init turns into a slash.
    return info.absolutePath() + QDir::separator() + info.completeBaseName();
}

// The status is stored before the handler runs, because handlers ask GetFilePath, which is empty
// unless the status is Done. The handler hears only of Error and Done, and before the status
// callback, which hears of every change.
void DownloadableResource::SetStatusImpl(const DownloadInfo& info)
{
    m_impl->status = info;
    if (info.percent > 0 && info.percent % 10 == 0)
        VLOG(30) << m_impl->name << " downloading: " << info.percent << "%";
    if (info.status == DownloadInfo::Error) {
        m_impl->handler(false, *this);
        // Once per resource and address in a run: the monitor's retries fail alike every few minutes.
        const std::string key =
            m_impl->folder.toStdString() + "/" + m_impl->name + " " + m_impl->url.toString().toStdString();
        // insert tells whether the key is new, so only the first failure is logged as an error and
        // repeats go to the verbose log. Init with another address makes a new key.
        if (FailuresLogged().insert(key).second)
            LOG(ERROR) << m_impl->name << " downloading error";
        else
            VLOG(30) << m_impl->name << " downloading error again";
    } else if (info.status == DownloadInfo::Done) {
        m_impl->handler(true, *this);
        VLOG(30) << m_impl->name << " downloading done";
    }
    SetStatus(info);
    if (m_impl->statusCallback)
        m_impl->statusCallback(info);
}

// Accepts ASCII letters, digits, "_" and "-": "face_v2" passes, "face.v2" does not. The empty name
// needs its own check, as the loop would let it through.
bool DownloadableResource::IsSimpleName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        const bool simple = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                            u == '_' || u == '-';
        if (!simple)
            return false;
    }
    return true;
}

}  // namespace Tirvane
}  // namespace Zelbor
