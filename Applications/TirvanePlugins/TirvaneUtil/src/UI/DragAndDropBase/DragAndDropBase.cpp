/*
 * Decides whether a drag is welcome and opens what is dropped: an image directly, a local file by
 * its path, or links by downloading them one at a time. Drop only queues the links; DownloadNext
 * works through them from the event loop, and a completion or a timeout leads to EndDownload,
 * which stops after an image that decodes or schedules the next link. When the queue runs out,
 * Report emits a single error. m_linksRunning spans the whole run, while m_failureCode and
 * m_failureName carry the failure to be reported from step to step.
 */
#include <TirvaneUtil/UI/DragAndDropBase/DragAndDropBase.h>

#include <TirvaneUtil/UI/DragAndDropBase/IDragAndDropUser.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <ImageReader/ImageReader.h>

#include <ImageQt/Format/FormatHelperQt.h>
#include <ImageQt/Images/ImageUtils.h>

#include <Net/Downloads/DownloadManager.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <AppFrame/Actions/InternetConnection.h>

#include <EditCore/Exceptions/DownloadExceptionTirvane.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Progress/PerformanceTimer.h>
#include <BaseRuntime/Util/SleepFor.h>

#include <boost/exception/all.hpp>
#include <boost/throw_exception.hpp>

#include <glog/logging.h>

#include <QApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Zelbor {
namespace Tirvane {

namespace {

const char* const DROP_MIME_LINK_TYPE = "text/plain";
// Twenty attempts have 19 pauses of 50 ms between them, so a file that never decodes costs about
// 950 ms of waiting on top of the decoding itself.
constexpr int DROP_DECODE_ATTEMPTS = 20;
constexpr unsigned DROP_DECODE_PAUSE_MS = 50;

std::mutex& DropInternetCheckMutex()
{
    // Built on first use, so it exists even for a caller that runs during static initialization.
    static std::mutex mutex;
    return mutex;
}

std::function<bool()>& DropInternetCheck()
{
    static std::function<bool()> check;
    return check;
}

bool DropInternetAvailable()
{
    std::function<bool()> check;
    {
        std::lock_guard<std::mutex> lock(DropInternetCheckMutex());
        // Copied under the lock and called outside it: a slow check does not hold the mutex, and a
        // check that calls SetInternetCheck does not deadlock.
        check = DropInternetCheck();
    }
    return check ? check() : App::IsInternetConnectionAvailable();
}

// The link of a "text/plain" drag: its bytes up to the first zero byte, parsed strictly.
QUrl DropLinkOf(const QMimeData* data)
{
    QByteArray bytes = data->data(QString::fromLatin1(DROP_MIME_LINK_TYPE));
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    if (bytes.isEmpty())
        return QUrl();
    // Strict mode leaves malformed text as an invalid URL instead of repairing it, and both
    // DragEnter and Drop rely on isValid to turn it down.
    return QUrl(QString::fromLatin1(bytes), QUrl::StrictMode);
}

}  // namespace

IDragAndDropUser::~IDragAndDropUser() = default;

DragAndDropBase::DragAndDropBase(IDragAndDropUser& user) : m_user(user)
{
    using namespace TirvaneInt;
    // SIGNAL and SLOT turn signatures into strings matched at run time, so renaming a signal, a
    // slot or an argument type gives no compile error here.
    Util::ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::UPDATE_CURSOR, this,
                                            SIGNAL(dragAndDropFinished()), false);
    Util::ObjectsConnector::registerEmitter(
        IObjectsConnectorID::THROW, this, SIGNAL(throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent&)),
        false);
    Util::ObjectsConnector::registerReceiver(IObjectsConnectorID::SET_FILE_DROP_ENABLED, this,
                                             SLOT(OnSetFileDropEnabled(bool)), false);
    Util::ObjectsConnector::registerReceiver(IObjectsConnectorID::ENABLE_OPEN_FILES, this,
                                             SLOT(OnSetOpenFilesEnabled(bool)), true);
}

DragAndDropBase::~DragAndDropBase() = default;

void DragAndDropBase::SetInternetCheck(std::function<bool()> check)
{
    // The check is shared by all instances. An empty function brings back the default connection
    // test.
    std::lock_guard<std::mutex> lock(DropInternetCheckMutex());
    DropInternetCheck() = std::move(check);
}

void DragAndDropBase::OnSetFileDropEnabled(bool state)
{
    m_fileDropEnabled = state;
}

void DragAndDropBase::OnSetOpenFilesEnabled(bool state)
{
    m_openFilesEnabled = state;
}

bool DragAndDropBase::IsDownloading() const
{
    // True from the drop that queues links until one of them opens or the last one has failed.
    return m_linksRunning;
}

bool DragAndDropBase::DragEnter(const QMimeData* data) const
{
    if (!data || !m_fileDropEnabled || !m_openFilesEnabled || QApplication::activeModalWidget())
        return false;
    // URLs and images are accepted without a look at their names or formats, so Drop may still
    // turn them down.
    if (data->hasUrls() || data->hasImage())
        return true;
    const QUrl url = DropLinkOf(data);
    // A plain-text link needs a scheme, a host and a file name of a supported format; one ending
    // in /a.png is judged by a.png.
    return url.isValid() && !url.isLocalFile() && !url.host(QUrl::FullyDecoded).isEmpty() &&
           !url.scheme().isEmpty() &&
           RudidUtil::FormatHelperQt::CanOpenFile(url.fileName(QUrl::FullyDecoded), false);
}

bool DragAndDropBase::Drop(const QMimeData* data)
{
    // Scheduled before the first return, so the signal follows every drop, even one with null
    // data. With this as the context, it is cancelled if the object is destroyed first.
    QTimer::singleShot(FINISHED_DELAY_MS, this, [this] { emit dragAndDropFinished(); });
    if (!data)
        return false;
    // Image data is tried first, so a drag carrying both pixels and a link needs no download.
    if (data->hasImage()) {
        m_user.OpenImage(QPixmap::fromImage(qvariant_cast<QImage>(data->imageData())));
        return true;
    }
    std::vector<Link> links;
    QString lastLocal;
    for (const QUrl& url : data->urls()) {
        if (!url.isValid())
            continue;
        if (url.isLocalFile()) {
            lastLocal = url.toLocalFile();
            // The first local file that can be opened ends the drop and discards the links
            // gathered so far. Of those that cannot, only the last is remembered for the report.
            if (RudidUtil::FormatHelperQt::CanOpenFile(lastLocal, true)) {
                m_user.OpenFile(lastLocal);
                return true;
            }
            continue;
        }
        links.push_back({url, url.toString().toStdString()});
    }
    const QUrl textLink = DropLinkOf(data);
    // Qt puts dragged URLs into the text too: a link already listed is fetched once.
    const bool listed =
        std::any_of(links.begin(), links.end(), [&](const Link& link) { return link.url == textLink; });
    if (textLink.isValid() && !textLink.isLocalFile() && !listed)
        links.push_back({textLink, textLink.toString().toStdString()});

    int code = 0;
    std::string name;
    if (!lastLocal.isEmpty()) {
        code = DovizIded::OpenFileError;
        name = QFileInfo(lastLocal).fileName().toStdString();
    }
    if (links.empty()) {
        if (code == 0)
            return true;
        Report(code, name);
        return false;
    }
    // A run uses one manager, one timer and one queue held in members, so a second run cannot
    // start beside it.
    if (m_linksRunning) {
        LOG(WARNING) << "A drop of links is ignored while another one is being downloaded";
        return false;
    }
    // The links are fetched after the drop has returned, outside the drag's own event handling; a
    // local file that could not be opened is what gets reported when no link opens either.
    m_links = std::move(links);
    // Set now and not in StartLinks, so that a drop arriving before the timer fires is already
    // refused.
    m_linksRunning = true;
    m_failureCode = code;
    m_failureName = name;
    QTimer::singleShot(0, this, [this] { StartLinks(); });
    return false;
}

void DragAndDropBase::StartLinks()
{
    DownloadNext();
}

void DragAndDropBase::DownloadNext()
{
    // Goes round again only for links skipped for want of a connection. Once a download has
    // started the method returns, and EndDownload brings it back for the next link.
    while (!m_links.empty()) {
        // A copy, because erasing the front element invalidates references to it.
        const Link link = m_links.front();
        m_links.erase(m_links.begin());
        LOG(INFO) << "Trying to download '" << link.url.toString().toStdString() << "'";
        if (!m_failureName.empty() && m_failureCode == DovizIded::OpenFileError) {
            // A local file that cannot be opened stays the reported failure.
        } else {
            m_failureName = link.name;
        }
        // Asked again for each link, so a connection that comes back midway is used. If it stays
        // away, the last link's name is reported with ConnectionLost, unless a local file failed
        // earlier.
        if (!DropInternetAvailable()) {
            if (m_failureCode != DovizIded::OpenFileError)
                m_failureCode = DovizIded::ConnectionLost;
            continue;
        }
        m_current = link.url;
        m_progressThreshold = 0.05;
        m_manager = new Util::DownloadManager(this);
        m_manager->SetMaximumSize(DOWNLOAD_SIZE_LIMIT);
        connect(m_manager, &Util::DownloadManager::DownloadComplete, this,
                &DragAndDropBase::OnDownloadComplete);
        connect(m_manager, &Util::DownloadManager::Progress, this, [this](double fraction, const QUrl&) {
            // Logs in steps of at least five percent: after an entry at 0.12 the next one comes at
            // 0.17 or later.
            if (fraction >= m_progressThreshold) {
                m_progressThreshold = fraction + 0.05;
                VLOG(30) << "Progress: " << static_cast<int>(fraction * 100 + 0.5) << "%";
            }
        });
        // Each download gets its own timer, discarded together with its manager in EndDownload.
        m_timeout = new QTimer(this);
        m_timeout->setSingleShot(true);
        connect(m_timeout, &QTimer::timeout, this, &DragAndDropBase::OnDownloadTimeout);
        m_manager->Download(link.url, QString());
        m_timeout->start(DOWNLOAD_TIMEOUT_MS);
        return;
    }
    // Reached only when no link has opened, since success ends the run in EndDownload. The flag is
    // cleared first, so a receiver of the error already finds the run finished.
    m_linksRunning = false;
    Report(m_failureCode, m_failureName);
}

void DragAndDropBase::OnDownloadTimeout()
{
    LOG(WARNING) << "Timeout expired";
    m_manager->Cancel(m_current);
    EndDownload(DovizIded::TimeoutExpired);
}

void DragAndDropBase::OnDownloadComplete(int code, const QUrl&, const QString& path)
{
    // A timer left running could expire during the decoding and fire afterwards, when EndDownload
    // has already set m_manager to null.
    m_timeout->stop();
    // Stays in force for a failed download, a missing file and a file that does not decode alike.
    int status = DovizIded::DownloadFileError;
    if (code == Util::DownloadManager::Success) {
        if (!QFileInfo::exists(path)) {
            LOG(WARNING) << "Downloaded file not found \"" << path.toStdString() << "\"";
        } else {
            const QPixmap pixmap = DecodeDownloaded(path);
            if (!pixmap.isNull()) {
                VLOG(30) << "Trying to open image";
                status = 0;
                // The run is closed before the image is handed over, so whatever OpenImage sets
                // off finds no download in progress.
                EndDownload(status);
                m_user.OpenImage(pixmap);
                return;
            }
            LOG(WARNING) << "Cannot open downloaded file \"" << path.toStdString() << "\"";
        }
    }
    EndDownload(status);
}

void DragAndDropBase::EndDownload(int status)
{
    // The manager may be inside its own signal: it goes later, its private folder with it.
    m_timeout->deleteLater();
    m_timeout = nullptr;
    m_manager->deleteLater();
    m_manager = nullptr;
    if (status == 0) {
        // One opened image is enough: the links still waiting are dropped without being fetched.
        m_links.clear();
        m_linksRunning = false;
        return;
    }
    // A local file's failure is kept; otherwise the latest status replaces the one before it.
    if (m_failureCode != DovizIded::OpenFileError)
        m_failureCode = status;
    // Goes through the event loop, so the next download starts after the current manager's signal
    // has returned.
    QTimer::singleShot(0, this, [this] { DownloadNext(); });
}

QPixmap DragAndDropBase::DecodeDownloaded(const QString& path) const
{
    for (int attempt = 0; attempt < DROP_DECODE_ATTEMPTS; ++attempt) {
        // Waits only before a repeat, so a file that decodes at once costs no delay. The wait
        // blocks the calling thread.
        if (attempt > 0)
            Core::SleepFor(DROP_DECODE_PAUSE_MS);
        VLOG(31) << "Trying to open image #" << attempt;
        // Whatever the reader throws counts as one failed attempt, so the caller sees a null
        // pixmap only after all attempts have failed.
        try {
            Core::PerformanceTimer timer;
            RudidUtil::ImageReader reader(timer, Proc::SettingsColorspaceConverter({}, true));
            SP<const Conf::IFormatCodecVideo> codec;
            const SP<Proc::IDataVideo> frame =
                reader.LoadFrame(nullptr, ioPath(path.toStdString()), codec, nullptr);
            if (!frame)
                continue;
            const QImage image = Util::ImageUtils::FrameToImage(frame);
            if (!image.isNull())
                return QPixmap::fromImage(image);
        } catch (...) {
        }
        VLOG(30) << "Trying to open image #" << attempt << " failed";
    }
    return QPixmap();
}

void DragAndDropBase::Report(int code, const std::string& name)
{
    // Thrown and caught on the spot, because current_exception needs an exception being handled.
    // The receiver can rethrow the pointer and get the type, code and description back.
    try {
        BOOST_THROW_EXCEPTION(
            AddStack(DovizIded::DownloadExceptionTirvane()
                     << DovizIded::TagDovizIdedErrorCode(static_cast<DovizIded::DovizIdedError>(code))
                     << TagDescription("Cannot open uri")));
    } catch (const DovizIded::DownloadExceptionTirvane&) {
        emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(
            boost::current_exception(), DovizIded::IStatisticsEventHandler::NAME_FILE_OPEN_ERROR,
            {{DovizIded::IStatisticsEventHandler::KEY_FILE_NAME, name}}));
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
