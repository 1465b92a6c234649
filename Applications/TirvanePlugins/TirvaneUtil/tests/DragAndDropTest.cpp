// Drag and drop: what is accepted at enter, what a drop opens, and how each failure is reported, with
// links fetched from a server on 127.0.0.1.
#include "TirvaneUtilTestEnvironment.h"

#include <TirvaneUtil/UI/DragAndDropBase/DragAndDropBase.h>
#include <TirvaneUtil/UI/DragAndDropBase/DragHandler.h>
#include <TirvaneUtil/UI/DragAndDropBase/IDragAndDropUser.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <Testing/LocalHttpServer.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <EditCore/Exceptions/DownloadExceptionTirvane.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <boost/exception/get_error_info.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::LocalHttpServer;
using Zelbor::Testing::StartRuntime;
using Zelbor::Testing::WaitFor;

// Takes the place of the real user of the drop object and records what it is asked to open, so a
// test can compare lists afterwards.
struct DropUser : IDragAndDropUser
{
    // The size is enough to tell which picture arrived, because the test pictures differ: 12 by 8
    // on disk, 30 by 20 from the server, 6 by 5 in the mime data.
    void OpenImage(const QPixmap& pixmap) override { images.push_back(pixmap.size()); }
    void OpenFile(const QString& path) override { files.push_back(path); }
    std::vector<QSize> images;
    QStringList files;
};

// One reported failure, flattened from the event and the exception inside it so that plain
// comparisons work.
struct Failure
{
    // Stays 0 when the exception carries no code, and becomes -1 when it is of another type than
    // DownloadExceptionTirvane.
    int code = 0;
    std::string description;
    std::string eventName;
    std::string fileName;
};

class DragAndDropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartRuntime();
        ASSERT_TRUE(m_folder.isValid());
        // The check reads m_online when it is called, so a test can go offline between drops
        // without installing a new check.
        DragAndDropBase::SetInternetCheck([this] { return m_online; });
        m_drop = std::make_unique<DragAndDropBase>(m_user);
        QObject::connect(m_drop.get(), &DragAndDropBase::throwEvent,
                         [this](const DovizIded::ICoreEventHandler::ThrowEvent& event) { Record(event); });
    }
    // The check is static and its lambda holds this fixture's address, so it has to be replaced
    // before the fixture is destroyed.
    void TearDown() override { DragAndDropBase::SetInternetCheck({}); }

    void Record(const DovizIded::ICoreEventHandler::ThrowEvent& event)
    {
        Failure failure;
        failure.eventName = event.eventName;
        // An event without a file name leaves fileName empty, which a failing case would then show
        // as a mismatch.
        const auto name = event.params.find(DovizIded::IStatisticsEventHandler::KEY_FILE_NAME);
        if (name != event.params.end())
            failure.fileName = name->second;
        try {
            // Rethrowing is how the concrete type behind the stored exception pointer is
            // recovered; the catch clauses then sort it.
            boost::rethrow_exception(event.exception);
        } catch (const DovizIded::DownloadExceptionTirvane& error) {
            // get_error_info gives null when the exception was thrown without that piece of
            // information, so the default has to stand in that case.
            if (const auto* code = boost::get_error_info<DovizIded::TagDovizIdedErrorCode>(error))
                failure.code = *code;
            if (const auto* text = boost::get_error_info<TagDescription>(error))
                failure.description = *text;
        } catch (...) {
            // Keeps an exception of an unexpected type apart from a download exception that merely
            // lacks a code.
            failure.code = -1;
        }
        m_failures.push_back(failure);
    }

    // The default content is a single letter, so a file made this way holds no picture. The check
    // is an EXPECT because ASSERT cannot be used in a function that returns a value. The file is
    // closed when the QFile goes out of scope.
    QString File(const QString& name, const QByteArray& bytes = QByteArray("x"))
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // QImage picks the format from the suffix, so the name has to end in one it can write, such as
    // .png.
    QString Picture(const QString& name)
    {
        const QString path = m_folder.filePath(name);
        QImage image(12, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    static QByteArray PngBytes()
    {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // A buffer has no file name to take a format from, so it is named here.
        image.save(&buffer, "PNG");
        return bytes;
    }
    static std::unique_ptr<QMimeData> Links(const QList<QUrl>& urls)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        return data;
    }
    // Sets plain text and no URL list, so the link has to be recognised from the text itself.
    static std::unique_ptr<QMimeData> Text(const QString& text)
    {
        auto data = std::make_unique<QMimeData>();
        data->setText(text);
        return data;
    }
    // Waits for the fetch of a drop to end.
    bool Settled()
    {
        // A fetch outlives the Drop call that started it, so tests wait here before they look at
        // results. False means the fetch was still running when the wait gave up.
        return WaitFor([this] { return !m_drop->IsDownloading(); });
    }

    QTemporaryDir m_folder;
    bool m_online = true;
    DropUser m_user;
    // Declared after m_user and m_online, so it is destroyed while the user it was built with and
    // the flag its check reads still exist.
    std::unique_ptr<DragAndDropBase> m_drop;
    std::vector<Failure> m_failures;
};

TEST_F(DragAndDropTest, DragEnterAcceptsPicturesUrlsAndOpenableLinks)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QMimeData picture;
    picture.setImageData(image);
    // A text file is accepted at enter although dropping it alone fails, as the first case of the
    // failing drops shows.
    const std::unique_ptr<QMimeData> local = Links({QUrl::fromLocalFile(File("notes.txt"))});
    // Text counts as a link when it has an http or https scheme, a host and a picture suffix. The
    // suffix comes from the path: in a/b.png?x=1 the query is left out. The refused entries each
    // break one of these conditions, except the empty one.
    struct Case
    {
        const char* text;
        bool accepted;
    } const links[] = {
        {"http://example.com/photo.jpg", true},
        {"https://example.com/a/b.png?x=1", true},
        {"example.com/photo.jpg", false},
        {"http:///photo.jpg", false},
        {"http://example.com/notes.txt", false},
        {"file:///tmp/photo.jpg", false},
        {"", false},
    };
    EXPECT_TRUE(m_drop->DragEnter(&picture));
    EXPECT_TRUE(m_drop->DragEnter(local.get())) << "URLs are not examined at enter";
    for (const Case& c : links)
        EXPECT_EQ(m_drop->DragEnter(Text(c.text).get()), c.accepted) << c.text;

    // Each switch is turned back on before the next is tried, so every refusal has a single cause.
    m_drop->OnSetFileDropEnabled(false);
    EXPECT_FALSE(m_drop->DragEnter(&picture));
    m_drop->OnSetFileDropEnabled(true);
    m_drop->OnSetOpenFilesEnabled(false);
    EXPECT_FALSE(m_drop->DragEnter(&picture));
    m_drop->OnSetOpenFilesEnabled(true);
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    // The refusal depends on the application seeing an active modal window, so the test waits
    // until Qt reports one.
    ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
    EXPECT_FALSE(m_drop->DragEnter(&picture));
    modal.hide();
    // Accepting the same picture again shows that the open dialog was what blocked it.
    EXPECT_TRUE(m_drop->DragEnter(&picture));
}

TEST_F(DragAndDropTest, DropOpensPicturesAndTheFirstOpenableLocalFile)
{
    QImage image(6, 5, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The linked file is a valid picture of 12 by 8, so the recorded 6 by 5 proves that the image
    // data was opened and not the file.
    auto both = Links({QUrl::fromLocalFile(Picture("ignored.png"))});
    both->setImageData(image);
    EXPECT_TRUE(m_drop->Drop(both.get()));
    ASSERT_EQ(m_user.images.size(), 1u);
    EXPECT_EQ(m_user.images[0], QSize(6, 5));
    EXPECT_TRUE(m_user.files.isEmpty()) << "the picture wins over the URLs";

    const QString first = Picture("first.png");
    // The text file is passed over, first.png opens and second.png is left alone. The temporary
    // mime data lives until the end of the statement, which covers the whole Drop call.
    EXPECT_TRUE(m_drop->Drop(Links({QUrl::fromLocalFile(File("notes.txt")), QUrl::fromLocalFile(first),
                                    QUrl::fromLocalFile(Picture("second.png"))})
                                 .get()));
    EXPECT_EQ(m_user.files, QStringList{first});
    EXPECT_TRUE(m_failures.empty());
}

TEST_F(DragAndDropTest, EachFailingDropReportsOnceWithItsCodeAndName)
{
    LocalHttpServer server;
    server.Set("/photo.png", LocalHttpServer::Ok(PngBytes()));
    LocalHttpServer::Response silent;
    // The head promises 100000 bytes and the response is held with no body, so the fetch can end
    // only by running out of time.
    silent.head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000";
    silent.hold = true;
    server.Set("/silent.png", silent);

    struct Case
    {
        const char* what;
        // A function rather than finished data, so the mime data and any local file are made when
        // the case runs.
        std::function<std::unique_ptr<QMimeData>()> data;
        bool online;
        int code;  // 0: the picture opens
        // The name expected in the report: the bare file name for a local file, the full address
        // for a link.
        std::string name;
    };
    const QString missing = server.Url("/missing.png").toString();
    const QString slow = server.Url("/silent.png").toString();
    const Case cases[] = {
        {"unopenable local file", [&] { return Links({QUrl::fromLocalFile(File("notes.txt"))}); }, true,
         DovizIded::OpenFileError, "notes.txt"},
        {"remote picture", [&] { return Links({server.Url("/photo.png")}); }, true, 0, ""},
        {"remote link as text", [&] { return Text(server.Url("/photo.png").toString()); }, true, 0, ""},
        {"no connection", [&] { return Links({server.Url("/photo.png")}); }, false, DovizIded::ConnectionLost,
         server.Url("/photo.png").toString().toStdString()},
        {"not found", [&] { return Links({QUrl(missing)}); }, true, DovizIded::DownloadFileError,
         missing.toStdString()},
        {"ftp", [&] { return Links({QUrl("ftp://127.0.0.1/photo.png")}); }, true,
         DovizIded::DownloadFileError, "ftp://127.0.0.1/photo.png"},
        {"silent server", [&] { return Links({QUrl(slow)}); }, true, DovizIded::TimeoutExpired,
         slow.toStdString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one drop object and one user, so what the previous case left has to go
        // before the counts mean anything.
        m_failures.clear();
        m_user.images.clear();
        m_online = c.online;
        // The server keeps its request list across cases, so transfers are measured as a
        // difference.
        const int requestsBefore = server.Requests().size();
        // Set up before the drop so that a finish signal sent early is still counted.
        QSignalSpy finished(m_drop.get(), &DragAndDropBase::dragAndDropFinished);
        QElapsedTimer clock;
        clock.start();
        // A remote picture also gives false, since it opens after Drop has returned; true is for
        // something opened during the call.
        EXPECT_FALSE(m_drop->Drop(c.data().get()));
        ASSERT_TRUE(Settled());
        if (c.code == 0) {
            EXPECT_EQ(m_user.images, std::vector<QSize>{QSize(30, 20)});
            EXPECT_TRUE(m_failures.empty());
        } else {
            EXPECT_TRUE(m_user.images.empty());
            ASSERT_EQ(m_failures.size(), 1u);
            EXPECT_EQ(m_failures[0].code, c.code);
            EXPECT_EQ(m_failures[0].description, "Cannot open uri");
            EXPECT_EQ(m_failures[0].eventName, DovizIded::IStatisticsEventHandler::NAME_FILE_OPEN_ERROR);
            EXPECT_EQ(m_failures[0].fileName, c.name);
        }
        // Being offline or using ftp has to fail before the server is contacted. The local file
        // falls through both branches, as no transfer is checked for it.
        if (!c.online || std::string(c.what) == "ftp") {
            EXPECT_EQ(server.Requests().size(), requestsBefore) << "no transfer";
        } else if (c.code != DovizIded::OpenFileError) {
            // Exactly one more request also rules out a second attempt after a missing page or a
            // timeout.
            EXPECT_EQ(server.Requests().size(), requestsBefore + 1) << "one transfer";
        }
        ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
        // The finish signal comes no sooner than 650 ms after the drop, even when the failure is
        // known at once.
        EXPECT_GE(clock.elapsed(), 650);
    }
}

// Links of a second drop that arrives while the first drop's links are fetched are ignored.
TEST_F(DragAndDropTest, OneDropOfLinksAtATime)
{
    LocalHttpServer server;
    LocalHttpServer::Response silent;
    silent.head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000";
    silent.hold = true;
    server.Set("/silent.png", silent);
    server.Set("/photo.png", LocalHttpServer::Ok(PngBytes()));
    EXPECT_FALSE(m_drop->Drop(Links({server.Url("/silent.png")}).get()));
    // Waits until the server has seen the first request, so the second drop certainly falls inside
    // a running fetch.
    ASSERT_TRUE(WaitFor([&] { return server.Requests().size() == 1; }));
    EXPECT_FALSE(m_drop->Drop(Links({server.Url("/photo.png")}).get()));
    ASSERT_TRUE(Settled());
    // The second link was not merely dropped at the end but was never requested, and its picture
    // did not open.
    EXPECT_EQ(server.Requests(), QStringList{"/silent.png"});
    EXPECT_TRUE(m_user.images.empty());
    ASSERT_EQ(m_failures.size(), 1u);
    EXPECT_EQ(m_failures[0].code, DovizIded::TimeoutExpired);
}

// The view's side of GET_DRAG: hands out its drop object.
class DropOwner : public QObject
{
    Q_OBJECT

public:
    explicit DropOwner(DragAndDropBase* drag) : m_drag(drag) {}
    int asked = 0;

public slots:
    // The answer goes back through the reference to the caller's pointer. The parameter type has
    // to match the text given to SLOT at registration, because Qt compares them as strings.
    void OnGetDrag(DragAndDropBase*& drag)
    {
        ++asked;
        drag = m_drag;
    }

private:
    DragAndDropBase* m_drag;
};

TEST_F(DragAndDropTest, DragHandlerKeepsTheFirstDropObjectItIsGiven)
{
    DragHandler lonely;
    // Asked before any receiver is registered, so the pointer stays null.
    EXPECT_EQ(lonely.GetDrag(), nullptr) << "nobody answers";

    DropOwner owner(m_drop.get());
    Util::ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::GET_DRAG, &owner,
                                             SLOT(OnGetDrag(DragAndDropBase*&)), false);
    DragHandler handler;
    EXPECT_EQ(handler.GetDrag(), m_drop.get());
    // The second call gives the same object without another request, which is why the owner is
    // asked just once.
    EXPECT_EQ(handler.GetDrag(), m_drop.get());
    EXPECT_EQ(owner.asked, 1);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

#include "DragAndDropTest.moc"
