/*
 * Exercises the folder-scanning watcher, the companion-fed watcher, the factory that picks between
 * them and the name key that orders files. A recording subscriber turns every callback into a
 * short text, so a test compares the exact order of announcements and takes the log away between
 * steps. Documents reach a watcher through SetWorkspaceController. Folder changes are mostly
 * played by a direct ProcessDirectoryChanged call instead of the system's signal, and companion
 * messages by Qt signals registered with the connector. Subscribers are removed from a watcher
 * before they are destroyed.
 */
#include "TestDocument.h"

#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherDeleter.h>
#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherFactory.h>
#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherList.h>
#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherPath.h>
#include <TirvaneUI/Engine/Application/FileWatcher/IFileWatcherCallback.h>
#include <TirvaneUI/Engine/Application/FileWatcher/IndexType.h>

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// Stands in for the companion link: answers the connection check and sends lists and saved files.
class FakeCompanion : public QObject
{
    Q_OBJECT
public:
    // The SIGNAL and SLOT texts are strings and have to match the declarations below exactly. The
    // destructor takes back the same three registrations with the same texts, so a change here
    // needs the same change there.
    explicit FakeCompanion(bool connectedNow) : connected(connectedNow)
    {
        using Util::ObjectsConnector;
        namespace Ipc = IPC::IObjectsConnectorID;
        ObjectsConnector::registerReceiver(Ipc::CHECK_CONNECTION, this, SLOT(OnCheckConnection(int, bool&)));
        ObjectsConnector::registerEmitter(Ipc::SEND_FILE_LIST, this,
                                          SIGNAL(sendFileList(const QStringList&)));
        ObjectsConnector::registerEmitter(Ipc::SEND_FILE, this,
                                          SIGNAL(sendFile(const QString&, const QString&)));
    }
    // The connector was given this object's address, so each registration has to end before the
    // object does; the next companion can then register under the same identifiers.
    ~FakeCompanion() override
    {
        using Util::ObjectsConnector;
        namespace Ipc = IPC::IObjectsConnectorID;
        ObjectsConnector::unregisterReceiver(Ipc::CHECK_CONNECTION, this,
                                             SLOT(OnCheckConnection(int, bool&)));
        ObjectsConnector::unregisterEmitter(Ipc::SEND_FILE_LIST, this,
                                            SIGNAL(sendFileList(const QStringList&)));
        ObjectsConnector::unregisterEmitter(Ipc::SEND_FILE, this,
                                            SIGNAL(sendFile(const QString&, const QString&)));
    }

    bool connected;
    // One entry per connection check, holding the application number asked about, so a test sees
    // both how often and with what number it was asked.
    std::vector<int> asked;

signals:
    void sendFileList(const QStringList& files);
    void sendFile(const QString& source, const QString& saved);

public slots:
    // The reply travels through the reference parameter, so this slot has to run before the asker
    // reads it. The flag is read at each call, which lets a test change the answer midway.
    void OnCheckConnection(int application, bool& answer)
    {
        asked.push_back(application);
        answer = connected;
    }
};

namespace {

// Records what a watcher announces, in order, with paths shortened to their file names.
class RecordingSubscriber : public IFileWatcherCallback
{
public:
    std::vector<std::string> log;

    // The folder's watcher last handed out.
    QPointer<QFileSystemWatcher> folders;

    // A null watcher gets an entry of its own: it tells the subscriber that no folder is watched
    // any more, and the cast then leaves the kept pointer null as well.
    void SubscribeToDirectoryChanged(QObject* watcher) override
    {
        folders = qobject_cast<QFileSystemWatcher*>(watcher);
        log.push_back(watcher ? "subscribe" : "subscribe null");
    }
    void SetNavigationEnabled(bool enabled) override
    {
        log.push_back(std::string("nav ") + (enabled ? "1" : "0"));
    }
    void SetDeleteEnabled(bool enabled) override
    {
        log.push_back(std::string("del ") + (enabled ? "1" : "0"));
    }
    void SetDeleteVisible(bool visible) override
    {
        log.push_back(std::string("visible ") + (visible ? "1" : "0"));
    }
    // The files and the current index share one entry, as they arrive in one call. An empty list
    // reads "list  @0", with two spaces, because the joined names are empty.
    void NotifyFileListChanged(const std::vector<std::string>& files, int index) override
    {
        log.push_back("list " + Names(files) + " @" + std::to_string(index));
    }
    void NotifyFileIndexChanged(int index) override { log.push_back("index " + std::to_string(index)); }

    // Joins the bare file names with commas, so /p/a.jpg and /p/b.jpg give "a.jpg,b.jpg". Static,
    // so that tests can also shorten what GetAllFiles returns.
    static std::string Names(const std::vector<std::string>& files)
    {
        std::string names;
        for (const std::string& file : files)
            names +=
                (names.empty() ? "" : ",") + QFileInfo(QString::fromStdString(file)).fileName().toStdString();
        return names;
    }
    // Hands over the entries and leaves the log empty, so the next comparison covers only what
    // came since.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

using Log = std::vector<std::string>;

// Both names start out equal. The test of saving under another name later moves fileName alone and
// leaves originalFileName at the file first opened.
std::shared_ptr<TestDocument> DocumentAt(const QString& path)
{
    auto document = std::make_shared<TestDocument>(nullptr);
    document->originalFileName = path;
    document->fileName = path;
    return document;
}

class FileWatcherPathTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    // Members are destroyed in reverse order, so the subscriber goes before the watcher;
    // unsubscribing here keeps the watcher from being left with a dead subscriber. The watcher is
    // null when a test has already reset it.
    void TearDown() override
    {
        if (m_watcher)
            m_watcher->DeleteSubscriber(m_subscriber);
    }

    QString Folder(const QString& name)
    {
        const QString folder = m_root.filePath(name);
        QDir().mkpath(folder);
        return folder;
    }
    // Writes a real 8 by 6 picture that can be decoded, replacing any file of that name. The
    // format is named explicitly: "JPEG" for a jpg suffix in either case, otherwise the suffix in
    // capitals, so a1.JPG is written as JPEG and b.png as PNG.
    static QString WriteImage(const QString& folder, const QString& name)
    {
        const QString path = folder + "/" + name;
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString suffix = QFileInfo(name).suffix().toLower();
        EXPECT_TRUE(image.save(path, suffix == "jpg" ? "JPEG" : suffix.toUpper().toLatin1().constData()))
            << path.toStdString();
        return path;
    }
    // WriteOnly on its own truncates, so an empty content leaves a file of zero bytes, which the
    // tests use for a file whose writing has only begun.
    static void WriteText(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The fixture holds the document for as long as it counts as open; a test closes it by
    // dropping m_document.
    void Open(const QString& path)
    {
        m_document = DocumentAt(path);
        m_watcher->SetWorkspaceController(m_document);
    }
    // Subscribes before opening, so the log holds the very first announcements. A subscriber added
    // while no document is open adds no entry of its own: the entries expected after Start are
    // those of the opening alone.
    void Start(const QString& path)
    {
        m_watcher = std::make_unique<FileWatcherPath>();
        m_watcher->AddSubscriber(m_subscriber);
        Open(path);
    }

    QTemporaryDir m_root;
    std::unique_ptr<FileWatcherPath> m_watcher;
    std::shared_ptr<TestDocument> m_document;
    RecordingSubscriber m_subscriber;
};

TEST_F(FileWatcherPathTest, ListsOpenableImagesInNaturalOrder)
{
    struct Case
    {
        const char* title;
        std::vector<QString> images;
        std::vector<QString> others;
        std::string expected;
    };
    // Numbers compare by value, so IMG_2 and IMG_02, both 2, come before IMG_10, and of two equal
    // values the one without the leading zero goes first. The prefix decides before the number:
    // IMG_3 precedes Img_1, as capital M sorts before small m.
    const std::vector<Case> cases = {
        {"numbers",
         {"IMG_1.jpg", "IMG_10.jpg", "IMG_2.jpg", "IMG_02.jpg"},
         {},
         "IMG_1.jpg,IMG_2.jpg,IMG_02.jpg,IMG_10.jpg"},
        {"extension case", {"a1.png", "a1.JPG"}, {}, "a1.JPG,a1.png"},
        {"no digits first", {"rudid1.jpg", "rudid0.jpg", "rudid.jpg"}, {}, "rudid.jpg,rudid0.jpg,rudid1.jpg"},
        {"prefix case", {"img_3.jpg", "IMG_3.jpg", "Img_1.jpg"}, {}, "IMG_3.jpg,Img_1.jpg,img_3.jpg"},
        {"others left out",
         {"b.png", ".hidden.png"},
         {"x.glimmora", "notes.txt", "README"},
         ".hidden.png,b.png"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Every case gets a folder of its own, so images of an earlier case cannot slip into the
        // list.
        const QString folder = Folder(QString("case%1").arg(n++));
        for (const QString& image : c.images)
            WriteImage(folder, image);
        for (const QString& other : c.others)
            WriteText(folder + "/" + other, "not a picture");
        Start(folder + "/" + c.images.front());
        EXPECT_EQ(RecordingSubscriber::Names(m_watcher->GetAllFiles()), c.expected);
        // The opened file is the first one named, not the first one listed: rudid1.jpg ends up at
        // index 2. The check therefore goes through the current index to the path instead of
        // assuming 0.
        const std::string open = QDir::toNativeSeparators(folder + "/" + c.images.front()).toStdString();
        EXPECT_EQ(m_watcher->GetFile(m_watcher->GetCurrentIndex()), open);
        // The next Start replaces the watcher, so this one lets go of the subscriber first.
        m_watcher->DeleteSubscriber(m_subscriber);
        m_subscriber.Take();
    }
}

TEST_F(FileWatcherPathTest, AnnouncesWhatChangedWithTheDocument)
{
    const QString one = Folder("one");
    const QString two = Folder("two");
    const QString a = WriteImage(one, "a.png");
    const QString b = WriteImage(one, "b.png");
    const QString c = WriteImage(two, "c.png");
    WriteImage(two, "d.png");

    Start(a);
    EXPECT_EQ(m_subscriber.Take(), (Log{"subscribe", "nav 1", "del 1", "list a.png,b.png @0"}));

    // Same folder: the flags and the new position only.
    Open(b);
    EXPECT_EQ(m_subscriber.Take(), (Log{"nav 1", "del 1", "index 1"}));
    // The list is a ring: from b.png at index 1 of 2, next wraps round to index 0, and previous is
    // index 0 as well.
    EXPECT_EQ(m_watcher->GetNextFile(), QDir::toNativeSeparators(a).toStdString());
    EXPECT_EQ(m_watcher->GetPreviousFile(), QDir::toNativeSeparators(a).toStdString());

    // Another folder: the new watcher before the list.
    Open(c);
    EXPECT_EQ(m_subscriber.Take(), (Log{"subscribe", "nav 1", "del 1", "list c.png,d.png @0"}));

    // A new subscriber hears the flags at once, as does every other one, and no list.
    RecordingSubscriber second;
    m_watcher->AddSubscriber(second);
    EXPECT_EQ(m_subscriber.Take(), (Log{"nav 1", "del 1"}));
    EXPECT_EQ(second.Take(), (Log{"nav 1", "del 1"}));
    // The second subscriber is a local and is gone before the fixture's watcher is, so it has to
    // be taken out by hand.
    m_watcher->DeleteSubscriber(second);

    // A forced scan of an unchanged folder announces no list.
    m_watcher->ProcessDirectoryChanged(true);
    EXPECT_EQ(m_subscriber.Take(), (Log{"nav 1", "del 1"}));
}

TEST_F(FileWatcherPathTest, ANameRelativeToTheWorkingFolderListsFullPathsAndFindsTheDocument)
{
    const QString folder = Folder("relative");
    const QString first = WriteImage(folder, "a.png");
    const QString second = WriteImage(folder, "b.png");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_root.path()));
    Start("relative/a.png");
    Open("relative/b.png");
    // The working folder belongs to the whole process, so it is put back before anything is
    // checked. The full paths expected below then cannot come from resolving the relative names at
    // the time of the comparison.
    QDir::setCurrent(previous);
    // The second relative name brings only "index 1": its folder is recognised as the one already
    // listed, and the document is found in that list.
    EXPECT_EQ(m_subscriber.Take(),
              (Log{"subscribe", "nav 1", "del 1", "list a.png,b.png @0", "nav 1", "del 1", "index 1"}));
    EXPECT_EQ(m_watcher->GetAllFiles(),
              (std::vector<std::string>{QDir::toNativeSeparators(first).toStdString(),
                                        QDir::toNativeSeparators(second).toStdString()}));
}

// Browsing is on when the list holds a file other than the open one, and deleting is on when the
// open one is in it. With {only} that gives nav 0 and del 1, with {only, other} 1 and 1, with
// {other} 1 and 0, and with an empty folder 0 and 0.
TEST_F(FileWatcherPathTest, NavigationDependsOnTheOtherFiles)
{
    const QString folder = Folder("solo");
    const QString only = WriteImage(folder, "only.png");
    Start(only);
    EXPECT_EQ(m_subscriber.Take(), (Log{"subscribe", "nav 0", "del 1", "list only.png @0"}));

    WriteImage(folder, "other.png");
    m_watcher->ProcessDirectoryChanged(true);
    EXPECT_EQ(m_subscriber.Take(), (Log{"nav 1", "del 1", "list only.png,other.png @0"}));

    // The open document is gone, one other file is left: browsing to it makes sense.
    QFile::remove(only);
    m_watcher->ProcessDirectoryChanged(true);
    EXPECT_EQ(m_subscriber.Take(), (Log{"nav 1", "del 0", "list other.png @0"}));

    QFile::remove(folder + "/other.png");
    m_watcher->ProcessDirectoryChanged(true);
    EXPECT_EQ(m_subscriber.Take(), (Log{"nav 0", "del 0", "list  @0"}));
    EXPECT_EQ(m_watcher->GetFilesCount(), 0u);
    // An empty list keeps index 0 although no file stands there, so the getters below have to
    // answer with an empty text instead of reading past the end.
    EXPECT_EQ(m_watcher->GetCurrentIndex(), 0);
    EXPECT_EQ(m_watcher->GetNextFile(), "");
    EXPECT_EQ(m_watcher->GetFile(0), "");
}

TEST_F(FileWatcherPathTest, ScansAfterASaveOnlyWhileNoFolderIsWatched)
{
    Start("untitled.png");
    // No folder is watched for this bare name, so there is neither a "subscribe" nor a "list"
    // entry, only both flags off.
    EXPECT_EQ(m_subscriber.Take(), (Log{"nav 0", "del 0"}));
    EXPECT_TRUE(m_watcher->OnFileSaved("untitled.png"));
    EXPECT_EQ(m_subscriber.Take(), (Log{"nav 0", "del 0"}));

    const QString folder = Folder("saved");
    const QString saved = WriteImage(folder, "saved.png");
    Open(saved);
    m_subscriber.Take();
    WriteImage(folder, "saved2.png");
    // The written file lies in the watched folder, but the document still carries saved.png, so
    // nothing is announced here. In the next test fileName moves to the written file before the
    // save is told, and the list follows at once.
    EXPECT_FALSE(m_watcher->OnFileSaved(folder + "/saved2.png"));
    EXPECT_TRUE(m_subscriber.Take().empty());

    // Without a document a forced scan forgets the folder, so the next save scans.
    m_document.reset();
    m_watcher->ProcessDirectoryChanged(true);
    EXPECT_TRUE(m_watcher->OnFileSaved(saved));
}

// After File > Save As the strip shows and selects the file just written, wherever it went; a project
// saved from the photo is no image of the strip, and the photo stays selected.
TEST_F(FileWatcherPathTest, ASaveUnderAnotherNameShowsTheWrittenFile)
{
    struct Case
    {
        const char* name;
        const char* folder;  // where the save goes
        const char* saved;
        Log heard;  // what the save brings, before any folder signal
        const char* selected;
    };
    // A save into the same folder keeps the folder watcher and finds two files, so browsing comes
    // on with b.png at index 1. A save into another folder brings a new watcher, whose list holds
    // c.png alone, so browsing stays off.
    const Case cases[] = {
        {"same folder", "one", "b.png", {"nav 1", "del 1", "list a.png,b.png @1"}, "b.png"},
        {"another folder", "two", "c.png", {"subscribe", "nav 0", "del 1", "list c.png @0"}, "c.png"},
        {"a project", "one", "a.glimmora", {}, "a.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath("one");
        QDir(root.path()).mkpath(c.folder);
        Start(WriteImage(root.filePath("one"), "a.png"));
        EXPECT_EQ(m_subscriber.Take(), (Log{"subscribe", "nav 0", "del 1", "list a.png @0"}));

        const QString target = root.filePath(QString::fromLatin1(c.folder) + "/" + c.saved);
        if (QFileInfo(target).suffix() == "png")
            WriteImage(QFileInfo(target).path(), QFileInfo(target).fileName());
        else
            WriteText(target, "{}");
        // Only fileName moves to the written file, while originalFileName stays at a.png. The new
        // name has to be in place before the watcher hears of the save.
        m_document->fileName = target;
        EXPECT_FALSE(m_watcher->OnFileSaved(target));
        EXPECT_EQ(m_subscriber.Take(), c.heard);
        EXPECT_EQ(
            QFileInfo(QString::fromStdString(m_watcher->GetFile(m_watcher->GetCurrentIndex()))).fileName(),
            QString::fromLatin1(c.selected));
        m_watcher->DeleteSubscriber(m_subscriber);
        // The temporary folder belongs to this pass and is removed at its end, so the watcher on
        // it goes first. TearDown then finds a null watcher and has nothing to unsubscribe.
        m_watcher.reset();
    }
}

// A Qt message handler is a plain function pointer, so the lambda below can capture nothing and
// needs a global to count in. It is atomic because messages can come from any thread.
std::atomic<int> g_qtWarnings{0};

// A document without a folder after one with a folder (the tour's photo after the user's) watches
// nothing: no watcher is made of an empty folder, and Qt warns of nothing.
TEST_F(FileWatcherPathTest, ADocumentWithoutAFolderIsNotWatched)
{
    const QString folder = Folder("photos");
    Start(WriteImage(folder, "a.png"));
    EXPECT_EQ(m_subscriber.Take(), (Log{"subscribe", "nav 0", "del 1", "list a.png @0"}));
    g_qtWarnings = 0;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
            // Warnings and anything graver count; debug and info messages do not. While this
            // handler is installed no message is printed.
            if (type != QtDebugMsg && type != QtInfoMsg)
                ++g_qtWarnings;
        });
    Open("demo.jpg");
    // The former handler returns before the expectations, so a failed one cannot leave the
    // counting handler in place for later tests.
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_qtWarnings.load(), 0);
    const Log log = m_subscriber.Take();
    // Taking the front of an empty vector is undefined, so the test stops here if nothing was
    // announced. The null entry has to come first, as it tells subscribers to drop the watcher of
    // the earlier folder.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "subscribe null");
}

TEST_F(FileWatcherPathTest, AFileStillBeingWrittenAtTheFolderSignalIsListedWhenOpened)
{
    const QString folder = Folder("race");
    Start(WriteImage(folder, "a.png"));
    m_subscriber.Take();

    // The folder signal of a new file comes at its creation: the scan finds it empty and leaves it out.
    WriteText(folder + "/b.png", QByteArray());
    m_watcher->ProcessDirectoryChanged(true);
    EXPECT_EQ(m_subscriber.Take(), (Log{"nav 0", "del 1"}));

    // Written out, it brings no further folder signal; then File › Open opens it.
    const QString b = WriteImage(folder, "b.png");
    // The folder is the same, but b.png is missing from the list, so opening it brings a new scan
    // and a whole "list" entry. A file already listed would bring only "index 1".
    Open(b);
    EXPECT_EQ(m_subscriber.Take(), (Log{"nav 1", "del 1", "list a.png,b.png @1"}));
    EXPECT_EQ(m_watcher->GetFile(m_watcher->GetCurrentIndex()), QDir::toNativeSeparators(b).toStdString());
}

// Another program copying a photo into the folder makes the file first and writes it afterwards: the file
// that cannot be read yet is watched, its writing is told as a change of it, and the scan then lists it
// (and stops watching it).
TEST_F(FileWatcherPathTest, AFileStillBeingWrittenIsWatchedUntilItCanBeRead)
{
    const QString folder = Folder("copy");
    Start(WriteImage(folder, "b.png"));
    // The watcher was caught from the "subscribe" call; its list of watched files is read below,
    // so the test cannot go on without it.
    ASSERT_TRUE(m_subscriber.folders);
    m_subscriber.Take();

    const QString copied = folder + "/a.png";
    WriteText(copied, QByteArray());
    m_watcher->ProcessDirectoryChanged(true);
    EXPECT_EQ(m_subscriber.Take(), (Log{"nav 0", "del 1"}));
    EXPECT_EQ(m_subscriber.folders->files(), QStringList{QDir::toNativeSeparators(copied)});

    // The spy is connected before the picture is written, so a change told early is not missed.
    QSignalSpy changed(m_subscriber.folders.data(), &QFileSystemWatcher::fileChanged);
    WriteImage(folder, "a.png");
    // Either the signal has already come, or wait() runs the event loop for up to five seconds
    // until it does.
    ASSERT_TRUE(changed.count() > 0 || changed.wait(5000));
    m_watcher->ProcessDirectoryChanged(true);
    // The new a.png sorts before the open b.png, so the index moves from 0 to 1 although the
    // document has not changed.
    EXPECT_EQ(m_subscriber.Take(), (Log{"nav 1", "del 1", "list a.png,b.png @1"}));
    EXPECT_TRUE(m_subscriber.folders->files().isEmpty());
}

TEST_F(FileWatcherPathTest, GivesNoPathOutsideTheList)
{
    const QString folder = Folder("range");
    Start(WriteImage(folder, "a.png"));
    EXPECT_EQ(m_watcher->GetFile(0), QDir::toNativeSeparators(folder + "/a.png").toStdString());
    // With one file only index 0 is valid: -1 lies below the list, 1 is just past its end and 7
    // far past it.
    for (const int index : {-1, 1, 7})
        EXPECT_EQ(m_watcher->GetFile(index), "") << index;
}

TEST(IndexType, SplitsNamesIntoPrefixNumberAndExtension)
{
    struct Case
    {
        QString name;
        QString prefix;
        QString digits;
        qint64 number;
        QString extension;
    };
    // Only the last run of digits before the extension is the number, so IMG_2019_05 splits into
    // "IMG_2019_" and "05", and the last dot starts the extension. Twenty nines do not fit a
    // qint64, which holds 19 digits at most, so the number is 0 while the digits keep their text.
    const std::vector<Case> cases = {
        {"IMG_2019_05.jpg", "IMG_2019_", "05", 5, "jpg"},
        {"12.png", "", "12", 12, "png"},
        {"rudid.jpg", "rudid", "", 0, "jpg"},
        {"a.b.c", "a.b", "", 0, "c"},
        {"x99999999999999999999.png", "x", "99999999999999999999", 0, "png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const std::optional<IndexType> key = IndexType::FromName(c.name);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->prefix, c.prefix);
        EXPECT_EQ(key->digits, c.digits);
        EXPECT_EQ(key->number, c.number);
        EXPECT_EQ(key->extension, c.extension);
    }
    // Without a dot there is no extension, and the result is an empty optional instead of a partly
    // filled key.
    EXPECT_FALSE(IndexType::FromName("README"));
}

TEST(IndexType, OrdersEveryDistinctNameStrictlyAndTotally)
{
    std::vector<IndexType> keys;
    // Six prefixes, six digit texts and three extensions give up to 108 names. Many differ only in
    // letter case or leading zeros, the near-ties where a comparison most easily calls two names
    // equal.
    for (const QString prefix : {"", "IMG_", "img_", "Img_", "IMG", "a"})
        for (const QString digits : {"", "1", "01", "2", "10", "001"})
            for (const QString extension : {"jpg", "JPG", "png"})
                if (const auto key = IndexType::FromName(prefix + digits + "." + extension))
                    keys.push_back(*key);
    for (const IndexType& a : keys) {
        EXPECT_FALSE(a < a) << a.name.toStdString();
        for (const IndexType& b : keys) {
            if (a.name == b.name)
                continue;
            // For two different names exactly one of the two directions must hold. A tie would
            // leave their order in the list to the sorting algorithm.
            EXPECT_NE(a < b, b < a) << a.name.toStdString() << " " << b.name.toStdString();
            if (!(a < b))
                continue;
            // With a before b and b before c, a has to come before c; sorting with a comparison
            // that breaks this has no defined result.
            for (const IndexType& c : keys) {
                if (b < c) {
                    EXPECT_TRUE(a < c)
                        << a.name.toStdString() << " " << b.name.toStdString() << " " << c.name.toStdString();
                }
            }
        }
    }
}

class FileWatcherListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_watcher = std::make_unique<FileWatcherList>();
        m_watcher->AddSubscriber(m_subscriber);
    }
    void TearDown() override { m_watcher->DeleteSubscriber(m_subscriber); }

    // Declared first, so the companion is registered before SetUp makes the watcher and is still
    // there when the watcher is destroyed.
    FakeCompanion m_companion{true};
    std::unique_ptr<FileWatcherList> m_watcher;
    RecordingSubscriber m_subscriber;
};

TEST_F(FileWatcherListTest, AnnouncesAListOnceTheOpenDocumentIsInIt)
{
    EXPECT_EQ(m_subscriber.Take(), (Log{"del 0", "visible 0"}));
    emit m_companion.sendFileList({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"});
    // The list has arrived and browsing comes on, but with no document open there is no current
    // index to give, so no "list" entry comes yet.
    EXPECT_EQ(m_subscriber.Take(), (Log{"del 0", "visible 0", "nav 1"}));

    auto elsewhere = DocumentAt("/q/x.jpg");
    m_watcher->SetWorkspaceController(elsewhere);
    EXPECT_EQ(m_subscriber.Take(), (Log{"del 0", "visible 0", "nav 1"}));

    auto listed = DocumentAt("/p/b.jpg");
    m_watcher->SetWorkspaceController(listed);
    EXPECT_EQ(m_subscriber.Take(), (Log{"del 0", "visible 0", "nav 1", "list a.jpg,b.jpg,c.jpg @1"}));

    // The same list again changes nothing.
    emit m_companion.sendFileList({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"});
    EXPECT_TRUE(m_subscriber.Take().empty());

    auto third = DocumentAt("/p/c.jpg");
    m_watcher->SetWorkspaceController(third);
    // The list was already announced, so a document at its third place brings only the new index,
    // 2.
    EXPECT_EQ(m_subscriber.Take(), (Log{"del 0", "visible 0", "nav 1", "index 2"}));
    EXPECT_FALSE(m_watcher->IsDeleteVisible("/p/c.jpg"));
    EXPECT_FALSE(m_watcher->IsDeleteEnabled("/p/c.jpg"));
    EXPECT_TRUE(m_watcher->OnFileSaved("/p/c.jpg"));

    emit m_companion.sendFileList({"/p/c.jpg"});
    // The open file is now the only one, so browsing goes off, and its index falls from 2 to 0
    // along with the new list.
    EXPECT_EQ(m_subscriber.Take(), (Log{"del 0", "visible 0", "nav 0", "list c.jpg @0"}));
}

TEST_F(FileWatcherListTest, AddsEachSavedFileOnce)
{
    auto document = DocumentAt("/p/a.jpg");
    m_watcher->SetWorkspaceController(document);
    emit m_companion.sendFileList({"/p/a.jpg", "/p/b.jpg"});
    m_subscriber.Take();

    emit m_companion.sendFile("/p/a.jpg", "/p/a_edit.jpg");
    EXPECT_EQ(RecordingSubscriber::Names(m_watcher->GetAllFiles()), "a.jpg,a_edit.jpg,b.jpg");
    // The flags may come before the list, so only the last entry is compared.
    EXPECT_EQ(m_subscriber.Take().back(), "list a.jpg,a_edit.jpg,b.jpg @0");

    // The source differs but the saved path is already listed. Duplicates are told by the saved
    // path, so nothing is added or announced.
    emit m_companion.sendFile("/p/b.jpg", "/p/a_edit.jpg");
    EXPECT_EQ(RecordingSubscriber::Names(m_watcher->GetAllFiles()), "a.jpg,a_edit.jpg,b.jpg");
    EXPECT_TRUE(m_subscriber.Take().empty());

    // A source missing from the list does not stop its saved file from being added.
    emit m_companion.sendFile("/elsewhere/z.jpg", "/p/z_edit.jpg");
    EXPECT_EQ(RecordingSubscriber::Names(m_watcher->GetAllFiles()), "a.jpg,a_edit.jpg,b.jpg,z_edit.jpg");
}

TEST(FileWatcherFactory, ChoosesTheWatcherOnceByTheCompanionLink)
{
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "companion connected" : "no companion");
        FakeCompanion companion(connected);
        std::shared_ptr<IFileWatcher> first;
        {
            FileWatcherFactory factory;
            first = factory.CreateFileWatcher();
        }
        EXPECT_EQ(companion.asked, std::vector<int>{1});
        EXPECT_EQ(dynamic_cast<FileWatcherList*>(first.get()) != nullptr, connected);
        EXPECT_EQ(dynamic_cast<FileWatcherPath*>(first.get()) != nullptr, !connected);

        // The link now gives the opposite answer, yet a second factory hands out the same watcher
        // and does not ask again: the choice holds until the process slot is emptied.
        companion.connected = !connected;
        FileWatcherFactory again;
        EXPECT_EQ(again.CreateFileWatcher(), first);
        EXPECT_EQ(companion.asked.size(), 1u);

        const std::weak_ptr<IFileWatcher> watched = first;
        {
            FileWatcherDeleter deleter;
        }
        // The empty slot also lets the next pass choose afresh; a watcher left there would be
        // handed out without a connection check.
        EXPECT_EQ(ProcessFileWatcher(), nullptr);
        EXPECT_FALSE(watched.expired());
        first.reset();
        EXPECT_TRUE(watched.expired());
    }
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

#include "FileWatcherTest.moc"
