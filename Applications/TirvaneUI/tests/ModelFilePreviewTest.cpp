/*
 * Checks a list model of file thumbnails, first against a fake preview manager and then against
 * the real one with a picture on disk. The fixture gives the model its size, frame, placeholder
 * and error picture and then a file list. Reading a row's icon sends a request over the
 * ObjectsConnector bus, which the fake records under the file's path. A test then delivers a
 * result to the recorded requester and reads a pixel of the icon again. The fake keeps raw
 * requester pointers, so it relies on the unregister message to drop a request that is no longer
 * wanted.
 */
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/FilmStrip/ModelFilePreview.h>

#include <TirvaneUtil/Utils/PreviewRequester/IPreviewSimpleSource.h>
#include <TirvaneUtil/Utils/PreviewRequester/PreviewRequestManager.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <BaseRuntime/Path/ioPath.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <QDateTime>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// Stands in for the preview manager on the bus: keeps the requests, answers from its own cache at once,
// and lets the test deliver results.
class FakePreviewManager : public QObject
{
    Q_OBJECT
public:
    FakePreviewManager()
    {
        using Util::ObjectsConnector;
        namespace Int = TirvaneInt::IObjectsConnectorID;
        // SLOT turns the signature into text, so the compiler does not notice when it stops
        // matching. A change to the parameters of OnRegister has to be repeated here and in the
        // destructor.
        ObjectsConnector::registerReceiver(
            Int::REGISTER_PREVIEW_REQUEST, this,
            SLOT(OnRegister(RudidUtil::IPreviewRequester*, const QString&, const ioPath&, int, int)));
        ObjectsConnector::registerReceiver(Int::UNREGISTER_PREVIEW_REQUEST, this,
                                           SLOT(OnUnregister(RudidUtil::IPreviewRequester*)));
    }
    ~FakePreviewManager() override
    {
        using Util::ObjectsConnector;
        namespace Int = TirvaneInt::IObjectsConnectorID;
        // Undoes the constructor's registrations with the same identifiers and slot texts. The
        // fixture makes a new fake for each test, and two of them must not answer on the bus
        // together.
        ObjectsConnector::unregisterReceiver(
            Int::REGISTER_PREVIEW_REQUEST, this,
            SLOT(OnRegister(RudidUtil::IPreviewRequester*, const QString&, const ioPath&, int, int)));
        ObjectsConnector::unregisterReceiver(Int::UNREGISTER_PREVIEW_REQUEST, this,
                                             SLOT(OnUnregister(RudidUtil::IPreviewRequester*)));
    }

    // Finished pictures by UTF-8 path. A Final delivery fills it, and a test may seed it to have
    // the first request answered at once.
    std::map<std::string, QPixmap> cache;
    // Requests still waiting for an answer, one per path; a second request for the same path
    // replaces the first. The pointers are not owned.
    std::map<std::string, RudidUtil::IPreviewRequester*> requests;
    // Paths in the order they were asked for, including those answered from the cache, so a test
    // can prove that a file was not asked for twice.
    std::vector<std::string> asked;
    QSize askedSize;

    // Delivers to the request of the file, as the manager does from its workers.
    void Deliver(const std::string& path, RudidUtil::IPreviewRequester::Mode mode, const QPixmap& pixmap)
    {
        const auto it = requests.find(path);
        ASSERT_NE(it, requests.end()) << path;
        // Copied out first, because the erase below invalidates the iterator.
        RudidUtil::IPreviewRequester* requester = it->second;
        // Final and Failed end a request, while Preliminary leaves it pending so that a later
        // delivery still finds it. The erase and the cache entry come before SetPixmap, so a
        // request made from inside that call already meets the finished state.
        if (mode == RudidUtil::IPreviewRequester::Final || mode == RudidUtil::IPreviewRequester::Failed)
            requests.erase(it);
        if (mode == RudidUtil::IPreviewRequester::Final)
            cache[path] = pixmap;
        requester->SetPixmap(mode, pixmap);
    }

public slots:
    void OnRegister(RudidUtil::IPreviewRequester* requester, const QString&, const ioPath& path, int width,
                    int height)
    {
        asked.push_back(path.utf8string());
        askedSize = QSize(width, height);
        const auto cached = cache.find(path.utf8string());
        if (cached != cache.end()) {
            // The requester has its picture before this slot returns, and nothing is added to the
            // pending requests.
            requester->SetPixmap(RudidUtil::IPreviewRequester::Cached, cached->second);
            return;
        }
        requests[path.utf8string()] = requester;
    }
    void OnUnregister(RudidUtil::IPreviewRequester* requester)
    {
        // A requester may be pending under several paths, so the whole map is searched. Erase
        // returns the following iterator, which keeps the loop valid.
        for (auto it = requests.begin(); it != requests.end();)
            it = it->second == requester ? requests.erase(it) : std::next(it);
    }
};

namespace {

// The default size equals the preview size that SetUp gives the model.
QPixmap Solid(QColor color, QSize size = QSize(40, 30))
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

QRgb Pixel(const QIcon& icon, QIcon::Mode mode, QPoint at)
{
    return icon.pixmap(QSize(40, 30), mode, QIcon::Off).toImage().pixel(at);
}

class ModelFilePreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The arguments of layoutChanged have these types, and QSignalSpy can record them only
        // once they are registered as metatypes.
        qRegisterMetaType<QList<QPersistentModelIndex>>();
        qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // pictures.
        ASSERT_TRUE(m_folder.isValid());
        m_empty = m_folder.filePath("empty.png");
        m_error = m_folder.filePath("error.png");
        ASSERT_TRUE(Solid(Qt::white).save(m_empty));
        ASSERT_TRUE(Solid(Qt::red).save(m_error));
        // An invalid index addresses the model's settings rather than a row. The settings are in
        // place before SetFiles gives the model its rows.
        m_model.setData(QModelIndex(), QSize(40, 30), ModelFilePreview::PreviewSizeRole);
        m_model.setData(QModelIndex(), 2, ModelFilePreview::BorderWidthRole);
        m_model.setData(QModelIndex(), QColor(Qt::yellow), ModelFilePreview::BorderColorRole);
        m_model.setData(QModelIndex(), m_error, ModelFilePreview::ErrorPreviewRole);
        m_model.setData(QModelIndex(), m_empty, ModelFilePreview::EmptyPreviewRole);
        SetFiles({"/p/a.jpg", "/p/b.jpg"});
    }
    void SetFiles(const std::vector<std::string>& files)
    {
        // The role takes the whole list as a vector of strings, but read back with a row's index
        // it gives that row's path alone.
        m_model.setData(QModelIndex(), QVariant::fromValue(files), ModelFilePreview::PathRole);
    }
    // Reading the decoration is what makes the model ask for a picture, so this call has a side
    // effect that several tests use on purpose.
    QIcon Icon(int row) { return m_model.data(m_model.index(row), Qt::DecorationRole).value<QIcon>(); }
    // The colour of the active look, which is the picture as delivered.
    QRgb Shown(int row) { return Pixel(Icon(row), QIcon::Active, QPoint(20, 15)); }

    QTemporaryDir m_folder;
    QString m_empty;
    QString m_error;
    // Declared before the model, so it is destroyed after it: a request the model withdraws while
    // being destroyed still finds the fake on the bus.
    FakePreviewManager m_manager;
    ModelFilePreview m_model;
};

TEST_F(ModelFilePreviewTest, ShowsThePlaceholderUntilTheThumbnailArrives)
{
    // The model announces a new picture through layoutChanged, so the count of this signal is the
    // count of repaints.
    QSignalSpy repaint(&m_model, &QAbstractItemModel::layoutChanged);
    EXPECT_EQ(Shown(0), QColor(Qt::white).rgb());
    EXPECT_EQ(m_manager.askedSize, QSize(40, 30));
    // A second read while the request is pending must show the placeholder again without sending
    // another request.
    EXPECT_EQ(Shown(0), QColor(Qt::white).rgb());
    EXPECT_EQ(m_manager.asked.size(), 1u) << "one request per file in flight";

    m_manager.Deliver("/p/a.jpg", RudidUtil::IPreviewRequester::Preliminary, Solid(Qt::gray));
    EXPECT_EQ(repaint.count(), 1);
    EXPECT_EQ(Shown(0), QColor(Qt::gray).rgb());

    m_manager.Deliver("/p/a.jpg", RudidUtil::IPreviewRequester::Final, Solid(Qt::blue));
    EXPECT_EQ(repaint.count(), 2);
    EXPECT_EQ(Shown(0), QColor(Qt::blue).rgb());
    EXPECT_TRUE(m_manager.requests.empty()) << "answered from the cache, nothing left pending";
}

TEST_F(ModelFilePreviewTest, FailuresStayWhileListedAndMissingFilesKeepThePlaceholder)
{
    // The icons are thrown away; the two calls are there to send the requests for a and b.
    Icon(0);
    Icon(1);
    m_manager.Deliver("/p/a.jpg", RudidUtil::IPreviewRequester::Failed, QPixmap());
    EXPECT_EQ(Shown(0), QColor(Qt::red).rgb());
    EXPECT_EQ(Shown(0), QColor(Qt::red).rgb());
    EXPECT_EQ(m_manager.asked, (std::vector<std::string>{"/p/a.jpg", "/p/b.jpg"})) << "not asked again";
    // b is missing: the manager never answers.
    EXPECT_EQ(Shown(1), QColor(Qt::white).rgb());

    // Still listed: still failed. Gone and back: asked anew.
    SetFiles({"/p/a.jpg"});
    EXPECT_EQ(Shown(0), QColor(Qt::red).rgb());
    // Dropping a from the list makes the model forget its failure. When a returns it is asked for
    // a second time and shows the white placeholder while that request is pending.
    SetFiles({"/p/b.jpg"});
    SetFiles({"/p/a.jpg", "/p/b.jpg"});
    EXPECT_EQ(Shown(0), QColor(Qt::white).rgb());
    EXPECT_EQ(m_manager.asked.back(), "/p/a.jpg");
}

TEST_F(ModelFilePreviewTest, LateResultsReachTheFileTheyWereAskedFor)
{
    Icon(0);  // a asked at row 0
    // Moves a from row 0 to row 1 while its request is pending. Deliver asserts that the request
    // is still there, so a list change must keep the requests of files that stay, and the result
    // must follow the path and not the row.
    SetFiles({"/p/c.jpg", "/p/a.jpg"});
    EXPECT_EQ(m_model.rowCount(), 2);
    EXPECT_EQ(Shown(0), QColor(Qt::white).rgb());  // c asked at row 0
    m_manager.Deliver("/p/a.jpg", RudidUtil::IPreviewRequester::Failed, QPixmap());
    EXPECT_EQ(Shown(0), QColor(Qt::white).rgb()) << "c is not marked failed";
    EXPECT_EQ(Shown(1), QColor(Qt::red).rgb());

    // A file that leaves the list has its request withdrawn.
    SetFiles({"/p/a.jpg"});
    // The request for c was sent by the read of row 0 above and never answered, so it would still
    // be in the map had the model not withdrawn it.
    EXPECT_EQ(m_manager.requests.count("/p/c.jpg"), 0u);
}

TEST_F(ModelFilePreviewTest, AnswersRolesAsTheViewReadsThem)
{
    EXPECT_EQ(m_model.data(QModelIndex(), ModelFilePreview::PreviewSizeRole).toSize(), QSize(40, 30));
    EXPECT_EQ(m_model.data(m_model.index(1), Qt::ToolTipRole).toString(), "b.jpg");
    EXPECT_EQ(m_model.data(m_model.index(1), ModelFilePreview::PathRole).toString(), "/p/b.jpg");
    EXPECT_FALSE(m_model.data(m_model.index(1), Qt::DisplayRole).isValid());
    // A role the model does not store is refused with false.
    EXPECT_FALSE(m_model.setData(QModelIndex(), 1, Qt::DisplayRole));
    EXPECT_FALSE(m_model.data(QModelIndex(), Qt::DecorationRole).isValid());

    // The spies are made after SetUp has set its list, so that reset is not counted.
    QSignalSpy reset(&m_model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
    m_model.setData(QModelIndex(), QColor(Qt::green), ModelFilePreview::BorderColorRole);
    EXPECT_EQ(reset.count() + changed.count(), 0) << "settings repaint nothing";
    SetFiles({"/p/b.jpg"});
    EXPECT_EQ(reset.count(), 1);
}

TEST_F(ModelFilePreviewTest, DrawsTheRestingAndSelectedLooks)
{
    // With the cache seeded, the first read already returns the finished picture and leaves no
    // request pending.
    m_manager.cache["/p/a.jpg"] = Solid(Qt::white);
    const QIcon icon = Icon(0);
    EXPECT_TRUE(m_manager.requests.empty());

    // Resting: darkened most at the top, by black from alpha 71 down to 2.
    const QImage normal = icon.pixmap(QSize(40, 30), QIcon::Normal, QIcon::Off).toImage();
    // Black with alpha 71 over white leaves 255 * (255 - 71) / 255 = 184 in the top row; alpha 2
    // leaves 253 in the bottom row. The tolerances allow for rounding in the gradient.
    EXPECT_NEAR(qRed(normal.pixel(20, 0)), 255 - 71, 2);
    EXPECT_NEAR(qRed(normal.pixel(20, 29)), 253, 3);
    EXPECT_LT(qRed(normal.pixel(20, 5)), qRed(normal.pixel(20, 25)));

    // Selected: a frame of width 2 whose last pixel is at (40 - 2 - 1, 30 - 2 - 1).
    const QImage selected = icon.pixmap(QSize(40, 30), QIcon::Selected, QIcon::Off).toImage();
    EXPECT_EQ(selected.pixel(0, 0), QColor(Qt::yellow).rgb());
    EXPECT_EQ(selected.pixel(37, 27), QColor(Qt::yellow).rgb());
    // This corner lies beyond the frame's last pixel, so the picture shows through. The centre
    // below is pure white, which proves that the selected look is not darkened.
    EXPECT_EQ(selected.pixel(39, 29), QColor(Qt::white).rgb());
    EXPECT_EQ(selected.pixel(20, 15), QColor(Qt::white).rgb());
}

// A store that keeps nothing, as the editing window's.
class KeepNothingSource : public RudidUtil::IPreviewSimpleSource
{
public:
    void AddPreviewCache(const CacheItems&) const override {}
    // No frame ever comes from this store, so a picture that appears in the test cannot have been
    // read from it.
    std::vector<CachedFrame> GetPreviewCache(const std::vector<ioPath>&) const override { return {}; }
    void DeletePreviewCache(const std::vector<ioPath>&) const override {}
};

TEST(ModelFilePreviewWithManager, AFileChangedOnDiskShowsItsNewPicture)
{
    // Uses the real manager instead of the fake, so the runtime has to be started before the
    // manager is created.
    Testing::StartRuntime();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("photo.jpg");
    // Sets the modification time explicitly, so the two versions differ by about a minute even
    // where file times are coarse. The 160 by 120 picture has the same 4:3 shape as the 40 by 30
    // preview. A failed assertion leaves this lambda but not the test.
    const auto write = [&](QColor color, int secondsAgo) {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(path, "JPG", 95));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                     QFileDevice::FileModificationTime));
    };
    write(Qt::red, 60);

    // Declared before the model so that it outlives it.
    const std::unique_ptr<RudidUtil::ICache> manager =
        PreviewRequestManager::Create(std::make_shared<KeepNothingSource>());
    ModelFilePreview model;
    model.setData(QModelIndex(), QSize(40, 30), ModelFilePreview::PreviewSizeRole);
    model.setData(QModelIndex(), QVariant::fromValue(std::vector<std::string>{path.toStdString()}),
                  ModelFilePreview::PathRole);
    // A null icon becomes an invalid colour, which both colour checks below reject, so an icon
    // that is still pending counts as neither red nor blue.
    const auto shown = [&] {
        const QIcon icon = model.data(model.index(0), Qt::DecorationRole).value<QIcon>();
        return icon.isNull() ? QColor()
                             : QColor(icon.pixmap(QSize(40, 30), QIcon::Active).toImage().pixel(20, 15));
    };
    // JPEG does not keep colours exactly, so wide limits are used instead of equality.
    const auto reddish = [](const QColor& c) { return c.isValid() && c.red() > 200 && c.blue() < 60; };
    const auto bluish = [](const QColor& c) { return c.isValid() && c.blue() > 200 && c.red() < 60; };

    EXPECT_FALSE(shown().isValid()) << "no placeholder set: an empty icon while pending";
    ASSERT_TRUE(Testing::WaitFor([&] { return reddish(shown()); }, 20000));

    write(Qt::blue, 0);
    // Directly after the change the icon may be empty or already blue, but it must not be red.
    EXPECT_FALSE(reddish(shown())) << "the old picture is not shown for the changed file";
    EXPECT_TRUE(Testing::WaitFor(
        [&] {
            // Red is checked on every poll, so the old picture coming back for a moment fails the
            // test even if blue arrives later.
            const QColor c = shown();
            EXPECT_FALSE(reddish(c));
            return bluish(c);
        },
        20000));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

#include "ModelFilePreviewTest.moc"
