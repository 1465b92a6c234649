/*
 * Tests the conversions between video frames and Qt pictures, and the loading of pictures from
 * files and bytes. FillPattern gives a frame known bytes, ColorAt works out independently which
 * colour each pixel should have, and ExpectPictureMatchesFrame compares a picture with that
 * reference pixel by pixel. Besides colours, the tests check memory sharing through addresses and
 * reference counts, the use of a given factory, and null results for empty input. The loading
 * tests run on a fixture that writes a small PNG into a temporary folder before each test.
 */
#include <ImageQt/ImageTools/ImageUtils.h>
#include <ImageQt/Images/ImageUtils.h>

#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImageWriter>
#include <QPixmap>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace Zelbor {
namespace Util {
namespace {

using Proc::PixFmtDescription;

// One factory made on the first call and shared by the helpers and tests, which therefore must not
// depend on state in it.
SP<const Proc::IFactoryDataVideo> Factory()
{
    static const SP<const Proc::IFactoryDataVideo> factory(new Proc::FactoryDataVideo());
    return factory;
}

// Sets only the size in the frame description. No pixels are written here, so a test that compares
// colours has to fill the frame first.
SP<Proc::IDataVideo> MakeFrame(int format, std::uint32_t width, std::uint32_t height)
{
    Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    return Factory()->CreateDataVideo(format, &info);
}

// Every byte of every plane differs with plane, row and column; PAL8's palette so gets entries of many
// colours and opacities. The unused byte of BGR0 is 0xFF, as the format wants it.
void FillPattern(Proc::IDataVideo& frame)
{
    const PixFmtDescription* description = PixFmtDescription::Find(frame.GetPixelFormat());
    // A fatal assertion leaves only this function, not the calling test, and it needs the void
    // return type.
    ASSERT_NE(description, nullptr);
    for (int p = 0; p < description->planes; ++p) {
        const Proc::Plane plane = frame.GetPlane(p);
        for (std::uint32_t y = 0; y < plane.rows; ++y) {
            std::uint8_t* row = plane.GetOffsetPtr(0, y);
            // The cast keeps the low 8 bits: plane 1, row 1, byte 2 gives 14 + 13 + 71 = 98, while
            // plane 0, row 0, byte 37 gives 259, stored as 3. As 7 is odd, a row repeats only
            // after 256 bytes.
            for (std::uint32_t x = 0; x < plane.widthBytes; ++x)
                row[x] = static_cast<std::uint8_t>(x * 7 + y * 13 + static_cast<std::uint32_t>(p) * 71);
            if (frame.GetPixelFormat() == Proc::PIX_FMT_BGR0) {
                for (std::uint32_t x = 3; x < plane.widthBytes; x += 4)
                    row[x] = 0xFF;
            }
        }
    }
}

int Round(double value)
{
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

// BT.601, limited or full range, in floating point.
QRgb YuvColor(int y, int u, int v, int alpha, bool fullRange)
{
    // Chroma is stored around 128, so u = v = 128 gives a pure grey.
    const double d = u - 128;
    const double e = v - 128;
    if (fullRange)
        return qRgba(Round(y + 1.402 * e), Round(y - 0.344136 * d - 0.714136 * e), Round(y + 1.772 * d),
                     alpha);
    // Limited range stretches luma 16..235 to 0..255: y = 16 gives 0 and y = 235 gives 1.164 * 219
    // = 254.9, rounded to 255. Values outside, which FillPattern does produce, are cut off by
    // Round.
    const double c = 1.164 * (y - 16);
    return qRgba(Round(c + 1.596 * e), Round(c - 0.392 * d - 0.813 * e), Round(c + 2.017 * d), alpha);
}

// The colour of a frame's pixel, read straight from its planes.
QRgb ColorAt(const Proc::IDataVideo& frame, std::uint32_t x, std::uint32_t y)
{
    // The column counts bytes, not pixels, which is why callers multiply x by the pixel size.
    // Coordinates are not checked here; callers must stay inside the frame.
    auto at = [&frame](int plane, std::uint32_t column, std::uint32_t row) {
        return frame.GetPlane(plane).GetOffsetPtr(column, row);
    };
    const std::uint8_t* s = nullptr;
    switch (frame.GetPixelFormat()) {
        case Proc::PIX_FMT_BGRA:
            s = at(0, 4 * x, y);
            return qRgba(s[2], s[1], s[0], s[3]);
        case Proc::PIX_FMT_RGBA:
            s = at(0, 4 * x, y);
            return qRgba(s[0], s[1], s[2], s[3]);
        case Proc::PIX_FMT_BGR0:
            s = at(0, 4 * x, y);
            // qRgb sets alpha to 255, so the fourth byte of the pixel plays no part in the
            // reference colour.
            return qRgb(s[2], s[1], s[0]);
        case Proc::PIX_FMT_RGB24:
            s = at(0, 3 * x, y);
            return qRgb(s[0], s[1], s[2]);
        case Proc::PIX_FMT_BGR24:
            s = at(0, 3 * x, y);
            return qRgb(s[2], s[1], s[0]);
        case Proc::PIX_FMT_GRAY8:
            s = at(0, x, y);
            return qRgb(s[0], s[0], s[0]);
        case Proc::PIX_FMT_PAL8:
            // Plane 0 holds one index per pixel, plane 1 the palette as a single row of 4-byte
            // entries in B, G, R, A order. Index 5 therefore reads bytes 20 to 23 of the palette.
            s = at(1, 4u * *at(0, x, y), 0);
            return qRgba(s[2], s[1], s[0], s[3]);
        case Proc::PIX_FMT_YUV420P:
        case Proc::PIX_FMT_YUVJ420P:
        case Proc::PIX_FMT_YUVA420P: {
            // Only YUVA420P has a fourth plane. It is read at full resolution, unlike the chroma
            // planes.
            const int alpha = frame.GetPixelFormat() == Proc::PIX_FMT_YUVA420P ? *at(3, x, y) : 255;
            // Each 2 x 2 block of pixels shares one u and one v sample, with no interpolation. In
            // a 37 x 23 frame the last pixel (36, 22) uses chroma sample (18, 11), which exists
            // because the chroma size is rounded up to 19 x 12.
            return YuvColor(*at(0, x, y), *at(1, x / 2, y / 2), *at(2, x / 2, y / 2), alpha,
                            frame.GetPixelFormat() == Proc::PIX_FMT_YUVJ420P);
        }
        default:
            ADD_FAILURE() << "no reference colour for format " << frame.GetPixelFormat();
            return 0;
    }
}

// Compares channel by channel, alpha included, with the limit itself allowed; a tolerance of 0
// asks for equal colours.
bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

// Gives the digits as alpha, red, green, blue without leading zeros: transparent red prints as
// ff0000, opaque blue as ff0000ff.
std::string Hex(QRgb color)
{
    return QString::number(color, 16).toStdString();
}

// Counts the pixels whose picture colour is not within the tolerance of the frame's; names the first.
void ExpectPictureMatchesFrame(const QImage& image, const Proc::IDataVideo& frame, int tolerance)
{
    // The sizes must agree before the loop, since the picture's coordinates are used to read the
    // frame's planes.
    ASSERT_EQ(static_cast<std::uint32_t>(image.width()), frame.GetFrameInfo()->width);
    ASSERT_EQ(static_cast<std::uint32_t>(image.height()), frame.GetFrameInfo()->height);
    int mismatches = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb expected =
                ColorAt(frame, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            const QRgb actual = image.pixel(x, y);
            // The increment runs only for a mismatch, and its old value is 0 only once. All
            // mismatches are thus counted but just one is described, which keeps a wholly wrong
            // picture from flooding the output.
            if (!Near(actual, expected, tolerance) && mismatches++ == 0)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << Hex(actual) << " instead of "
                              << Hex(expected);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// ---------------------------------------------------------------------------------------------------
// Frames to pictures and back

TEST(ImageUtilsTest, FramesBecomePicturesAndComeBackWithTheirColoursAndAlpha)
{
    // The first four formats have a direct QImage counterpart and return as they were. The others
    // return in the format that matches the picture: PAL8 becomes ARGB32 and comes back as BGRA.
    // YUV gets a tolerance of 2 because the reference is computed in floating point and a
    // converter may round differently.
    const struct
    {
        int format;
        QImage::Format imageFormat;
        int backFormat;
        int tolerance;
    } cases[] = {
        {Proc::PIX_FMT_BGRA, QImage::Format_ARGB32, Proc::PIX_FMT_BGRA, 0},
        {Proc::PIX_FMT_BGR0, QImage::Format_RGB32, Proc::PIX_FMT_BGR0, 0},
        {Proc::PIX_FMT_RGB24, QImage::Format_RGB888, Proc::PIX_FMT_RGB24, 0},
        {Proc::PIX_FMT_GRAY8, QImage::Format_Grayscale8, Proc::PIX_FMT_GRAY8, 0},
        {Proc::PIX_FMT_PAL8, QImage::Format_ARGB32, Proc::PIX_FMT_BGRA, 0},
        {Proc::PIX_FMT_RGBA, QImage::Format_ARGB32, Proc::PIX_FMT_BGRA, 0},
        {Proc::PIX_FMT_BGR24, QImage::Format_RGB32, Proc::PIX_FMT_BGR0, 0},
        {Proc::PIX_FMT_YUV420P, QImage::Format_RGB32, Proc::PIX_FMT_BGR0, 2},
        {Proc::PIX_FMT_YUVJ420P, QImage::Format_RGB32, Proc::PIX_FMT_BGR0, 2},
        {Proc::PIX_FMT_YUVA420P, QImage::Format_ARGB32, Proc::PIX_FMT_BGRA, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PixFmtDescription::Find(c.format)->name);
        // Odd sizes: chroma planes round up, rows carry padding.
        const SP<Proc::IDataVideo> frame = MakeFrame(c.format, 37, 23);
        FillPattern(*frame);

        const QImage image = ImageUtils::FrameToImage(frame);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.format(), c.imageFormat);
        ExpectPictureMatchesFrame(image, *frame, c.tolerance);

        const SP<Proc::IDataVideo> back = ImageUtils::ImageToFrame(image);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetPixelFormat(), c.backFormat);
        // The returned frame is compared with the picture, not with the first frame, so the
        // tolerance is 0 even for YUV: the way back must lose nothing.
        ExpectPictureMatchesFrame(image, *back, 0);
    }
}

TEST(ImageUtilsTest, PicturesOfTheFourSharedFormatsReadTheFramesOwnPixels)
{
    for (int format : {Proc::PIX_FMT_BGRA, Proc::PIX_FMT_BGR0, Proc::PIX_FMT_RGB24, Proc::PIX_FMT_GRAY8}) {
        SCOPED_TRACE(PixFmtDescription::Find(format)->name);
        SP<Proc::IDataVideo> frame = MakeFrame(format, 64, 8);
        FillPattern(*frame);
        const SP<const Proc::IDataVideo> constFrame = frame;
        const std::uint8_t* pixels = constFrame->GetPlane(0).data;
        const QRgb firstColor = ColorAt(*frame, 0, 0);
        // Taken after constFrame exists, so that its reference is already part of the baseline.
        const long references = frame->GetRefCount();
        {
            QImage image = ImageUtils::FrameToImage(frame);
            // constBits never makes QImage detach, so equal addresses show that no pixels were
            // copied.
            EXPECT_EQ(image.constBits(), pixels);
            EXPECT_EQ(frame->GetRefCount(), references + 1);

            // Writing to the picture leaves the frame alone.
            image.bits()[0] ^= 0xFF;
            // The non-const bits() made the picture detach into its own memory, and the flipped
            // byte landed there.
            EXPECT_NE(image.constBits(), pixels);
            EXPECT_EQ(ColorAt(*frame, 0, 0), firstColor);
        }
        // The picture is gone at the end of the block, and its reference to the frame must be gone
        // too.
        EXPECT_EQ(frame->GetRefCount(), references);
    }
}

TEST(ImageUtilsTest, APictureOutlivesTheLastReferenceOfItsCaller)
{
    SP<Proc::IDataVideo> frame = MakeFrame(Proc::PIX_FMT_BGRA, 16, 4);
    FillPattern(*frame);
    const QRgb color = ColorAt(*frame, 5, 3);
    // A plain pointer that holds no reference; after the reset it is valid only because the
    // picture keeps the frame alive.
    const Proc::IDataVideo* raw = frame.get();
    const QImage image = ImageUtils::FrameToImage(frame);
    frame.reset();
    // The single remaining reference is the picture's.
    EXPECT_EQ(raw->GetRefCount(), 1);
    EXPECT_EQ(image.pixel(5, 3), color);
}

TEST(ImageUtilsTest, NarrowedFramesShareAlignedRowsAndCopyTheOthers)
{
    const struct
    {
        int format;
        bool shared;
    } cases[] = {
        {Proc::PIX_FMT_BGRA, true},    // one pixel in is 4 bytes in
        {Proc::PIX_FMT_RGB24, false},  // one pixel in is 3 bytes in
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PixFmtDescription::Find(c.format)->name);
        const SP<Proc::IDataVideo> frame = MakeFrame(c.format, 40, 10);
        FillPattern(*frame);
        // The region starts at column 1, row 1 and is 20 x 5. QImage wants scan lines aligned to 4
        // bytes, so a start 4 bytes in can be shared while one 3 bytes in needs a copy.
        frame->SetRegion(1, 1, 20, 5);
        const SP<const Proc::IDataVideo> constFrame = frame;

        const QImage image = ImageUtils::FrameToImage(frame);
        EXPECT_EQ(image.size(), QSize(20, 5));
        EXPECT_EQ(image.constBits() == constFrame->GetPlane(0).data, c.shared);
        // Both planes and size of the frame now describe the region, so picture pixel (0, 0) is
        // compared with the region's first pixel.
        ExpectPictureMatchesFrame(image, *frame, 0);
    }
}

TEST(ImageUtilsTest, PixmapsKeepColoursAndAlpha)
{
    // One opacity per row: opaque, translucent and fully transparent.
    const int alphas[] = {255, 200, 0};
    const SP<Proc::IDataVideo> frame = MakeFrame(Proc::PIX_FMT_BGRA, 30, 3);
    for (std::uint32_t y = 0; y < 3; ++y) {
        std::uint8_t* row = frame->GetPlane(0).GetOffsetPtr(0, y);
        for (std::uint32_t x = 0; x < 30; ++x) {
            // With x up to 29 the values stay between 0 and 255 (29 * 8 = 232), so nothing wraps.
            row[4 * x + 0] = static_cast<std::uint8_t>(x * 8);
            row[4 * x + 1] = static_cast<std::uint8_t>(255 - x * 8);
            row[4 * x + 2] = static_cast<std::uint8_t>(x * 3 + y);
            row[4 * x + 3] = static_cast<std::uint8_t>(alphas[y]);
        }
    }

    const QPixmap pixmap = ImageUtils::FrameToPixmap(frame);
    ASSERT_EQ(pixmap.size(), QSize(30, 3));
    EXPECT_TRUE(pixmap.hasAlphaChannel());

    const SP<Proc::IDataVideo> back = ImageUtils::PixmapToFrame(pixmap, Factory());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetPixelFormat(), Proc::PIX_FMT_BGRA);
    for (std::uint32_t y = 0; y < 3; ++y) {
        for (std::uint32_t x = 0; x < 30; ++x) {
            const QRgb expected = ColorAt(*frame, x, y);
            const QRgb actual = ColorAt(*back, x, y);
            ASSERT_EQ(qAlpha(actual), alphas[y]) << x << ", " << y;
            // Pixmaps hold premultiplied pixels: colours survive within rounding, none under alpha 0.
            if (alphas[y] > 0) {
                // At alpha 200 a blue of 8 is held as 8 * 200 / 255 = 6.3, so 6, and returns as 6
                // * 255 / 200 = 7.65, so 8. Other values may come back one off; opaque pixels must
                // be exact.
                ASSERT_TRUE(Near(actual, expected, alphas[y] == 255 ? 0 : 1))
                    << Hex(actual) << " " << Hex(expected);
            }
        }
    }

    const SP<Proc::IDataVideo> opaque = MakeFrame(Proc::PIX_FMT_BGR0, 9, 9);
    FillPattern(*opaque);
    // Here the factory argument is left out, and an opaque source has to come back without an
    // alpha format.
    const SP<Proc::IDataVideo> opaqueBack = ImageUtils::PixmapToFrame(ImageUtils::FrameToPixmap(opaque));
    ASSERT_TRUE(opaqueBack);
    EXPECT_EQ(opaqueBack->GetPixelFormat(), Proc::PIX_FMT_BGR0);
    ExpectPictureMatchesFrame(ImageUtils::FrameToImage(opaque), *opaqueBack, 0);
}

TEST(ImageUtilsTest, OtherPictureFormatsBecomeBgraOrBgr0)
{
    // Red 200 at alpha 128 is held as 100 and comes back as about 199, hence the tolerance of 2 in
    // the table.
    QImage premultiplied(4, 4, QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(QColor(200, 100, 50, 128));

    // RGB16 has only 5 or 6 bits per channel, but 0 and 255 survive that exactly, so this case can
    // ask for equality.
    QImage rgb16(4, 4, QImage::Format_RGB16);
    rgb16.fill(QColor(255, 0, 255));

    QImage indexed(4, 4, QImage::Format_Indexed8);
    // All pixels use entry 0, whose alpha of 40 calls for BGRA; the opaque entry 1 is in the table
    // but not in the picture.
    indexed.setColorTable({qRgba(10, 20, 30, 40), qRgba(1, 2, 3, 255)});
    indexed.fill(0);

    // Deep grey is the case that becomes neither BGRA nor BGR0 but GRAY8.
    QImage gray16(4, 4, QImage::Format_Grayscale16);
    gray16.fill(QColor(90, 90, 90));

    const struct
    {
        const char* name;
        QImage image;
        int format;
        QRgb color;
        int tolerance;
    } cases[] = {
        {"premultiplied", premultiplied, Proc::PIX_FMT_BGRA, qRgba(200, 100, 50, 128), 2},
        {"rgb16", rgb16, Proc::PIX_FMT_BGR0, qRgb(255, 0, 255), 0},
        {"indexed with alpha", indexed, Proc::PIX_FMT_BGRA, qRgba(10, 20, 30, 40), 0},
        {"gray16", gray16, Proc::PIX_FMT_GRAY8, qRgb(90, 90, 90), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SP<Proc::IDataVideo> frame = ImageUtils::ImageToFrame(c.image, Factory());
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetPixelFormat(), c.format);
        EXPECT_EQ(frame->GetFrameInfo()->width, 4u);
        EXPECT_EQ(frame->GetFrameInfo()->height, 4u);
        // The pictures are filled with one colour, so the last pixel stands for the rest.
        EXPECT_TRUE(Near(ColorAt(*frame, 3, 3), c.color, c.tolerance)) << Hex(ColorAt(*frame, 3, 3));
    }
}

// Hands each request to the shared factory and counts it, which shows whether a conversion used
// the factory it was given.
class CountingFactory : public virtual Proc::IFactoryDataVideo
{
public:
    SP<Proc::IDataVideo> CreateDataVideo(int pixelFormat, const Conf::FrameInfo* info) const override
    {
        ++m_calls;
        return Factory()->CreateDataVideo(pixelFormat, info);
    }
    int GetCalls() const { return m_calls; }
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    RefCountImpl m_refCount;
    // Mutable because CreateDataVideo is const. It is a plain int without locking, so the calls
    // have to come from one thread.
    mutable int m_calls = 0;
};

TEST(ImageUtilsTest, FramesComeFromTheGivenFactory)
{
    const SP<CountingFactory> factory(new CountingFactory);
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(ImageUtils::ImageToFrame(image, factory));
    EXPECT_TRUE(RudidUtil::ImageUtils::ImageToFrame(image, factory));
    EXPECT_TRUE(ImageUtils::PixmapToFrame(QPixmap::fromImage(image), factory));
    // Exactly one frame per conversion: a second, temporary frame from this factory would raise
    // the count above 3.
    EXPECT_EQ(factory->GetCalls(), 3);
    EXPECT_TRUE(RudidUtil::ImageUtils::ImageToFrame(image));
    // The call without a factory must not reach the one passed to earlier calls.
    EXPECT_EQ(factory->GetCalls(), 3);
}

TEST(ImageUtilsTest, NothingGivesNothing)
{
    EXPECT_TRUE(ImageUtils::FrameToImage(nullptr).isNull());
    EXPECT_TRUE(ImageUtils::FrameToPixmap(nullptr).isNull());
    EXPECT_FALSE(ImageUtils::ImageToFrame(QImage()));
    EXPECT_FALSE(ImageUtils::PixmapToFrame(QPixmap()));
    EXPECT_FALSE(RudidUtil::ImageUtils::ImageToFrame(QImage()));
    // A frame of 0 x 0 gives a null picture, just as a null frame does.
    EXPECT_TRUE(ImageUtils::FrameToImage(MakeFrame(Proc::PIX_FMT_BGRA, 0, 0)).isNull());
}

// ---------------------------------------------------------------------------------------------------
// Loading

class ImageLoadTest : public ::testing::Test
{
protected:
    // Runs before each test of the fixture, so each has its own folder and PNG. A failed fatal
    // assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QImage image(5, 3, QImage::Format_ARGB32);
        image.fill(qRgba(0, 0, 255, 255));
        // One transparent pixel, in the last column and row, makes the alpha channel matter; the
        // tests look for it at (4, 2).
        image.setPixel(4, 2, qRgba(255, 0, 0, 0));
        m_png = m_folder.filePath("picture.png");
        ASSERT_TRUE(image.save(m_png, "PNG"));
    }

    // Removes the folder with everything in it when the fixture is destroyed, including the files
    // that tests add.
    QTemporaryDir m_folder;
    QString m_png;
};

TEST_F(ImageLoadTest, PixmapsAndFramesComeFromFilesAndBytes)
{
    EXPECT_EQ(RudidUtil::ImageUtils::LoadPixmap(m_png).size(), QSize(5, 3));

    QFile file(m_png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // readAll returns a QByteArray, which picks the overload that decodes bytes instead of opening
    // a path.
    EXPECT_EQ(RudidUtil::ImageUtils::LoadPixmap(file.readAll()).size(), QSize(5, 3));

    const SP<Proc::IDataVideo> frame = RudidUtil::ImageUtils::LoadFrame(m_png);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetPixelFormat(), Proc::PIX_FMT_BGRA);
    EXPECT_EQ(ColorAt(*frame, 0, 0), qRgba(0, 0, 255, 255));
    // Only alpha is compared, since the colour of a fully transparent pixel need not survive
    // loading.
    EXPECT_EQ(qAlpha(ColorAt(*frame, 4, 2)), 0);
}

TEST_F(ImageLoadTest, UnreadableSourcesGiveNullResults)
{
    // A missing file, undecodable bytes and empty bytes are all reported by a null result, so
    // callers have to test for it.
    EXPECT_TRUE(RudidUtil::ImageUtils::LoadPixmap(m_folder.filePath("missing.png")).isNull());
    EXPECT_TRUE(RudidUtil::ImageUtils::LoadPixmap(QByteArray("not a picture")).isNull());
    EXPECT_TRUE(RudidUtil::ImageUtils::LoadPixmap(QByteArray()).isNull());
    EXPECT_FALSE(RudidUtil::ImageUtils::LoadFrame(m_folder.filePath("missing.png")));
}

TEST_F(ImageLoadTest, PicturesReadByTheirSuffixKeepTheirPixelsAndFallBackToDetection)
{
    const QImage expected = RudidUtil::ImageUtils::LoadPixmap(m_png).toImage();
    EXPECT_EQ(RudidUtil::ImageUtils::LoadPixmapBySuffix(m_png).toImage(), expected);

    // A suffix that names another format, an upper-case one, or none: the content decides.
    for (const char* name : {"picture.jpg", "PICTURE.PNG", "picture"}) {
        const QString copy = m_folder.filePath(QString::fromLatin1(name));
        // The bytes stay PNG under each name, so picture.jpg has a misleading suffix. QFile::copy
        // does not overwrite, so each name must be new in the folder.
        ASSERT_TRUE(QFile::copy(m_png, copy)) << name;
        EXPECT_EQ(RudidUtil::ImageUtils::LoadPixmapBySuffix(copy).toImage(), expected) << name;
    }
    EXPECT_TRUE(RudidUtil::ImageUtils::LoadPixmapBySuffix(m_folder.filePath("missing.png")).isNull());
}

TEST_F(ImageLoadTest, DecodingAppliesTheStoredOrientation)
{
    // A 4 x 2 picture stored with "rotate 90 degrees" opens 2 x 4.
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString path = m_folder.filePath("rotated.jpg");
    QImageWriter writer(path, "jpeg");
    // Whether orientation can be stored depends on the installed JPEG plugin; without it there is
    // nothing to test, so the test is skipped, not failed.
    if (!writer.supportsOption(QImageIOHandler::ImageTransformation))
        GTEST_SKIP() << "the JPEG writer stores no orientation";
    // Must be set before write. The pixels are still stored 4 x 2, and only the orientation tells
    // a reader to turn them.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(image));
    EXPECT_EQ(RudidUtil::ImageUtils::LoadPixmap(path).size(), QSize(2, 4));
    const SP<Proc::IDataVideo> frame = RudidUtil::ImageUtils::LoadFrame(path);
    ASSERT_TRUE(frame);
    // Loading as a frame has to apply the orientation as well; an ignored one would give a width
    // of 4.
    EXPECT_EQ(frame->GetFrameInfo()->width, 2u);
}

}  // namespace
}  // namespace Util
}  // namespace Zelbor
