// The image reader with the runtime's own effects (RuntimeFx): pictures the tests write, turned upright
// pixel for pixel, converted, sized, and read from memory.

#include "ReaderTestSupport.h"

#include <ImageReader/ImageReader.h>

#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Frames/Blob.h>
#include <MediaCore/Metadata/ImageMetadata.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zelbor {
namespace RudidUtil {
namespace {

using Conf::IFormatCodecVideo;
using Proc::IDataVideo;
using Proc::IImageMetadata;
using Testing::OrientationMetadata;

// The stored picture S as the upright picture U shows it, for each Exif orientation: U(x, y) = S(...).
// W and H are the stored width and height.
using Mapping = std::function<QPoint(int x, int y, int w, int h)>;
// The expected result, written independently of the flips and turns that produce it. For 5 to 8
// the upright picture is h wide and w high, so x runs below h and y below w. With a stored 3 by 2
// picture and orientation 6, upright (1, 0) comes from stored (0, 0): the top left corner moves to
// the top right.
const std::vector<std::pair<int, Mapping>> EXIF_ORIENTATIONS = {
    {1, [](int x, int y, int, int) { return QPoint(x, y); }},
    {2, [](int x, int y, int w, int) { return QPoint(w - 1 - x, y); }},            // mirrored
    {3, [](int x, int y, int w, int h) { return QPoint(w - 1 - x, h - 1 - y); }},  // upside down
    {4, [](int x, int y, int, int h) { return QPoint(x, h - 1 - y); }},            // mirrored vertically
    {5, [](int x, int y, int, int) { return QPoint(y, x); }},                      // transposed
    {6, [](int x, int y, int, int h) { return QPoint(y, h - 1 - x); }},  // needs a quarter clockwise
    {7, [](int x, int y, int w, int h) { return QPoint(w - 1 - y, h - 1 - x); }},  // transversed
    {8, [](int x, int y, int w, int) { return QPoint(w - 1 - y, x); }},  // needs a quarter anticlockwise
};

// Three by two pixels, all different, so that every mirror and turn shows.
QImage AsymmetricPicture()
{
    QImage image(3, 2, QImage::Format_RGB32);
    // Indexed by row and then column, the reverse of the x, y order of setPixel.
    const QRgb colours[2][3] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
                                {qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, colours[y][x]);
    }
    return image;
}

// Left half red, right half blue, with a green band along the top fifth.
QImage MarkedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, QColor(255, 0, 0));
    // Taking the rest of the width, instead of half again, leaves no unpainted column when the
    // width is odd.
    painter.fillRect(width / 2, 0, width - width / 2, height, QColor(0, 0, 255));
    // Painted last, because it has to cover the top of both halves. At 4000 by 3000 the band is
    // 600 pixels high.
    painter.fillRect(0, 0, width, height / 5, QColor(0, 255, 0));
    return image;
}

// JPEG does not keep colours exactly, so each channel may differ by up to 39. The marker colours
// differ by 255 in at least two channels and cannot be confused.
bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
}

// Gives each test its own runtime with the real effects and its own temporary folder, which is
// removed together with the files in it when the fixture goes.
class RuntimeReaderTest : public ::testing::Test
{
protected:
    // Without the folder the tests could not write their pictures, so a failure here ends the test
    // before its body runs.
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // A JPEG file of the picture whose Exif orientation is the text (none when empty).
    std::string WriteJpeg(const QString& name, const QImage& image, const std::string& orientation) const
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Testing::Encode(image, "jpeg"));
        // Closed before the metadata step opens the same path, so that the whole picture is on
        // disk by then.
        file.close();
        if (!orientation.empty()) {
            Proc::ImageMetadata metadata;
            metadata.ReadFromFile(ioPath(path.toStdString()));
            metadata.SetTag(IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE,
                            IImageMetadata::TAG_ORIENTATION, orientation);
            metadata.WriteToFile(ioPath(path.toStdString()));
        }
        return path.toStdString();
    }

    static SP<IImageMetadata> MetadataOf(const std::string& path)
    {
        SP<IImageMetadata> metadata(new Proc::ImageMetadata);
        metadata->ReadFromFile(ioPath(path));
        return metadata;
    }

    Testing::RuntimeScope m_runtime{{"RuntimeFx"}};
    Core::PerformanceTimer m_timer;
    QTemporaryDir m_folder;
};

// Passing the frame directly avoids JPEG, so the pixels can be compared for equality. The path
// serves the codec description alone and need not exist.
TEST_F(RuntimeReaderTest, EveryOrientationMatchesTheExifDefinitionPixelForPixel)
{
    const QImage stored = AsymmetricPicture();
    const ImageReader reader(m_timer, Proc::SettingsColorspaceConverter());
    for (const auto& orientation : EXIF_ORIENTATIONS) {
        SCOPED_TRACE(orientation.first);
        const SP<IImageMetadata> metadata(new OrientationMetadata(std::to_string(orientation.first)));
        SP<const IFormatCodecVideo> codec;
        const SP<IDataVideo> frame = reader.LoadFrame(Util::ImageUtils::ImageToFrame(stored),
                                                      ioPath("/nonexistent/stored.png"), codec, metadata);
        const QImage upright = Testing::ToImage(frame);
        const bool turned = orientation.first >= 5;
        // Has to hold before the loops start: they run over the upright picture, and a wrong size
        // would send the mapping outside the stored one.
        ASSERT_EQ(upright.size(), turned ? stored.size().transposed() : stored.size());
        for (int y = 0; y < upright.height(); ++y) {
            for (int x = 0; x < upright.width(); ++x) {
                const QPoint source = orientation.second(x, y, stored.width(), stored.height());
                EXPECT_EQ(upright.pixel(x, y), stored.pixel(source)) << x << "," << y;
            }
        }
        // The metadata keeps the original orientation although the pixels are upright now. Code
        // that saves both together has to allow for that.
        EXPECT_EQ(Testing::ExifImageTag(*metadata, IImageMetadata::TAG_ORIENTATION),
                  std::to_string(orientation.first));
    }
}

// Takes the full path through a file: JPEG decoding, metadata read from the same file, and a turn
// at the size of a real photo.
TEST_F(RuntimeReaderTest, ATurnedPhotoLoadsUprightAndItsMetadataKeepsTheTag)
{
    const std::string path = WriteJpeg(QStringLiteral("turned.jpg"), MarkedPicture(4000, 3000), "6");
    const SP<IImageMetadata> metadata = MetadataOf(path);
    const ImageReader reader(m_timer, Proc::SettingsColorspaceConverter());
    SP<const IFormatCodecVideo> codec;
    const SP<IDataVideo> frame = reader.LoadFrame(SP<IDataVideo>(), ioPath(path), codec, metadata);
    EXPECT_EQ(*frame->GetFrameInfo(), (Conf::FrameInfo{3000, 4000, 1, 1}));
    EXPECT_EQ(Testing::ExifImageTag(*metadata, IImageMetadata::TAG_ORIENTATION), std::string("6"));
    ASSERT_TRUE(codec);
    EXPECT_EQ(codec->GetCodecId(), "mjpeg");

    // A quarter turn clockwise: the top band is now on the right, the left half on top.
    const QImage upright = Testing::ToImage(frame);
    // By the mapping for 6, upright (x, y) is stored (y, 2999 - x). This point is stored (2000,
    // 49), inside the green band; the next is (500, 1999), in the red left half, and the last
    // (3500, 1999), in the blue right half. All three lie well away from the edges, where JPEG
    // blurs the colours.
    EXPECT_TRUE(Near(upright.pixel(2950, 2000), qRgb(0, 255, 0)));
    EXPECT_TRUE(Near(upright.pixel(1000, 500), qRgb(255, 0, 0)));
    EXPECT_TRUE(Near(upright.pixel(1000, 3500), qRgb(0, 0, 255)));
    // The size query must give the turned size as well, not the one stored in the file.
    EXPECT_EQ(ImageReader::GetFrameInfo(ioPath(path), metadata), *frame->GetFrameInfo());
}

// GetFrameInfo and LoadFrame are separate ways to the same size and have to treat the orientation
// alike. The range goes beyond the defined values on both sides: 0, 9 and 10 must leave the size
// as stored.
TEST_F(RuntimeReaderTest, FrameInfoAgreesWithLoadingForEveryOrientationValue)
{
    // Written without an orientation tag, so the turn can only come from the metadata passed in.
    const std::string path = WriteJpeg(QStringLiteral("sized.jpg"), MarkedPicture(40, 30), std::string());
    const ImageReader reader(m_timer, Proc::SettingsColorspaceConverter());
    for (int value = 0; value <= 10; ++value) {
        SCOPED_TRACE(value);
        const SP<IImageMetadata> metadata(new OrientationMetadata(std::to_string(value)));
        const Conf::FrameInfo info = ImageReader::GetFrameInfo(ioPath(path), metadata);
        SP<const IFormatCodecVideo> codec;
        const SP<IDataVideo> frame = reader.LoadFrame(SP<IDataVideo>(), ioPath(path), codec, metadata);
        EXPECT_EQ(info, *frame->GetFrameInfo());
        const bool turned = value >= 5 && value <= 8;
        // The stored picture is 40 by 30, so a width of 30 means its sides were exchanged.
        // Checking against a fixed number catches the case where both ways agree on a wrong size.
        EXPECT_EQ(info.width, turned ? 30u : 40u);
    }
    // Without metadata the stored size.
    EXPECT_EQ(ImageReader::GetFrameInfo(ioPath(path), SP<IImageMetadata>()), (Conf::FrameInfo{40, 30, 1, 1}));
}

// The size query reports an unreadable file with the same exception and text as a load, so callers
// can handle both alike.
TEST_F(RuntimeReaderTest, FrameInfoOfAFileThatCannotBeReadThrowsTheFixedText)
{
    const auto e = Testing::CatchAs<ImageReaderException>(
        [] { ImageReader::GetFrameInfo(ioPath("/nonexistent/missing.jpg"), SP<IImageMetadata>()); });
    EXPECT_EQ(Testing::DescriptionOf(e), "Cannot load frame from \"/nonexistent/missing.jpg\"");
}

// Whoever saves a loaded photo writes the orientation normal, so that the next load does not turn the
// already upright pixels a second time.
TEST_F(RuntimeReaderTest, ALoadedThenSavedTurnedPhotoIsNotTurnedTwice)
{
    const std::string path = WriteJpeg(QStringLiteral("original.jpg"), MarkedPicture(80, 60), "6");
    const ImageReader reader(m_timer, Proc::SettingsColorspaceConverter());
    const SP<IImageMetadata> metadata = MetadataOf(path);
    SP<const IFormatCodecVideo> codec;
    const SP<IDataVideo> loaded = reader.LoadFrame(SP<IDataVideo>(), ioPath(path), codec, metadata);
    const QImage upright = Testing::ToImage(loaded);
    ASSERT_EQ(upright.size(), QSize(60, 80));

    // Save: the upright pixels with the loaded metadata, its orientation set to normal.
    const std::string saved = WriteJpeg(QStringLiteral("saved.jpg"), upright, std::string());
    // Works on a clone, so the metadata of the loaded photo keeps its 6 while the saved file gets
    // the normal orientation.
    const SP<IImageMetadata> written = metadata->Clone();
    written->SetTag(IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE, IImageMetadata::TAG_ORIENTATION,
                    IImageMetadata::VAL_ORIENTATION_NORMAL);
    // Comes after the picture is written, since WriteJpeg creates the file anew and would drop
    // metadata stored there earlier.
    written->WriteToFile(ioPath(saved));

    const SP<IImageMetadata> reread = MetadataOf(saved);
    SP<const IFormatCodecVideo> codecAgain;
    const QImage again =
        Testing::ToImage(reader.LoadFrame(SP<IDataVideo>(), ioPath(saved), codecAgain, reread));
    // Had the tag stayed at 6, the second load would turn 60 by 80 back into 80 by 60 and stop
    // here.
    ASSERT_EQ(again.size(), upright.size());
    // One point in each colour of the upright picture: the green band on the right, red above and
    // blue below. A half turn, which the size check would miss, shows up here.
    for (const QPoint& at : {QPoint(55, 40), QPoint(20, 10), QPoint(20, 70)})
        EXPECT_TRUE(Near(again.pixel(at), upright.pixel(at))) << at.x() << "," << at.y();
}

TEST_F(RuntimeReaderTest, TargetFormatsConvertAndAnEmptyListKeepsTheDecodedFormat)
{
    // Gray on purpose: a reader that converted without being asked would show in the pixel format,
    // and BGRA cannot be what the file delivers by itself.
    QImage gray(8, 6, QImage::Format_Grayscale8);
    gray.fill(128);
    const QString path = m_folder.filePath(QStringLiteral("gray.png"));
    ASSERT_TRUE(gray.save(path));

    SP<const IFormatCodecVideo> codec;
    const ImageReader keeping(m_timer, Proc::SettingsColorspaceConverter());
    EXPECT_EQ(keeping.LoadFrame(SP<IDataVideo>(), ioPath(path.toStdString()), codec, SP<IImageMetadata>())
                  ->GetPixelFormat(),
              Proc::PIX_FMT_GRAY8);
    EXPECT_EQ(codec->GetCodecId(), "png");

    // With BGRA as the single target format, the same file has to come back converted.
    const ImageReader converting(m_timer, Proc::SettingsColorspaceConverter({Proc::PIX_FMT_BGRA}, false));
    EXPECT_EQ(converting.LoadFrame(SP<IDataVideo>(), ioPath(path.toStdString()), codec, SP<IImageMetadata>())
                  ->GetPixelFormat(),
              Proc::PIX_FMT_BGRA);
}

// The bytes in memory carry orientation 8 themselves, yet the first load must not turn them. The
// orientation counts only when the caller passes it as metadata, which the second load does.
TEST_F(RuntimeReaderTest, APictureInMemoryIsTurnedByTheGivenMetadataOnly)
{
    const std::string path = WriteJpeg(QStringLiteral("memory.jpg"), MarkedPicture(40, 30), "8");
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const SP<Proc::IBlob> data(new Proc::Blob(file.readAll()));
    // Asks for gray so that a conversion would be noticed; loading from memory is expected to
    // ignore the target formats.
    const ImageReader reader(m_timer, Proc::SettingsColorspaceConverter({Proc::PIX_FMT_GRAY8}, false));

    SP<const IFormatCodecVideo> codec;
    const SP<IDataVideo> plain = reader.LoadFrame(data, codec, SP<IImageMetadata>());
    EXPECT_EQ(*plain->GetFrameInfo(), (Conf::FrameInfo{40, 30, 1, 1}));
    EXPECT_NE(plain->GetPixelFormat(), Proc::PIX_FMT_GRAY8);  // no conversion
    // The overload for memory gives no codec description, so the pointer stays null after both
    // loads.
    EXPECT_FALSE(codec);

    // The metadata comes from the file the bytes were read from. Its 8 is a quarter turn, so 40 by
    // 30 becomes 30 by 40.
    const SP<IDataVideo> turned = reader.LoadFrame(data, codec, MetadataOf(path));
    EXPECT_EQ(*turned->GetFrameInfo(), (Conf::FrameInfo{30, 40, 1, 1}));
    EXPECT_FALSE(codec);
}

}  // namespace
}  // namespace RudidUtil
}  // namespace Zelbor
