// The clipboard controller: frames and scene items go to the system clipboard and come back to the user.
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/ClipboardController.h>

#include <ImageQt/Clipboard/IClipboardUser.h>
#include <ImageQt/Images/ImageUtils.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QImage>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// The controller returns nothing to its caller; it answers by calling back into the user passed to
// each request. Keeping the answers in vectors lets a test check how often a callback came as well
// as what it brought.
class ClipboardControllerUser : public RudidUtil::IClipboardUser
{
public:
    void ClipboardHasData(RudidUtil::ClipboardDataType type) override { kinds.push_back(type); }
    void SetImage(const QPixmap& image) override { images.push_back(image.toImage()); }
    void SetSceneItems(const std::string& items) override { sceneItems.push_back(items); }
    QString GetProductVersion() const override { return QStringLiteral("1.2.3"); }
    QString GetProductId() const override { return QStringLiteral("glimmora-tests"); }

    std::vector<RudidUtil::ClipboardDataType> kinds;
    std::vector<QImage> images;
    std::vector<std::string> sceneItems;
};

class ClipboardControllerTest : public ::testing::Test
{
protected:
    // The clipboard belongs to the application and outlives a test, so it is emptied here to keep
    // one test's data out of the next.
    void SetUp() override
    {
        Testing::StartRuntime();
        QApplication::clipboard()->clear();
    }

    ClipboardController m_controller;
    ClipboardControllerUser m_user;
};

TEST_F(ClipboardControllerTest, FrameGoesThereAsAPictureAndComesBack)
{
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    // A single red pixel in the last column and row of the 5 by 3 picture: a flipped, shifted or
    // cropped copy would no longer have it at (4, 2).
    image.setPixel(4, 2, qRgb(250, 0, 0));
    const SP<Proc::IDataVideo> frame = Util::ImageUtils::ImageToFrame(image);
    ASSERT_TRUE(frame);

    m_controller.SendToClipboard(m_user, frame);
    m_controller.CheckClipboardHasDataRequest(m_user);
    ASSERT_EQ(m_user.kinds.size(), 1u);
    EXPECT_EQ(m_user.kinds[0], RudidUtil::ClipboardImage);

    m_controller.ReceiveImageFromClipboardRequest(m_user);
    ASSERT_EQ(m_user.images.size(), 1u);
    EXPECT_TRUE(m_user.sceneItems.empty());
    // The picture may return in another pixel format, so it is brought back to the one it started
    // in before colours are compared.
    const QImage back = m_user.images[0].convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(back.size(), QSize(5, 3));
    EXPECT_EQ(QColor(back.pixel(0, 0)), QColor(10, 200, 30));
    EXPECT_EQ(QColor(back.pixel(4, 2)), QColor(250, 0, 0));
}

TEST_F(ClipboardControllerTest, SceneItemsComeBackAsTheyWereAndANullFrameChangesNothing)
{
    // The length is given because the text holds a zero byte: 5 characters, the zero and 11 more
    // make 17. Without it the string would end after "items".
    const std::string items("items\0with a zero", 17);
    m_controller.SendToClipboard(m_user, items);
    // Sent after the items on purpose: a null frame must neither replace nor clear what the
    // clipboard already holds.
    m_controller.SendToClipboard(m_user, SP<const Proc::IDataVideo>());

    m_controller.CheckClipboardHasDataRequest(m_user);
    ASSERT_EQ(m_user.kinds.size(), 1u);
    EXPECT_EQ(m_user.kinds[0], RudidUtil::ClipboardSceneItems);
    m_controller.ReceiveImageFromClipboardRequest(m_user);
    ASSERT_EQ(m_user.sceneItems.size(), 1u);
    EXPECT_EQ(m_user.sceneItems[0], items);
    EXPECT_TRUE(m_user.images.empty());
}

TEST_F(ClipboardControllerTest, EmptyClipboardIsReportedAsNoData)
{
    m_controller.CheckClipboardHasDataRequest(m_user);
    m_controller.ReceiveImageFromClipboardRequest(m_user);
    // Two entries, as asking what is there and asking for the content both report ClipboardNoData
    // when there is nothing.
    EXPECT_EQ(m_user.kinds, std::vector<RudidUtil::ClipboardDataType>(2, RudidUtil::ClipboardNoData));
    EXPECT_TRUE(m_user.images.empty());
    EXPECT_TRUE(m_user.sceneItems.empty());
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
