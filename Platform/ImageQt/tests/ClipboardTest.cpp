/*
 * Tests the clipboard functions against the application's own clipboard, which outlives a single
 * test, so the fixture clears it before each one. Data goes in through CopyToClipboard;
 * CheckClipboardHasData then reports its kind and GetClipboardData delivers it, both through
 * callbacks on a user object that records them. The tests look at what was recorded, and in places
 * at the raw mime data.
 */
#include <ImageQt/Clipboard/Clipboard.h>
#include <ImageQt/Clipboard/IClipboardUser.h>
#include <ImageQt/Images/ImageUtils.h>

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QObject>
#include <QPixmap>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace RudidUtil {
namespace {

class RecordingUser : public IClipboardUser
{
public:
    // The default id and version stand for the product that copies; tests pass other values to
    // play a different product or version.
    explicit RecordingUser(QString id = "glimmora", QString version = "1.2.3")
        : m_id(std::move(id)), m_version(std::move(version))
    {
    }

    void ClipboardHasData(ClipboardDataType type) override { kinds.push_back(type); }
    void SetImage(const QPixmap& image) override { images.push_back(image); }
    void SetSceneItems(const std::string& items) override { sceneItems.push_back(items); }
    QString GetProductVersion() const override { return m_version; }
    QString GetProductId() const override { return m_id; }

    // The three lists keep growing over a test; only Check empties one of them, kinds.
    std::vector<ClipboardDataType> kinds;
    std::vector<QPixmap> images;
    std::vector<std::string> sceneItems;

private:
    QString m_id;
    QString m_version;
};

class ClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(QGuiApplication::clipboard(), nullptr);
        QGuiApplication::clipboard()->clear();
    }

    // Clears the earlier kinds first, so exactly one report is expected for each check. If none
    // came, the fallback avoids calling back() on an empty list.
    ClipboardDataType Check(RecordingUser& user)
    {
        user.kinds.clear();
        CheckClipboardHasData(user);
        EXPECT_EQ(user.kinds.size(), 1u);
        return user.kinds.empty() ? ClipboardNoData : user.kinds.back();
    }

    RecordingUser m_user;
    Util::ImageUtils m_imageUtils;
};

QPixmap TestPixmap()
{
    QImage image(6, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y) {
        // The left three columns are opaque and the right three fully transparent; pixel (2, 1) is
        // red 80, green 60, blue 200, alpha 255.
        for (int x = 0; x < 6; ++x)
            image.setPixel(x, y, qRgba(x * 40, y * 60, 200, x < 3 ? 255 : 0));
    }
    return QPixmap::fromImage(image);
}

TEST_F(ClipboardTest, AnEmptyClipboardHasNothingToPaste)
{
    EXPECT_EQ(Check(m_user), ClipboardNoData);
    GetClipboardData(m_user, m_imageUtils);
    EXPECT_TRUE(m_user.images.empty());
    EXPECT_TRUE(m_user.sceneItems.empty());
    // One entry comes from Check and the second from GetClipboardData, which reports the kind as
    // well.
    EXPECT_EQ(m_user.kinds, std::vector<ClipboardDataType>({ClipboardNoData, ClipboardNoData}));
}

TEST_F(ClipboardTest, PicturesComeBackWithTheirPixelsAndAlpha)
{
    const QPixmap pixmap = TestPixmap();
    CopyToClipboard(m_user, pixmap, QPixmap());
    EXPECT_EQ(Check(m_user), ClipboardImage);

    GetClipboardData(m_user, m_imageUtils);
    ASSERT_EQ(m_user.images.size(), 1u);
    // A pixmap may hold its pixels in another format, so both sides are brought to Format_ARGB32
    // before they are compared.
    const QImage expected = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(m_user.images[0].toImage().convertToFormat(QImage::Format_ARGB32), expected);

    // Pictures are for everyone, whoever put them there.
    RecordingUser stranger("other product", "9");
    EXPECT_EQ(Check(stranger), ClipboardImage);
}

TEST_F(ClipboardTest, AnOpaqueRenditionIsOfferedBesideThePicture)
{
    QPixmap opaque(6, 4);
    opaque.fill(Qt::white);
    CopyToClipboard(m_user, TestPixmap(), opaque);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    QImage jpeg;
    // Decoded and compared by size only, since JPEG does not keep exact pixel values.
    EXPECT_TRUE(jpeg.loadFromData(data->data("image/jpeg"), "JPEG"));
    EXPECT_EQ(jpeg.size(), QSize(6, 4));

    // Alone, the opaque rendition is the picture.
    QGuiApplication::clipboard()->clear();
    CopyToClipboard(m_user, QPixmap(), opaque);
    EXPECT_EQ(Check(m_user), ClipboardImage);

    // Nothing to copy leaves the clipboard as it is.
    CopyToClipboard(m_user, "items");
    // The items copied just before must still be found, so two null pixmaps neither replace nor
    // clear the content.
    CopyToClipboard(m_user, QPixmap(), QPixmap());
    EXPECT_EQ(Check(m_user), ClipboardSceneItems);
}

TEST_F(ClipboardTest, SceneItemsComeBackOnlyToTheProductAndVersionThatCopiedThem)
{
    // The length is given because the text contains a zero byte, where a plain literal would end:
    // 17 characters of JSON, the zero, 6 letters and the byte 0xFF make 25.
    const std::string items("{\"items\": [1, 2]}\0binary\xff", 25);
    CopyToClipboard(m_user, items);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(SCENE_ITEMS_MIME_TYPE).size(), 25);
    EXPECT_EQ(Check(m_user), ClipboardSceneItems);

    GetClipboardData(m_user, m_imageUtils);
    EXPECT_EQ(m_user.sceneItems, std::vector<std::string>{items});
    EXPECT_TRUE(m_user.images.empty());

    RecordingUser otherProduct("other product", "1.2.3");
    RecordingUser otherVersion("glimmora", "2.0");
    // Each of the two differs from the copying user in one respect only, so a mismatch of either
    // id or version has to be enough.
    for (RecordingUser* user : {&otherProduct, &otherVersion}) {
        EXPECT_EQ(Check(*user), ClipboardNoData);
        GetClipboardData(*user, m_imageUtils);
        EXPECT_TRUE(user->sceneItems.empty());
    }
}

TEST_F(ClipboardTest, SubscribersHearOfChangesWhileTheirContextLives)
{
    int calls = 0;
    auto context = std::make_unique<QObject>();
    const QMetaObject::Connection connection =
        SubscribeOnClipboardDataChanged([&calls] { ++calls; }, context.get());
    ASSERT_TRUE(connection);

    CopyToClipboard(m_user, "first");
    CopyToClipboard(m_user, TestPixmap(), QPixmap());
    EXPECT_EQ(calls, 2);

    // Destroying the context object ends the subscription, so the next copy must leave the count
    // at 2.
    context.reset();
    CopyToClipboard(m_user, "after");
    EXPECT_EQ(calls, 2);

    int freeCalls = 0;
    // Without a context the connection lasts until it is cut by its handle. The callback refers to
    // a local variable, so this has to happen before the test returns.
    const QMetaObject::Connection free = SubscribeOnClipboardDataChanged([&freeCalls] { ++freeCalls; });
    CopyToClipboard(m_user, "again");
    QObject::disconnect(free);
    CopyToClipboard(m_user, "once more");
    EXPECT_EQ(freeCalls, 1);
}

}  // namespace
}  // namespace RudidUtil
}  // namespace Zelbor
