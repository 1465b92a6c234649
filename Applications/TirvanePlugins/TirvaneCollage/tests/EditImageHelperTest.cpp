// The photographs of collage cells: opening files (and their failures), and the enhance, turn and mirror
// edits, which never write into the frame they are given.
#include "CollageBusProbe.h"

#include <TirvaneCollage/Image/EditImageHelper.h>

#include <TirvaneUtil/Utils/FileChoosers.h>

#include <ImageQt/Images/ImageUtils.h>

#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <BaseRuntime/Exceptions/Exception.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {
namespace {

// A picture whose every pixel differs from its neighbours', so that any turn or mirror shows.
QImage Gradient(int width, int height)
{
    // QImage leaves new pixels undefined, so the loops must reach every one. Blue is taken modulo
    // 256 because x * 7 + y * 13 can pass a colour channel's limit: at (29, 19) of a 30 x 20
    // picture it is 450, stored as 194.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(x * 255 / width, y * 255 / height, (x * 7 + y * 13) % 256));
    return image;
}

QImage Pixels(const SP<Proc::IDataVideo>& frame)
{
    // Both sides of a comparison are brought to one format, as QImage's == is false for images of
    // different formats even when they look alike.
    return Util::ImageUtils::FrameToImage(frame).convertToFormat(QImage::Format_ARGB32);
}

class EditImageHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The remembered folder lives outside the fixture, so each test first sets it to a known
        // value; a test can then tell an open that changed it from one that left it alone.
        SaveDirPath(QStringLiteral("/nowhere/before"), DovizIded::Settings::OPEN_COLLAGE);
    }

    QTemporaryDir folder;
    CollageBusProbe bus;
    EditImageHelper helper;
    // The sides differ so that a quarter turn also shows in the size.
    const QImage original = Gradient(30, 20);
};

// Each case ends where it began, which proves the edits lossless but not their direction;
// EachEditDoesWhatItSays pins that down.
TEST_F(EditImageHelperTest, TurnsAndMirrorsUndoThemselves)
{
    const SP<Proc::IDataVideo> source = Util::ImageUtils::ImageToFrame(original);
    const QImage before = Pixels(source);
    const struct
    {
        const char* name;
        // The edit takes the pointer by reference, so the helper can put another frame in its
        // place.
        std::function<void(SP<Proc::IDataVideo>&)> edit;
    } cases[] = {
        {"four turns clockwise",
         [&](SP<Proc::IDataVideo>& f) {
             for (int i = 0; i < 4; ++i)
                 helper.RotateFrame(f, true);
         }},
        {"four turns back",
         [&](SP<Proc::IDataVideo>& f) {
             for (int i = 0; i < 4; ++i)
                 helper.RotateFrame(f, false);
         }},
        {"a turn each way",
         [&](SP<Proc::IDataVideo>& f) {
             helper.RotateFrame(f, true);
             helper.RotateFrame(f, false);
         }},
        {"two horizontal mirrors",
         [&](SP<Proc::IDataVideo>& f) {
             helper.FlipFrame(f, true);
             helper.FlipFrame(f, true);
         }},
    };
    for (const auto& c : cases) {
        // Only the pointer is copied: both names start on the same frame, so the differing
        // addresses below show that the edit swapped in a new one.
        SP<Proc::IDataVideo> frame = source;
        c.edit(frame);
        EXPECT_NE(frame.get(), source.get()) << c.name;
        EXPECT_EQ(Pixels(frame), before) << c.name;
        // The frame given stays as it was: it may be the document's.
        EXPECT_EQ(Pixels(source), before) << c.name;
    }
}

TEST_F(EditImageHelperTest, EachEditDoesWhatItSays)
{
    SP<Proc::IDataVideo> turned = Util::ImageUtils::ImageToFrame(original);
    helper.RotateFrame(turned, true);
    const QImage clockwise = Pixels(turned);
    ASSERT_EQ(clockwise.size(), QSize(20, 30));
    // Clockwise: the bottom-left corner comes to the top-left.
    EXPECT_EQ(clockwise.pixel(0, 0), original.pixel(0, 19));

    SP<Proc::IDataVideo> mirrored = Util::ImageUtils::ImageToFrame(original);
    helper.FlipFrame(mirrored, false);
    const QImage upsideDown = Pixels(mirrored);
    // With false the rows swap and the columns stay: x remains 3 while row 0 trades places with
    // row 19, the last one.
    EXPECT_EQ(upsideDown.pixel(3, 0), original.pixel(3, 19));
    EXPECT_EQ(upsideDown.pixel(3, 19), original.pixel(3, 0));

    const SP<Proc::IDataVideo> source = Util::ImageUtils::ImageToFrame(original);
    SP<Proc::IDataVideo> enhanced = source;
    helper.EnhanceImage(enhanced);
    ASSERT_TRUE(enhanced);
    EXPECT_NE(enhanced.get(), source.get());
    // The source is checked against a frame newly made from the original picture, which the edit
    // never received.
    EXPECT_EQ(Pixels(source), Pixels(Util::ImageUtils::ImageToFrame(original)));
    EXPECT_EQ(helper.GetEnhanceAmount(), 70.0);
}

TEST_F(EditImageHelperTest, OpensAFileUprightAndRemembersItsFolder)
{
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(original.save(path));
    const SP<Proc::IDataVideo> frame = helper.OpenFromPath(path);
    ASSERT_TRUE(frame);
    EXPECT_EQ(Pixels(frame).size(), original.size());
    EXPECT_EQ(GetRecentDirectory(DovizIded::Settings::OPEN_COLLAGE), QDir(folder.path()).absolutePath());
    EXPECT_TRUE(bus.throws.empty());
}

TEST_F(EditImageHelperTest, AMissingFileIsNothingOpened)
{
    EXPECT_FALSE(helper.OpenFromPath(folder.filePath(QStringLiteral("none.jpg"))));
    EXPECT_TRUE(bus.throws.empty());
    // A missing file leaves the folder from SetUp in place, unlike a file that exists but cannot
    // be decoded.
    EXPECT_EQ(GetRecentDirectory(DovizIded::Settings::OPEN_COLLAGE), QStringLiteral("/nowhere/before"));
}

TEST_F(EditImageHelperTest, AnUndecodableFileIsReportedOnce)
{
    const QString path = folder.filePath(QStringLiteral("broken.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no picture at all");
    // Closing flushes the text to disk before the helper reads the file.
    file.close();

    EXPECT_FALSE(helper.OpenFromPath(path));
    // This must stop the test on failure, since front() below needs an event to exist.
    ASSERT_EQ(bus.throws.size(), 1u);
    const DovizIded::ICoreEventHandler::ThrowEvent& event = bus.throws.front();
    EXPECT_EQ(event.eventName, DovizIded::IStatisticsEventHandler::NAME_FILE_OPEN_ERROR);
    EXPECT_EQ(event.params.at(DovizIded::IStatisticsEventHandler::KEY_FILE_NAME), path.toStdString());
    try {
        // The event carries its exception as a pointer, so rethrowing it is how the test gets at
        // the type and the details attached to it.
        boost::rethrow_exception(event.exception);
    } catch (const DovizIded::OpenExceptionTirvane& error) {
        const DovizIded::DovizIdedError* code =
            boost::get_error_info<DovizIded::TagDovizIdedErrorCode>(error);
        // Boost returns null when the detail was not attached, so the pointer is checked before it
        // is read.
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(static_cast<int>(*code), 10);
        EXPECT_NE(boost::get_error_info<TagDescription>(error), nullptr);
    } catch (...) {
        ADD_FAILURE() << "not an open error";
    }
    // The folder is remembered although decoding failed.
    EXPECT_EQ(GetRecentDirectory(DovizIded::Settings::OPEN_COLLAGE), QDir(folder.path()).absolutePath());
}

TEST_F(EditImageHelperTest, OpensAPicture)
{
    // A null picture gives no frame.
    EXPECT_FALSE(helper.OpenFromImage(QImage()));
    const SP<Proc::IDataVideo> frame = helper.OpenFromImage(original);
    ASSERT_TRUE(frame);
    EXPECT_EQ(Pixels(frame).pixel(5, 5), original.pixel(5, 5));
}

}  // namespace
}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
