/*
 * Hands out opened documents by path and loads the neighbours of the open file in a background
 * thread. GetCore looks in the cache under a per-file mutex, creates a document when none there
 * will do, and makes the result current before anything can run the event loop. Changes of the
 * file list or index build a queue, raise its generation and wake UpdateThread, which trims the
 * cache to that queue and then preloads the files ahead. The two threads share the cache, the
 * per-file mutexes and the queue, so the thread is joined before these are destroyed.
 */
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProviderCache.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProviderMutexProvider.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Statistics/ParamListString.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/ICustomizationManager.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <ImageQt/ImageTools/ImageUtils.h>
#include <ImageQt/Images/ImageUtils.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/AlertBox.h>

#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Formats/IFormatFile.h>
#include <MediaCore/Metadata/IImageMetadata.h>

#include <FormatInfo/Format/FormatHelper.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Exceptions/MemoryException.h>
#include <BaseRuntime/Files/TempFiles.h>
#include <BaseRuntime/Property/Property.h>

#include <glog/logging.h>
#include <boost/throw_exception.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMainWindow>
#include <QScreen>
#include <QSize>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace {

// One file behind, the current one and two ahead make a queue of up to four paths. The first two
// places are always the file behind and the current file, which is why PreloadQueue starts at
// index 2.
constexpr int AHEAD_COUNT = 2;
constexpr int BEHIND_COUNT = 1;
constexpr std::uint32_t SIZE_STEP = 500;

std::string GetTemporaryName()
{
    // Only the stem is kept, so the name has neither folder nor extension and can name a session
    // folder. It is also handed to each new document as its name generator.
    return Core::GenerateTempFileName().stem().utf8string();
}

// 0 stays 0, 1 to 500 give 500, 501 gives 1000.
std::uint32_t RoundUpToStep(std::uint32_t value)
{
    // 1920 becomes 2419, which holds 4 whole steps, so the result is 2000; an exact 1000 becomes
    // 1499 and stays at 1000.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(value) + SIZE_STEP - 1) / SIZE_STEP *
                                      SIZE_STEP);
}

// The frame size the input format gives, else the size of the image as opened.
void InputSize(const DovizIded::IDovizIded& document, std::uint32_t& width, std::uint32_t& height)
{
    const SP<const Conf::IFormatCodecVideo> codec = document.GetIOEngine().GetSourceCodec();
    // Both tags have to be present. A codec that gives just one of them falls through to the
    // document's frame size, so width and height never come from different sources.
    if (codec && codec->HasTag(Conf::IFormatCodecVideo::TAG_WIDTH) &&
        codec->HasTag(Conf::IFormatCodecVideo::TAG_HEIGHT)) {
        width =
            static_cast<std::uint32_t>(codec->GetProperty()[Conf::IFormatCodecVideo::TAG_WIDTH].GetUInt());
        height =
            static_cast<std::uint32_t>(codec->GetProperty()[Conf::IFormatCodecVideo::TAG_HEIGHT].GetUInt());
        return;
    }
    document.GetFrameSize(0, width, height);
}

// Appends up to count entries of the list, from the one next to the index in the direction of step (1 or
// -1) on, wrapping around; stops before coming back to the index. An index outside the list adds nothing.
void WalkFileList(std::vector<std::string>& out, const std::vector<std::string>& files, int index, int count,
                  int step)
{
    const int size = static_cast<int>(files.size());
    if (index < 0 || index >= size)
        return;
    // Adding size keeps the left operand of the modulo from going negative when step is -1: in a
    // list of 5 at index 0 the walk back starts at (0 + 5 - 1) % 5 = 4. With a single file the
    // first step lands on index itself and nothing is added.
    for (int i = (index + size + step) % size, taken = 0; i != index && taken < count;
         i = (i + size + step) % size, ++taken)
        out.push_back(files[static_cast<std::size_t>(i)]);
}

// The least size of the early picture of an open: the primary screen's, in device pixels; empty
// without a screen.
QSize EarlyPictureSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return QSize();
    // A screen of 1280 x 720 with a pixel ratio of 1.5 gives 1920 x 1080. The lower bound of 1 on
    // each side means that an empty result can only stand for a missing screen, which is how the
    // callers read it.
    const QSize size = screen->size() * screen->devicePixelRatio();
    return QSize(std::max(1, size.width()), std::max(1, size.height()));
}

}  // namespace

// Read once, in the constructor, and taken as true when it is not set or when there is no settings
// manager. When it is false the update thread ends at once: nothing is preloaded or trimmed in the
// background, but GetCore still uses the cache.
const std::string WorkspaceControllerProvider::CORE_CACHE_ENABLED = "CoreCacheEnabled";

WorkspaceControllerProvider::WorkspaceControllerProvider(
    bool keepEditedDocuments, DovizIded::IStatisticsEventHandler* statisticsEventHandler,
    bool sendOpenStatistics)
    : m_keepEditedDocuments(keepEditedDocuments),
      m_statisticsEventHandler(statisticsEventHandler),
      m_sendOpenStatistics(sendOpenStatistics)
{
    // The cache, the queue, the mutexes and m_running have to be in place before the thread
    // starts, because UpdateThread tests m_running right after reporting its start and then locks
    // the queue.
    m_cache = std::make_unique<Cache>(m_keepEditedDocuments);
    m_queue = std::make_unique<Queue>();
    m_mutexProvider = std::make_unique<MutexProvider>();

    const std::shared_ptr<App::ISettingsManager> settings = GetApplication().GetSettingsManager();
    m_running = settings ? settings->GetBool(CORE_CACHE_ENABLED, true) : true;

    std::future<void> started = m_threadStarted.get_future();
    m_updateThread = std::thread([this] { UpdateThread(); });

    // SIGNAL and SLOT turn these signatures into text that Qt matches at run time, so renaming a
    // slot or changing its parameter types without changing the text here breaks the connection
    // without a compile error.
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::OPEN_FILE, this,
                                            SIGNAL(openFile(const QString&)), false);
    Util::ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::FILE_LIST_CHANGED, this,
                                             SLOT(OnFileListChanged(const std::vector<std::string>&, int)),
                                             false);
    Util::ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::FILE_INDEX_CHANGED, this,
                                             SLOT(OnFileIndexChanged(int)), false);
    Util::ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::PUSH_WORKSPACECONTROLLER, this,
                                             SLOT(OnPushWorkspaceController()), false);
    Util::ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::POP_WORKSPACECONTROLLER, this,
                                             SLOT(OnPopWorkspaceController()), false);
    Util::ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::RESET_WORKSPACECONTROLLER_CACHE,
                                             this, SLOT(OnResetWorkspaceControllerCache(const std::string&)),
                                             false);
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::ACTIVATE_TOOL_WIDGET, this,
                                             SLOT(OnCurrentToolsChanged(int)), false);
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::SAVE_FILE_AFTER, this,
                                             SLOT(OnFileSaved(const QString&)), false);

    if (m_running)
        LOG(INFO) << "Core cache enabled";
    else
        LOG(WARNING) << "Core cache disabled";

    // UpdateThread sets the promise as its first act, before it looks at m_running, so this wait
    // ends even when the cache is disabled and the thread returns at once.
    started.wait();
}

// The thread is joined first, since it uses the queue, the mutexes and the cache until its last
// pass ends. The cache goes last, and its destructor does the work of the run's end on the session
// folders.
WorkspaceControllerProvider::~WorkspaceControllerProvider()
{
    StopPreloadThread();
    m_mutexProvider.reset();
    m_queue.reset();
    m_cache.reset();
}

// The flags change under the queue's mutex so that the update thread cannot miss the wake-up
// between testing its wait condition and falling asleep. m_stopping also ends a preload pass
// between two files, so the join waits for no more than one further load. A second call finds the
// thread no longer joinable and changes nothing.
void WorkspaceControllerProvider::StopPreloadThread()
{
    {
        std::lock_guard<std::mutex> lock(m_queue->mutex);
        m_stopping = true;
        m_running = false;
    }
    m_queueChanged.notify_one();
    if (m_updateThread.joinable())
        m_updateThread.join();
}

DovizIded::IStatisticsEventHandler* WorkspaceControllerProvider::GetStatisticsEventHandler() const
{
    return m_statisticsEventHandler;
}

// Gets the document from the cache or creates it, makes it current, gives it a tool if it has none
// and reports the open. A first MemoryException leads to a second try; any other exception, and a
// second MemoryException, goes to the caller.
SP<DovizIded::IDovizIded> WorkspaceControllerProvider::GetCore(const ioPath& path,
                                                               const std::string& sessionName,
                                                               const QPixmap& pixmap,
                                                               DovizIded::ImageSource source)
{
    SP<DovizIded::IDovizIded> document;
    bool retry = false;
    try {
        document = GetCoreImpl(path, sessionName, pixmap, source);
    } catch (const Core::MemoryException&) {
        LOG(WARNING) << DescribeCurrentException();
        VLOG(30) << "Trying to cleanup the cache and load again";
        // With a start size of 0 and nothing to keep, the cleanup drops every cached document
        // except the held ones (open, pushed aside or coming back), which frees as much as the
        // cache can give up.
        m_cache->Cleanup(0, std::vector<std::string>());
        retry = true;
    }
    // The second try runs after the handler has ended, when the caught exception and whatever it
    // holds are gone.
    if (retry)
        document = GetCoreImpl(path, sessionName, pixmap, source);

    // The document becomes current before the alert below runs the event loop, so that a preload pass
    // meanwhile leaves it and its folder alone.
    DovizIded::IDovizIdedIOEngine& io = document->GetIOEngine();
    // CreateCoreImpl stores new documents under the key made by this same expression. It comes
    // from the document's save settings and not from the path argument, so the two places have to
    // change together.
    m_cache->SetCurrentPath(GetPlatformFileName(io.GetSettingsSave().path), document);
    // The update thread passes this on as the start size of its cleanup. The cache leaves the
    // current path out of its own sum, so the open document is counted once.
    m_currentDocumentSize = document->GetUndoEngine()->MemorySize();

    if (!retry && io.IsImageReduced()) {
        Util::AlertBox box(Util::AlertBox::Information, tr("Attention"),
                           tr("Due to memory limitation image was resized for processing"), QMessageBox::Ok,
                           GetApplication().GetMainWindow(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        box.Exec();
    }

    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetDrawer();
    // A document that already has a tool keeps it. One without takes the tool last reported to
    // OnCurrentToolsChanged, which the cache holds, so the choice carries over from file to file.
    if (drawer->GetCurrentToolID() == DovizIded::IToolsId::NoTool)
        drawer->SetCurrentTool(static_cast<DovizIded::IToolsId::Value>(m_cache->GetCurrentToolId()));

    // A new image made from a picture has no file yet; it is known by the path it was given.
    if (!QFileInfo::exists(path.innerTo<QString>()))
        io.SetFileName(path);

    if (m_sendOpenStatistics && m_statisticsEventHandler != nullptr)
        SendOpenStatistics(document, sessionName);
    return document;
}

void WorkspaceControllerProvider::SendOpenStatistics(const SP<DovizIded::IDovizIded>& document,
                                                     const std::string& sessionName) const
{
    using Statistics = DovizIded::IStatisticsEventHandler;
    try {
        const DovizIded::IDovizIdedIOEngine& io = document->GetIOEngine();
        const std::string extension = io.GetSettingsSave().extension;
        DovizIded::ParamListString parameters;
        parameters[Statistics::KEY_INPUT_FORMAT] =
            RudidUtil::FormatHelper::GetFormatNameForExtension(extension);
        parameters[Statistics::KEY_FILE_EXTENSION] = extension;

        std::uint32_t width = 0;
        std::uint32_t height = 0;
        InputSize(*document, width, height);
        // The longer side is sent as the width whatever the orientation, and both are coarsened:
        // 1080 x 1920 is reported as 2000 x 1500.
        parameters[Statistics::KEY_WIDTH] = std::to_string(RoundUpToStep(std::max(width, height)));
        parameters[Statistics::KEY_HEIGHT] = std::to_string(RoundUpToStep(std::min(width, height)));

        const double resolution = document->GetDrawer()->GetFrameInfo(-1).resolution;
        parameters[Statistics::KEY_RESOLUTION] = std::to_string(std::llround(resolution));
        // The name here is the one the caller gave. An open without one counts as new even when
        // CreateCoreImpl went on with a session remembered for the path.
        parameters[Statistics::KEY_OPENING_TYPE] =
            sessionName.empty() ? Statistics::VAL_TYPE_NEW : Statistics::VAL_OPENING_TYPE_LAST_EDITED;

        const SP<Proc::IImageMetadata> metadata = io.GetImageMetadata();
        if (metadata) {
            const Core::Property entry =
                metadata->GetTag(Proc::IImageMetadata::BASE_INFO_MAIN, Proc::IImageMetadata::BASE_INFO,
                                 Conf::IFormatFile::TAG_FORMAT_FILE_SIZE);
            if (entry.ChildExists(Proc::IImageMetadata::TEXT_VALUE)) {
                // std::stoull throws when the text does not begin with a number. The handler below
                // then drops the whole event, not just its size.
                const std::uint64_t bytes = std::stoull(entry[Proc::IImageMetadata::TEXT_VALUE].GetString());
                // Whole units of 1024 bytes, rounded down: 1500 bytes are reported as 1 and 1000
                // bytes as 0.
                parameters[Statistics::KEY_SIZE] = std::to_string(bytes / 1024);
            }
        }
        m_statisticsEventHandler->TrackEventString(Statistics::NAME_FILE_OPENED, parameters);
    } catch (...) {
        // The file-opened event is not worth a failed open.
    }
}

SP<DovizIded::IDovizIded> WorkspaceControllerProvider::GetCoreImpl(const ioPath& path,
                                                                   const std::string& sessionName,
                                                                   const QPixmap& pixmap,
                                                                   DovizIded::ImageSource source)
{
    // The session name becomes a folder that is later deleted with everything in it.
    if (!sessionName.empty() && !Cache::IsUsableSessionId(sessionName))
        BOOST_THROW_EXCEPTION(
            AddStack(std::invalid_argument("The session name is not a plain folder name.")));

    const std::string normalized = GetPlatformFileName(path.utf8string());
    // The mutex of the file is held through the lookup and the creation, so an open waits for a
    // preload of the same file and then finds its document in the cache instead of decoding the
    // file a second time. The pointer is declared before the lock, so the mutex still exists when
    // the lock lets go of it.
    const std::shared_ptr<std::mutex> fileMutex = m_mutexProvider->GetMutex(normalized);
    std::lock_guard<std::mutex> lock(*fileMutex);

    bool recreated = false;
    SP<DovizIded::IDovizIded> document = m_cache->Find(normalized);
    if (document) {
        VLOG(30) << normalized << " already cached";
        // A stored session asked for by name is that session, not whatever the cache holds for the file.
        const bool sameSession = sessionName.empty() || document->GetIOEngine().GetSessionId() == sessionName;
        if (sameSession && CheckCachedCore(document, normalized))
            return document;
        // A cached document that was turned down must not come back through its remembered
        // session, so CreateCoreImpl is told to leave that id alone. Unless the caller named a
        // session, the file then starts in a new one.
        recreated = true;
        document.reset();
    }
    VLOG(30) << normalized << (recreated ? " would be recreated" : " would be created");
    return CreateCoreImpl(path, sessionName, pixmap, source, !recreated);
}

// Tells whether a cached document may stand in for the file. When edited documents are not kept,
// one with a step to undo or redo is refused, so that the open starts from the file. While a
// pushed document is coming back the test is skipped, as it has to return with its edits.
bool WorkspaceControllerProvider::CheckCachedCore(const SP<DovizIded::IDovizIded>& document,
                                                  const std::string& /*path*/) const
{
    if (m_keepEditedDocuments || m_cache->IsRestoringPushed())
        return true;
    const SP<DovizIded::IDovizIdedUndoBase> undo = document->GetUndoEngine();
    return !undo->CanUndo() && !undo->CanRedo();
}

// Settles the session id, fills the initializer, creates the document and puts it in the cache.
// The id is the one asked for, else the one remembered for the path if that is allowed, else a new
// temporary name. Callers hold the file's mutex.
SP<DovizIded::IDovizIded> WorkspaceControllerProvider::CreateCoreImpl(const ioPath& path,
                                                                      std::string sessionName,
                                                                      const QPixmap& pixmap,
                                                                      DovizIded::ImageSource source,
                                                                      bool useRememberedSession)
{
    const std::string normalized = GetPlatformFileName(path.utf8string());
    if (!sessionName.empty() && !Cache::IsUsableSessionId(sessionName))
        BOOST_THROW_EXCEPTION(
            AddStack(std::invalid_argument("The session name is not a plain folder name.")));
    // The remembered id is a usable one or none. A load off the interface thread (a preload) never takes
    // the session of a document the user has open under that name: the open document may have taken the
    // name of the file read (a Save As) after the preload chose it.
    if (sessionName.empty() && useRememberedSession)
        sessionName = QThread::currentThread() == thread() ? m_cache->GetSessionId(normalized)
                                                           : m_cache->GetSessionIdUnlessHeld(normalized);
    if (sessionName.empty())
        sessionName = GetTemporaryName();

    // The cache builds the folder of a session in the same way, from the temporary folder and the
    // id. The two have to agree, or its lock files and deletions would not meet the folder the
    // document works in.
    const QString folder = AddLastSeparator(QString::fromStdString(GetTempDirPath(true))) +
                           QString::fromStdString(sessionName) + QDir::separator();
    LOG(INFO) << "Temporary folder:" << folder.toStdString();

    DovizIded::IDovizIded::Initializer initializer;
    const std::shared_ptr<App::ICustomizationManager> customization =
        GetApplication().GetCustomizationManager();
    if (customization)
        initializer.productId = customization->GetProductId();
    initializer.appVersion = QCoreApplication::applicationVersion().toStdString();
    initializer.sessionId = sessionName;
    initializer.filePath = path.utf8string();
    initializer.tempFolder = ioPath(folder.toStdString());
    initializer.tempNameGenerator = &GetTemporaryName;
    initializer.statisticsHandler = m_statisticsEventHandler;
    // A read-ahead serves the next open of the interface thread, of its file or not.
    std::shared_ptr<DovizIded::ImageReadAhead> readAhead;
    bool pictureSent = false;
    if (QThread::currentThread() == thread()) {
        // Moved out together with its flag, so the next open starts with neither, whether or not
        // this one can use them. The thread test keeps a preload away from these members, which
        // are not guarded by a mutex.
        readAhead = std::exchange(m_readAhead, nullptr);
        pictureSent = std::exchange(m_readAheadPictureSent, false);
    }
    if (!pixmap.isNull()) {
        // A picture handed in is used as the first frame. No early picture is asked for then, and
        // a waiting read-ahead is passed over, even one of this very file.
        initializer.initialFrame = RudidUtil::ImageUtils::ImageToFrame(pixmap.toImage());
        initializer.imageSource = source;
    } else if (QThread::currentThread() == thread()) {
        const bool ofThisFile = readAhead && GetPlatformFileName(readAhead->GetFilePath()) == normalized;
        if (ofThisFile)
            initializer.readAhead = readAhead;
        // The user waits for this one: an early picture of the screen's size shows meanwhile (unless it
        // shows already, sent while the file was read).
        const QSize size = EarlyPictureSize();
        if (!size.isEmpty() && !(ofThisFile && pictureSent)) {
            initializer.previewWidth = static_cast<std::uint32_t>(size.width());
            initializer.previewHeight = static_cast<std::uint32_t>(size.height());
            // The handler captures this, so the provider has to outlive every call of it.
            initializer.previewHandler = [this](const SP<Proc::IDataVideo>& preview, std::uint32_t width,
                                                std::uint32_t height) {
                SendEarlyPicture(preview, width, height);
            };
        }
    }

    // Drops the local reference before the creation starts. A read-ahead that the initializer did
    // not take, being of another file or passed over for a picture, does not live on through it.
    readAhead.reset();

    SP<DovizIded::IDovizIded> document;
    try {
        document = DovizIded::IDovizIded::Create(initializer);
    } catch (...) {
        // Logged and thrown on with its type unchanged, because GetCore picks out a
        // MemoryException for its second try.
        VLOG(30) << DescribeCurrentException();
        throw;
    }

    // The cache refuses a document whose path is held by another one, so the document returned is
    // not certain to be cached. For an open, GetCore's call of SetCurrentPath puts it there.
    m_cache->Set(GetPlatformFileName(document->GetIOEngine().GetSettingsSave().path), document);
    return document;
}

// Loads a file for later use and returns null when it is held or already cached. The test is made
// under the file's mutex, so an open of the same file that was loading it has finished by then and
// its document is found.
SP<DovizIded::IDovizIded> WorkspaceControllerProvider::Preload(const std::string& path)
{
    const std::string normalized = GetPlatformFileName(path);
    const std::shared_ptr<std::mutex> fileMutex = m_mutexProvider->GetMutex(normalized);
    std::lock_guard<std::mutex> lock(*fileMutex);
    // The open document's file, a pushed document's and the one coming back are the user's documents: a
    // load of the file from disk would stand in for them.
    if (m_cache->IsHeld(normalized) || m_cache->Find(normalized))
        return nullptr;
    return CreateCoreImpl(ioPath(path), std::string(), m_noPicture, DovizIded::ImageSourceFile, true);
}

void WorkspaceControllerProvider::ReadAhead(const ioPath& path)
{
    // The earlier read-ahead is let go before the next one is made, so the provider never holds
    // two at once.
    m_readAhead.reset();
    m_readAheadPictureSent = false;
    const QSize size = EarlyPictureSize();
    // Without a screen the size is -1 x -1, which the lower bound turns into 0 x 0 before the cast
    // to unsigned; cast as it is, it would become a huge size.
    m_readAhead = std::make_shared<DovizIded::ImageReadAhead>(
        path.utf8string(), static_cast<std::uint32_t>(std::max(0, size.width())),
        static_cast<std::uint32_t>(std::max(0, size.height())));
    // One that is not reading right after it was made is dropped, and HasReadAhead then answers
    // false.
    if (!m_readAhead->IsReading())
        m_readAhead.reset();
}

// Starts a read through the static Begin and keeps nothing of it here: m_readAhead stays as it is,
// so HasReadAhead does not tell of this read. Without a screen it does nothing, where ReadAhead
// goes on with a size of 0 x 0.
void WorkspaceControllerProvider::BeginReadAhead(const ioPath& path)
{
    const QSize size = EarlyPictureSize();
    if (size.isEmpty())
        return;
    DovizIded::ImageReadAhead::Begin(path.utf8string(), static_cast<std::uint32_t>(size.width()),
                                     static_cast<std::uint32_t>(size.height()));
}

bool WorkspaceControllerProvider::HasReadAhead() const
{
    return m_readAhead != nullptr;
}

bool WorkspaceControllerProvider::HasReadAheadOf(const ioPath& path) const
{
    return m_readAhead &&
           GetPlatformFileName(m_readAhead->GetFilePath()) == GetPlatformFileName(path.utf8string());
}

bool WorkspaceControllerProvider::IsLargeUncachedPicture(const ioPath& path) const
{
    const QString file = path.innerTo<QString>();
    if (file.isEmpty() || m_cache->Find(GetPlatformFileName(path.utf8string())))
        return false;
    // QImageReader takes the size from the header where the format allows it, without decoding the
    // pixels. A size it cannot tell is invalid and counts as not large.
    const QSize size = QImageReader(file).size();
    // The product is taken in 64 bits: 50000 x 50000 is 2.5 billion pixels, more than a 32-bit int
    // holds.
    return size.isValid() && static_cast<std::int64_t>(size.width()) * size.height() > LARGE_PICTURE_PIXELS;
}

// True without a read-ahead as well, so a caller that polls it does not wait for something that is
// not there.
bool WorkspaceControllerProvider::IsReadAheadDone() const
{
    return !m_readAhead || m_readAhead->IsRead();
}

// Returns true when asking again would bring nothing more: there is no read-ahead, its picture was
// sent before or just now, or the file is read and gave none. False means that the picture may
// still come. With wait set, the call blocks for the picture first.
bool WorkspaceControllerProvider::SendReadAheadEarlyPicture(bool wait)
{
    if (!m_readAhead || m_readAheadPictureSent)
        return true;
    if (wait)
        m_readAhead->WaitForEarlyPicture();
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const SP<Proc::IDataVideo> picture = m_readAhead->EarlyPicture(width, height);
    if (!picture)
        return m_readAhead->IsRead();
    // Sent before the signal: a receiver's nested event loop may ask again.
    m_readAheadPictureSent = true;
    SendEarlyPicture(picture, width, height);
    return true;
}

// The flag for the sent picture may stay set, as it counts only together with a read-ahead and
// ReadAhead clears it for the next one.
void WorkspaceControllerProvider::DropReadAhead()
{
    m_readAhead.reset();
}

// Both formats have 32 bits per pixel, which reinterpretAsFormat requires. Pictures in any other
// format are sent as they are.
void WorkspaceControllerProvider::SendEarlyPicture(const SP<Proc::IDataVideo>& frame, std::uint32_t width,
                                                   std::uint32_t height)
{
    QImage picture = Util::ImageUtils::FrameToImage(frame);
    // The early picture of a JPEG file is opaque: seen as such, the pixmap that shows it shares these
    // pixels rather than copying them to drop an alpha channel.
    if (picture.format() == QImage::Format_ARGB32)
        picture.reinterpretAsFormat(QImage::Format_RGB32);
    emit openingPreview(picture, QSize(static_cast<int>(width), static_cast<int>(height)));
}

void WorkspaceControllerProvider::MakeQueueForward(std::vector<std::string>& out,
                                                   const std::vector<std::string>& files, int index,
                                                   int count)
{
    WalkFileList(out, files, index, count, 1);
}

void WorkspaceControllerProvider::MakeQueueBackward(std::vector<std::string>& out,
                                                    const std::vector<std::string>& files, int index,
                                                    int count)
{
    WalkFileList(out, files, index, count, -1);
}

// The file behind comes first, then the current one, then those ahead. In a list of four at index
// 0, moving forward gives files 3, 0, 1, 2; moving back swaps the two functions and gives 1, 0, 3,
// 2. An index outside the list gives an empty queue.
void WorkspaceControllerProvider::MakeQueue(const QueueFunction& ahead, const QueueFunction& behind)
{
    std::vector<std::string> queue;
    if (m_currentIndex >= 0 && m_currentIndex < static_cast<int>(m_fileList.size())) {
        behind(queue, m_fileList, m_currentIndex, BEHIND_COUNT);
        queue.push_back(m_fileList[static_cast<std::size_t>(m_currentIndex)]);
        // With three files at index 0 the queue holds 2, 0 and next holds 1, 2, so the second 2 is
        // dropped. With two files next loses its only entry. When next is not empty the list has a
        // second file, so the front of the queue is surely the file behind.
        std::vector<std::string> next;
        ahead(next, m_fileList, m_currentIndex, AHEAD_COUNT);
        // In a list of three files the second file ahead is the file behind.
        if (!next.empty() && next.back() == queue.front())
            next.pop_back();
        queue.insert(queue.end(), next.begin(), next.end());
    }
    // The list is complete before the lock is taken, so the mutex is held just for the swap. The
    // generation rises with every queue, which lets a preload pass see that its own list is
    // outdated.
    std::lock_guard<std::mutex> lock(m_queue->mutex);
    m_queue->paths.swap(queue);
    ++m_queue->generation;
}

// Returns a copy. It is empty once the update thread has taken the list, since that thread swaps
// the paths out.
std::vector<std::string> WorkspaceControllerProvider::GetQueue() const
{
    std::lock_guard<std::mutex> lock(m_queue->mutex);
    return m_queue->paths;
}

std::uint64_t WorkspaceControllerProvider::GetQueueGeneration() const
{
    std::lock_guard<std::mutex> lock(m_queue->mutex);
    return m_queue->generation;
}

WorkspaceControllerProvider::Cache& WorkspaceControllerProvider::GetCache()
{
    return *m_cache;
}

const WorkspaceControllerProvider::Cache& WorkspaceControllerProvider::GetCache() const
{
    return *m_cache;
}

void WorkspaceControllerProvider::OnFileListChanged(const std::vector<std::string>& files, int index)
{
    // A caller inside the class may pass m_fileList itself, which needs no copy.
    if (&files != &m_fileList)
        m_fileList = files;
    m_currentIndex = index;
    // An empty list makes no new queue and wakes nobody; the queue set earlier stays as it is.
    if (m_fileList.empty())
        return;
    MakeQueue(&MakeQueueForward, &MakeQueueBackward);
    m_queueChanged.notify_one();
}

// The direction follows from the old and the new index. Going from 5 to 4 counts as moving back,
// so the two files before the new one are preloaded; going from 9 to 0 in a list of ten counts as
// moving on, and so does going from 1 to 0.
void WorkspaceControllerProvider::OnFileIndexChanged(int index)
{
    const int previous = m_currentIndex;
    m_currentIndex = index;
    if (m_fileList.empty())
        return;
    // Index 0 always counts as moving on, so that wrapping from the last file to the first reads so.
    if (index < previous && index != 0)
        MakeQueue(&MakeQueueBackward, &MakeQueueForward);
    else
        MakeQueue(&MakeQueueForward, &MakeQueueBackward);
    m_queueChanged.notify_one();
}

void WorkspaceControllerProvider::OnPushWorkspaceController()
{
    m_cache->Push();
}

// Pop leaves the cache in its restoring state, in which CheckCachedCore accepts the document with
// its edits. The state lasts until a path is next made current.
void WorkspaceControllerProvider::OnPopWorkspaceController()
{
    std::string path;
    if (!m_cache->Pop(path))
        return;
    emit openFile(QString::fromUtf8(path.c_str(), static_cast<int>(path.size())));
}

void WorkspaceControllerProvider::OnResetWorkspaceControllerCache(const std::string& path)
{
    m_cache->Reset(GetPlatformFileName(path));
}

void WorkspaceControllerProvider::OnFileSaved(const QString& path)
{
    // The path and the document are read in two separate calls. Rename checks under its own lock
    // that this path is still the current one and does nothing otherwise.
    const std::string current = m_cache->GetCurrentPath();
    const SP<DovizIded::IDovizIded> document = m_cache->GetCurrentDocument();
    if (!document)
        return;
    const std::string saved = GetPlatformFileName(path.toUtf8().toStdString());
    // Only a save the document took as its own file (not an export, not a project) renames it.
    if (GetPlatformFileName(document->GetIOEngine().GetSettingsSave().path) != saved)
        return;
    // Without waiting for a preload of the file written that is under way (a whole decode): once the
    // document has the name, that load neither takes its session nor its place in the cache.
    if (m_cache->Rename(current, saved))
        VLOG(30) << current << " is cached as " << saved;
}

void WorkspaceControllerProvider::OnCurrentToolsChanged(int toolId)
{
    m_cache->SetCurrentToolId(toolId);
}

// Makes one pass for each queue: sleeps until there is one, takes it, trims the cache to it and
// preloads what lies ahead. Ends when m_running is cleared.
void WorkspaceControllerProvider::UpdateThread()
{
    m_threadStarted.set_value();
    if (!m_running)
        return;
    while (true) {
        std::vector<std::string> queue;
        std::uint64_t generation = 0;
        {
            std::unique_lock<std::mutex> lock(m_queue->mutex);
            // The condition is tested under the lock before the first sleep, so a queue set while
            // the previous pass was running is not missed.
            m_queueChanged.wait(lock, [this] { return !m_queue->paths.empty() || !m_running; });
            if (!m_running)
                return;
            // Taking the paths leaves the shared queue empty, so the same list is not worked
            // through twice. The generation is read under the same lock and so belongs to exactly
            // these paths.
            queue.swap(m_queue->paths);
            generation = m_queue->generation;
        }
        // The cache knows files by their normalized paths.
        for (std::string& path : queue)
            path = GetPlatformFileName(path);
        // No exception may leave the thread function, as that would end the process through
        // std::terminate.
        try {
            const std::uint64_t total = m_cache->Cleanup(m_currentDocumentSize, queue);
            // Up to two entries are just the file behind and the current one, so there is nothing
            // ahead to load. The cleanup before this has still been done.
            if (queue.size() < 3)
                continue;
            PreloadQueue(queue, total, generation);
        } catch (const std::exception& e) {
            LOG(WARNING) << "Backgrownd code loading failed: " << e.what();
        } catch (...) {
            LOG(WARNING) << "Backgrownd code loading failed";
        }
    }
}

// Loads the files ahead in the order of the queue. The pass ends when the provider stops, when a
// newer queue has been set, or at the first file that would exceed the budget, even if a later one
// would fit.
void WorkspaceControllerProvider::PreloadQueue(const std::vector<std::string>& queue, std::uint64_t total,
                                               std::uint64_t generation)
{
    for (std::size_t i = 2; i < queue.size(); ++i) {
        // The provider is ending.
        if (m_stopping)
            return;
        const std::string normalized = GetPlatformFileName(queue[i]);
        if (m_cache->Find(normalized))
            continue;
        // The recorded size is 0 for a file not measured before, so such a file is loaded whenever
        // total alone is within the budget. Its real size is added once it is loaded.
        if (m_cache->GetRecordedSize(normalized) + total > CACHE_BUDGET)
            return;
        // Asked right before the load, which is the costly step, so that no decode is spent on a
        // list the user has already left.
        if (GetQueueGeneration() != generation)
            return;
        try {
            // Null means that the file became held or cached after the lookup above, and nothing
            // is added then. A failed load is logged and the pass goes on with the next file.
            if (const SP<DovizIded::IDovizIded> document = Preload(queue[i]))
                total += document->GetUndoEngine()->MemorySize();
        } catch (...) {
            LOG(WARNING) << "Backgrownd code loading failed";
        }
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
