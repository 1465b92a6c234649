/*
 * Pins down how video frames lay out, share, copy, crop and fill their pixels, across the formats
 * of the format table. The tests make frames through MakeFrame, and many give the bytes a
 * position-dependent pattern with Paint; after the operation under test they check the planes with
 * IsPainted, Bytes or a byte-by-byte comparison. Expected sizes and offsets are worked out here,
 * taken from the format's description or written out as tables. The clone tests also compare plane
 * addresses, which shows whether pixels are shared, copied or placed in a buffer that an earlier
 * frame gave up.
 */
#include <MediaCore/Frames/DataVideo.h>
#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/Color.h>

#include <Testing/Sanitizers.h>

#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Exceptions/MemoryException.h>

#include <boost/exception/get_error_info.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Zelbor;
using namespace Zelbor::Proc;

namespace {

// Only width and height are filled in. Nothing is caught here, so a refused format or size reaches
// the test as the factory's own exception.
SP<IDataVideo> MakeFrame(int format, std::uint32_t width, std::uint32_t height)
{
    const SP<IFactoryDataVideo> factory(new FactoryDataVideo);
    Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    return factory->CreateDataVideo(format, &info);
}

// Dereferences the lookup unchecked, so it is meant for frames the factory has made, whose format
// is therefore known.
const PixFmtDescription& Describe(const IDataVideo& frame)
{
    return *PixFmtDescription::Find(frame.GetPixelFormat());
}

// The cast wraps the sum at 256. Neighbouring bytes differ by 7, rows by 13 and planes by 71, so
// data shifted by one column, row or plane no longer matches. Plane 1 at x = 4, y = 0 gives 71 +
// 28 + 1 = 100.
std::uint8_t PaintValue(int plane, std::uint32_t x, std::uint32_t y)
{
    return static_cast<std::uint8_t>(plane * 71 + y * 13 + x * 7 + 1);
}

// Gives every byte of every plane a value that depends on the plane and the position.
void Paint(IDataVideo& frame)
{
    // Walks widthBytes rather than the stride, so the padding at the end of a row is neither
    // written here nor checked by IsPainted.
    for (int p = 0; p < GetPlanesCount(frame); ++p) {
        const Plane plane = frame.GetPlane(p);
        for (std::uint32_t y = 0; y < plane.rows; ++y)
            for (std::uint32_t x = 0; x < plane.widthBytes; ++x)
                *plane.GetOffsetPtr(x, y) = PaintValue(p, x, y);
    }
}

// Counts positions from the frame's current origin, so a painted frame whose planes SetRegion has
// moved would no longer match. Planes without bytes count as painted.
bool IsPainted(const IDataVideo& frame)
{
    for (int p = 0; p < GetPlanesCount(frame); ++p) {
        const ConstPlane plane = frame.GetPlane(p);
        for (std::uint32_t y = 0; y < plane.rows; ++y)
            for (std::uint32_t x = 0; x < plane.widthBytes; ++x)
                if (*plane.GetOffsetPtr(x, y) != PaintValue(p, x, y))
                    return false;
    }
    return true;
}

// The rows of a plane, one after another.
std::vector<std::uint8_t> Bytes(const ConstPlane& plane)
{
    // Rows are joined without their padding, so two planes with equal pixels but different strides
    // compare equal.
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t y = 0; y < plane.rows; ++y)
        bytes.insert(bytes.end(), plane.GetOffsetPtr(0, y), plane.GetOffsetPtr(0, y) + plane.widthBytes);
    return bytes;
}

// Rounds up, because a chroma plane must cover a last odd column or row: 17 luma columns at shift
// 1 need (17 + 1) >> 1 = 9 chroma columns. Shift 0 leaves the value unchanged.
std::uint32_t CeilShift(std::uint32_t value, int shift)
{
    return (value + (1u << shift) - 1) >> shift;
}

// Rounds towards minus infinity without shifting a negative number: the magnitude is rounded up,
// then negated. So -3 at shift 1 gives -((3 + 1) >> 1) = -2, where plain division would give -1.
std::int64_t FloorShift(std::int64_t value, int shift)
{
    return value >= 0 ? value >> shift : -((-value + (std::int64_t{1} << shift) - 1) >> shift);
}

// Read from the format table itself, so a format added there is tested with no change here.
std::vector<int> AllFormats()
{
    std::vector<int> formats;
    for (const PixFmtDescription& record : PixFmtDescription::s_pixelFormatRecords)
        formats.push_back(record.format);
    return formats;
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// distinct. A leading 0 turns into x, as in 0abc to xabc.
std::string FormatName(const ::testing::TestParamInfo<int>& info)
{
    std::string name = PixFmtDescription::Find(info.param)->name;
    return name[0] == '0' ? "x" + name.substr(1) : name;
}

}  // namespace

// Frame layout, format by format.
class FrameGeometryTest : public ::testing::TestWithParam<int>
{
};

TEST_P(FrameGeometryTest, PlanesFollowTheFormat)
{
    const int format = GetParam();
    const PixFmtDescription& description = *PixFmtDescription::Find(format);
    const bool palette = (description.flags & PixFmtDescription::FLAG_PALETTE) != 0;
    const bool yuv = (description.flags & PixFmtDescription::FLAG_PLANAR_YUV) != 0;

    // One pixel, then larger sizes with an odd width, where rounding chroma down instead of up
    // would lose a column.
    for (const auto& size : {std::make_pair(1u, 1u), std::make_pair(3u, 2u), std::make_pair(17u, 9u)}) {
        SCOPED_TRACE(::testing::Message() << size.first << "x" << size.second);
        const SP<IDataVideo> frame = MakeFrame(format, size.first, size.second);
        EXPECT_EQ(frame->GetPixelFormat(), format);
        EXPECT_EQ(frame->GetFrameInfo()->width, size.first);
        EXPECT_EQ(frame->GetFrameInfo()->height, size.second);
        ASSERT_EQ(GetPlanesCount(*frame), description.planes);

        std::uint8_t* pointers[IDataVideo::MAX_PLANES];
        std::int32_t strides[IDataVideo::MAX_PLANES];
        frame->GetPlanes(pointers, strides);
        // Runs past the format's own planes up to MAX_PLANES, since the unused slots must be empty
        // and have null pointers too; no extra planes are set here.
        for (int p = 0; p < IDataVideo::MAX_PLANES; ++p) {
            SCOPED_TRACE(::testing::Message() << "plane " << p);
            const Plane plane = frame->GetPlane(p);
            if (p >= description.planes) {
                EXPECT_TRUE(plane.IsEmpty());
                EXPECT_EQ(pointers[p], nullptr);
                continue;
            }
            // Only planes 1 and 2 of a planar YUV format are subsampled; luma and alpha keep the
            // full size. In a 17x9 frame with both shifts at 1 the chroma planes are 9x5.
            const bool chroma = yuv && (p == 1 || p == 2);
            std::uint32_t widthBytes = CeilShift(size.first, chroma ? description.log2ChromaW : 0) *
                                       static_cast<std::uint32_t>(description.bytesPerPixel[p]);
            std::uint32_t rows = CeilShift(size.second, chroma ? description.log2ChromaH : 0);
            // The palette is 256 entries of 4 bytes in a single row, whatever the frame size.
            if (palette && p == 1) {
                widthBytes = 1024;
                rows = 1;
            }
            EXPECT_EQ(plane.widthBytes, widthBytes);
            EXPECT_EQ(plane.rows, rows);
            EXPECT_GE(plane.stride, static_cast<std::int32_t>(widthBytes));
            // Strides and plane starts are multiples of 32 bytes, so even a row of 17 bytes takes
            // at least 32.
            EXPECT_EQ(plane.stride % 32, 0);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(plane.data) % 32, 0u);
            EXPECT_EQ(pointers[p], plane.data);
            EXPECT_EQ(strides[p], plane.stride);
        }
        // Planes that overlapped would overwrite each other here.
        Paint(*frame);
        EXPECT_TRUE(IsPainted(*frame));
    }
}

TEST_P(FrameGeometryTest, EmptySizesGiveEmptyPlanes)
{
    const int format = GetParam();
    const bool palette = format == PIX_FMT_PAL8;
    for (const auto& size : {std::make_pair(0u, 5u), std::make_pair(5u, 0u), std::make_pair(0u, 0u)}) {
        const SP<IDataVideo> frame = MakeFrame(format, size.first, size.second);
        // The palette belongs to the format and not to the picture, so plane 1 of a palette frame
        // keeps its bytes even at 0x0, while the other planes are empty.
        for (int p = 0; p < GetPlanesCount(*frame); ++p)
            EXPECT_EQ(frame->GetPlane(p).IsEmpty(), !(palette && p == 1)) << "plane " << p;
        // Fill and Clone have to cope with planes that hold no pixels, and the clone still reports
        // the width asked for.
        frame->Fill(Color(1, 2, 3));
        EXPECT_EQ(frame->Clone(IDataVideo::CopyData)->GetFrameInfo()->width, size.first);
    }
}

INSTANTIATE_TEST_SUITE_P(AllFormats, FrameGeometryTest, ::testing::ValuesIn(AllFormats()), FormatName);

TEST(DataVideoTest, RefusesUnknownFormatsAndMissingDescriptions)
{
    EXPECT_THROW(MakeFrame(1, 4, 4), EffectException);
    EXPECT_THROW(MakeFrame(-1, 4, 4), EffectException);
    const SP<IFactoryDataVideo> factory(new FactoryDataVideo);
    EXPECT_THROW(factory->CreateDataVideo(PIX_FMT_BGRA, nullptr), EffectException);
}

// Oversized frames must fail with a MemoryException that carries the size of the block. When that
// size can't be expressed, because a row or the total overflows, the value carried is the largest
// size_t.
TEST(DataVideoTest, SizesBeyondMemoryThrowWithTheSize)
{
    struct Case
    {
        int format;
        std::uint32_t width;
        std::uint32_t height;
        std::size_t blockSize;
    };
    constexpr std::uint32_t MAX = std::numeric_limits<std::uint32_t>::max();
    constexpr std::size_t UNKNOWN = std::numeric_limits<std::size_t>::max();
    // The first row takes 500000000 * 4 = 2000000000 bytes, which still fits a signed 32-bit
    // stride, so the total is a real number that reaches the allocator. At 600000000 pixels a row
    // is 2400000000 bytes, over the limit of 2147483647. In the GBRP case one plane of about
    // 8.6e18 bytes fits 64 bits, but the three together don't.
    const Case cases[] = {
        {PIX_FMT_BGRA, 500000000u, MAX, std::size_t{2000000000u} * MAX},  // too much to have
        {PIX_FMT_BGRA, 600000000u, 1, UNKNOWN},                           // a row beyond 2 GB
        {PIX_FMT_GBRP, 2000000000u, MAX, UNKNOWN},                        // the sum wraps 64 bits
        {PIX_FMT_BGRA, MAX, MAX, UNKNOWN},
    };
    bool skipped = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        // A size that reaches the allocator: AddressSanitizer's stops the process rather than fail.
        if (Zelbor::Testing::UNDER_ADDRESS_SANITIZER && c.blockSize != UNKNOWN) {
            skipped = true;
            continue;
        }
        try {
            MakeFrame(c.format, c.width, c.height);
            ADD_FAILURE() << "no exception";
        } catch (const Core::MemoryException& e) {
            // The pointer is null when the exception carries no size, so it is checked before use;
            // a failed ASSERT leaves the test at once.
            const std::size_t* size = boost::get_error_info<Core::MemoryException::TagBlockSize>(e);
            ASSERT_NE(size, nullptr);
            EXPECT_EQ(*size, c.blockSize);
        }
    }
    // The skip is reported only after the remaining cases have run, so their failures still count.
    if (skipped)
        GTEST_SKIP()
            << "the sizes asked of the allocator are left out: AddressSanitizer's allocator stops the "
               "process on a request beyond its maximum instead of failing it";
}

TEST(DataVideoTest, PaletteStartsAsGreyRamp)
{
    const SP<IDataVideo> frame = MakeFrame(PIX_FMT_PAL8, 2, 2);
    const std::vector<std::uint8_t> palette = Bytes(frame->GetPlane(1));
    ASSERT_EQ(palette.size(), 1024u);
    // Entry i is {i, i, i, 255}, so an index reads as an opaque grey level until something changes
    // the palette.
    for (std::size_t i = 0; i < 256; ++i) {
        const std::vector<std::uint8_t> entry(palette.begin() + i * 4, palette.begin() + i * 4 + 4);
        EXPECT_EQ(entry, (std::vector<std::uint8_t>{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 255}));
    }
}

TEST(DataVideoTest, ExtraPlanesAreReadOnlyViewsAfterTheFormatPlanes)
{
    const SP<IDataVideo> frame = MakeFrame(PIX_FMT_YUV420P, 4, 4);
    std::vector<std::uint8_t> alpha(4 * 4, 200);
    // The arguments are the data, the stride, the width in bytes and the rows. The frame points at
    // alpha instead of copying it, as the address checks below show, so the vector must outlive
    // any use of the view.
    const ConstPlane view(alpha.data(), 4, 4, 4);
    frame->SetExtraPlane(1, view);

    EXPECT_EQ(frame->GetExtraPlane(1).data, alpha.data());
    EXPECT_TRUE(frame->GetExtraPlane(0).IsEmpty());
    const IDataVideo& constFrame = *frame;
    // Extra planes are numbered after the three of YUV420P, so extra plane 1 is plane 4. The const
    // GetPlane shows it; the other overload returns a writable Plane and gives an empty one
    // instead.
    EXPECT_EQ(constFrame.GetPlane(3 + 1).data, alpha.data());
    EXPECT_TRUE(frame->GetPlane(3 + 1).IsEmpty());

    std::uint8_t* pointers[IDataVideo::MAX_PLANES];
    std::int32_t strides[IDataVideo::MAX_PLANES];
    frame->GetPlanes(pointers, strides);
    EXPECT_EQ(pointers[4], alpha.data());
    EXPECT_EQ(strides[4], 4);
    // Extra plane 0 was not set, so its slot, index 3, stays null even though a later slot is
    // filled.
    EXPECT_EQ(pointers[3], nullptr);

    // A bad index throws when setting, but reading one only gives an empty plane.
    EXPECT_THROW(frame->SetExtraPlane(IDataVideo::MAX_PLANES, view), EffectException);
    EXPECT_THROW(frame->SetExtraPlane(-1, view), EffectException);
    EXPECT_TRUE(frame->GetExtraPlane(-1).IsEmpty());
}

// Clone in every mode.
class DataVideoCloneTest : public ::testing::Test
{
protected:
    // The odd size, 5x3, makes subsampled chroma planes round up. Time, pts and the extra plane
    // get recognisable values, so the tests can tell whether Clone carried them over along with
    // the pixels.
    SP<IDataVideo> MakePainted(int format)
    {
        SP<IDataVideo> frame = MakeFrame(format, 5, 3);
        Paint(*frame);
        frame->SetTime(7);
        frame->SetPts(-9);
        frame->SetExtraPlane(0, ConstPlane(m_alpha.data(), 5, 5, 3));
        return frame;
    }

    // Bytes behind the extra plane: 5 in each of 3 rows, 15 in all. The frames from MakePainted
    // and their clones point straight into this vector, so it must not be resized while they are
    // in use. As a fixture member it outlives the frames local to a test.
    std::vector<std::uint8_t> m_alpha = std::vector<std::uint8_t>(15, 99);
};

TEST_F(DataVideoCloneTest, ShareDataSharesThePixels)
{
    const SP<IDataVideo> frame = MakePainted(PIX_FMT_YUV420P);
    const SP<IDataVideo> clone = frame->Clone(IDataVideo::ShareData);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(clone->GetPlane(p).data, frame->GetPlane(p).data);
    EXPECT_EQ(*clone->GetFrameInfo(), *frame->GetFrameInfo());
    EXPECT_EQ(clone->GetTime(), 7);
    EXPECT_EQ(clone->GetPts(), -9);
    EXPECT_EQ(clone->GetExtraPlane(0).data, m_alpha.data());

    // A write through the clone has to show in the first frame. White in limited-range YUV has
    // luma 235, not 255.
    clone->Fill(Color(255, 255, 255));
    EXPECT_EQ(*frame->GetPlane(0).data, 235);
}

TEST_F(DataVideoCloneTest, SharedPixelsOutliveTheFirstFrame)
{
    SP<IDataVideo> frame = MakePainted(PIX_FMT_BGRA);
    const SP<IDataVideo> clone = frame->Clone(IDataVideo::ShareData);
    // Drops the first owner, so the clone alone now has to keep the pixels alive.
    frame.reset();
    EXPECT_TRUE(IsPainted(*clone));
}

// Band-sized pixel buffers are kept for new frames once no frame sees them: a buffer a shared clone
// still holds must not go to another frame, nor one buffer to two live frames.
TEST_F(DataVideoCloneTest, BuffersGoToNewFramesOnlyOnceNoFrameSeesThem)
{
    constexpr std::uint32_t WIDTH = 512;
    constexpr std::uint32_t HEIGHT = 256;
    SP<IDataVideo> first = MakeFrame(PIX_FMT_BGRA, WIDTH, HEIGHT);
    Paint(*first);
    // Kept only as an address to compare with; it is not read through once the frame is gone.
    const std::uint8_t* firstPixels = first->GetPlane(0).data;
    SP<IDataVideo> clone = first->Clone(IDataVideo::ShareData);
    first.reset();

    // Both frames are made while the clone still holds the first buffer, and both live to the end
    // of the test, so neither may get that buffer and they may not share one. If either did get
    // it, the fills below would spoil the clone's pattern.
    const SP<IDataVideo> second = MakeFrame(PIX_FMT_BGRA, WIDTH, HEIGHT);
    const SP<IDataVideo> third = MakeFrame(PIX_FMT_BGRA, WIDTH, HEIGHT);
    EXPECT_NE(second->GetPlane(0).data, firstPixels);
    EXPECT_NE(third->GetPlane(0).data, firstPixels);
    EXPECT_NE(second->GetPlane(0).data, third->GetPlane(0).data);
    second->Fill(Color(1, 2, 3));
    third->Fill(Color(4, 5, 6));
    EXPECT_TRUE(IsPainted(*clone));

    // The last holder goes, which frees the first buffer. As second and third still hold theirs,
    // this is the one the next frame of the same size must get.
    clone.reset();
    const SP<IDataVideo> reused = MakeFrame(PIX_FMT_BGRA, WIDTH, HEIGHT);
    EXPECT_EQ(reused->GetPlane(0).data, firstPixels);
}

// Photo-sized buffers are kept as well, a few of them: an edit step drops one photo and makes the next
// of the same size, and the copy of a frame gets a buffer no live frame holds.
TEST_F(DataVideoCloneTest, PhotoSizedBuffersGoToTheNextPhotoOfTheirSize)
{
    constexpr std::uint32_t WIDTH = 2048;
    constexpr std::uint32_t HEIGHT = 1536;  // 12 MB of BGRA
    SP<IDataVideo> photo = MakeFrame(PIX_FMT_BGRA, WIDTH, HEIGHT);
    photo->Fill(Color(1, 2, 3));
    const std::uint8_t* photoPixels = photo->GetPlane(0).data;
    SP<IDataVideo> copy = photo->Clone(IDataVideo::CopyData);
    EXPECT_NE(copy->GetPlane(0).data, photoPixels);
    const std::uint8_t* copyPixels = copy->GetPlane(0).data;

    // The copy is still alive, so only the photo's buffer is given up. The frame made next takes
    // it, and the one after that must get a buffer used by neither.
    photo.reset();
    const SP<IDataVideo> next = MakeFrame(PIX_FMT_BGRA, WIDTH, HEIGHT);
    EXPECT_EQ(next->GetPlane(0).data, photoPixels);
    const SP<IDataVideo> other = MakeFrame(PIX_FMT_BGRA, WIDTH, HEIGHT);
    EXPECT_NE(other->GetPlane(0).data, photoPixels);
    EXPECT_NE(other->GetPlane(0).data, copyPixels);
    other->Fill(Color(9, 9, 9));
    const ConstPlane copied = static_cast<const IDataVideo&>(*copy).GetPlane(0);
    // The last pixel of the first and last rows shows whether the fill with 9s reached the copy's
    // buffer. Color(1, 2, 3) is stored in BGRA order, hence 3, 2, 1, 255.
    for (const std::uint32_t y : {0u, HEIGHT - 1}) {
        const std::uint8_t* last = copied.GetOffsetPtr(4 * (WIDTH - 1), y);
        EXPECT_EQ(std::vector<int>(last, last + 4), (std::vector<int>{3, 2, 1, 255})) << "row " << y;
    }
}

// The effects that blur, mask and blend drop several photo-sized work frames at once: all of them are
// kept for the frames of the next call, which still get the fill they ask for.
TEST_F(DataVideoCloneTest, SeveralPhotoSizedBuffersAreKeptAtOnce)
{
    constexpr std::uint32_t WIDTH = 2560;
    constexpr std::uint32_t HEIGHT = 1600;  // 16 MB of BGRA, a size no other case uses
    constexpr int KEPT = 4;
    // Addresses are compared as sets, because the order in which kept buffers are handed out
    // doesn't matter.
    std::set<const std::uint8_t*> dropped;
    {
        // The frames must be alive together to have four different buffers, which the ASSERT
        // confirms. The end of the block then drops them in one go.
        std::vector<SP<IDataVideo>> work;
        for (int i = 0; i < KEPT; ++i) {
            work.push_back(MakeFrame(PIX_FMT_BGRA, WIDTH, HEIGHT));
            work.back()->Fill(Color(i, i, i));
            dropped.insert(work.back()->GetPlane(0).data);
        }
        ASSERT_EQ(dropped.size(), static_cast<std::size_t>(KEPT));
    }
    std::vector<SP<IDataVideo>> next;
    std::set<const std::uint8_t*> taken;
    for (int i = 0; i < KEPT; ++i) {
        next.push_back(MakeFrame(PIX_FMT_BGRA, WIDTH, HEIGHT));
        // The colour differs from frame to frame and from the earlier fills, so old contents or a
        // shared buffer would show. Frame 2, for example, must read 25, 50, 102, 255.
        next.back()->Fill(Color(100 + i, 50, 25));
        taken.insert(next.back()->GetPlane(0).data);
    }
    EXPECT_EQ(taken, dropped);
    for (int i = 0; i < KEPT; ++i) {
        const ConstPlane pixels =
            static_cast<const IDataVideo&>(*next[static_cast<std::size_t>(i)]).GetPlane(0);
        for (const std::uint32_t y : {0u, HEIGHT / 2, HEIGHT - 1}) {
            for (const std::uint32_t x : {0u, WIDTH - 1}) {
                const std::uint8_t* pixel = pixels.GetOffsetPtr(4 * x, y);
                EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{25, 50, 100 + i, 255}))
                    << "frame " << i << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(DataVideoCloneTest, CopyModesMakeIndependentCopies)
{
    for (IDataVideo::CloneMode mode : {IDataVideo::CopyData, IDataVideo::CopyDataCompact}) {
        // Between them the formats have four-byte and three-byte packed pixels, subsampled chroma,
        // an alpha plane, and a palette that must be copied as plane 1.
        for (int format : {PIX_FMT_BGRA, PIX_FMT_RGB24, PIX_FMT_YUV410P, PIX_FMT_YUVA422P, PIX_FMT_PAL8}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << ", format " << format);
            const SP<IDataVideo> frame = MakePainted(format);
            const SP<IDataVideo> copy = frame->Clone(mode);
            EXPECT_EQ(copy->GetPixelFormat(), format);
            EXPECT_EQ(*copy->GetFrameInfo(), *frame->GetFrameInfo());
            EXPECT_EQ(copy->GetTime(), 7);
            EXPECT_EQ(copy->GetPts(), -9);
            EXPECT_EQ(copy->GetExtraPlane(0).data, m_alpha.data());
            for (int p = 0; p < GetPlanesCount(*frame); ++p) {
                EXPECT_NE(copy->GetPlane(p).data, frame->GetPlane(p).data);
                EXPECT_EQ(copy->GetPlane(p).stride % 32, 0);
            }
            EXPECT_TRUE(IsPainted(*copy));

            // Writing to the copy checks independence from the other side: the source must keep
            // its pattern.
            copy->Fill(Color(1, 2, 3, 4));
            EXPECT_TRUE(IsPainted(*frame));
        }
    }
}

TEST_F(DataVideoCloneTest, CopyOfARegionHoldsOnlyTheRegion)
{
    const SP<IDataVideo> frame = MakePainted(PIX_FMT_BGR24);
    // Narrows the painted frame itself, so the copy starts from planes that no longer begin at the
    // buffer's first pixel. The copy's rows are 3 * 3 = 9 bytes, padded to a stride of 32.
    frame->SetRegion(1, 1, 3, 2);
    const SP<IDataVideo> copy = frame->Clone(IDataVideo::CopyData);
    EXPECT_EQ(copy->GetFrameInfo()->width, 3u);
    EXPECT_EQ(copy->GetFrameInfo()->height, 2u);
    EXPECT_EQ(Bytes(copy->GetPlane(0)), Bytes(static_cast<const IDataVideo&>(*frame).GetPlane(0)));
    EXPECT_EQ(copy->GetPlane(0).stride, 32);
}

// Photo-sized planes are copied by several threads in stripes of rows: every row lands where it belongs.
TEST_F(DataVideoCloneTest, CopyOfAPhotoSizedRegionHoldsOnlyTheRegion)
{
    for (int format : {PIX_FMT_BGRA, PIX_FMT_YUV420P}) {
        SCOPED_TRACE(format);
        const SP<IDataVideo> frame = MakeFrame(format, 2400, 2100);
        Paint(*frame);
        // The origin is even and the rectangle ends at 2396,2094, inside 2400x2100, so it is
        // neither moved to fit the YUV420P chroma grid nor clipped.
        frame->SetRegion(6, 4, 2390, 2090);
        const SP<IDataVideo> copy = frame->Clone(IDataVideo::CopyDataCompact);
        EXPECT_EQ(copy->GetFrameInfo()->width, 2390u);
        EXPECT_EQ(copy->GetFrameInfo()->height, 2090u);
        for (int p = 0; p < GetPlanesCount(*frame); ++p)
            EXPECT_EQ(Bytes(copy->GetPlane(p)), Bytes(static_cast<const IDataVideo&>(*frame).GetPlane(p)));
    }
}

TEST_F(DataVideoCloneTest, UnknownModeThrows)
{
    const SP<IDataVideo> frame = MakePainted(PIX_FMT_BGRA);
    // The cast gets a value with no matching mode past the compiler, so it is Clone's own check at
    // run time that must refuse it.
    EXPECT_THROW(frame->Clone(static_cast<IDataVideo::CloneMode>(3)), EffectException);
}

// SetRegion on a pixel-sharing copy: the rectangle it ends up with and the planes that follow.
TEST(DataVideoRegionTest, NarrowsToTheClippedRectangleOnTheChromaGrid)
{
    struct Case
    {
        int format;
        std::uint32_t frameW, frameH;
        std::uint32_t x, y, w, h;              // asked for
        std::uint32_t outX, outY, outW, outH;  // got
    };
    // The expected origin is clamped to the frame and rounded down to the chroma grid, and only
    // then is the size cut to what is left. For 8x8 YUV420P asked for 4x4 at 7,7, the origin
    // becomes 6,6 and the size 8 - 6 = 2 each way. An origin past the edge gives an empty size: x
    // = 9 in a width of 5 ends as x = 5 with width 0.
    const Case cases[] = {
        {PIX_FMT_BGRA, 5, 4, 1, 2, 3, 1, 1, 2, 3, 1},     {PIX_FMT_BGRA, 5, 4, 3, 3, 10, 10, 3, 3, 2, 1},
        {PIX_FMT_BGRA, 5, 4, 9, 0, 2, 2, 5, 0, 0, 2},     {PIX_FMT_RGB24, 5, 4, 0, 7, 2, 2, 0, 4, 2, 0},
        {PIX_FMT_GBRP, 5, 4, 1, 1, 2, 2, 1, 1, 2, 2},     {PIX_FMT_PAL8, 5, 4, 1, 3, 4, 4, 1, 3, 4, 1},
        {PIX_FMT_YUV420P, 8, 8, 3, 3, 4, 4, 2, 2, 4, 4},  {PIX_FMT_YUV420P, 8, 8, 7, 7, 4, 4, 6, 6, 2, 2},
        {PIX_FMT_YUV420P, 9, 9, 9, 9, 4, 4, 8, 8, 1, 1},  {PIX_FMT_YUV410P, 16, 16, 5, 6, 4, 4, 4, 4, 4, 4},
        {PIX_FMT_YUV422P, 8, 8, 3, 3, 2, 2, 2, 3, 2, 2},  {PIX_FMT_YUV440P, 8, 8, 3, 3, 2, 2, 3, 2, 2, 2},
        {PIX_FMT_YUVA420P, 8, 8, 3, 1, 4, 4, 2, 0, 4, 4}, {PIX_FMT_YUVJ411P, 12, 2, 5, 1, 4, 1, 4, 1, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "format " << c.format << " region " << c.x << "," << c.y << " " << c.w << "x" << c.h);
        const SP<IDataVideo> frame = MakeFrame(c.format, c.frameW, c.frameH);
        Paint(*frame);
        const PixFmtDescription& description = Describe(*frame);
        const SP<IDataVideo> region = frame->Clone(IDataVideo::ShareData);
        region->SetRegion(c.x, c.y, c.w, c.h);

        EXPECT_EQ(region->GetFrameInfo()->width, c.outW);
        EXPECT_EQ(region->GetFrameInfo()->height, c.outH);
        // Narrowing the clone must leave the first frame's description alone, even though they
        // share the pixels.
        EXPECT_EQ(frame->GetFrameInfo()->width, c.frameW);
        for (int p = 0; p < description.planes; ++p) {
            SCOPED_TRACE(::testing::Message() << "plane " << p);
            const Plane whole = frame->GetPlane(p);
            const Plane part = region->GetPlane(p);
            EXPECT_EQ(part.stride, whole.stride);
            // The palette is not part of the picture, so a region leaves it whole and in place.
            if ((description.flags & PixFmtDescription::FLAG_PALETTE) != 0 && p == 1) {
                EXPECT_EQ(part.data, whole.data);
                continue;
            }
            // Shifts first and multiplies by the pixel size afterwards, so that the offset falls
            // on a whole sample. For outX = 6 in a half-width chroma plane this is byte 3; for
            // BGRA at outX = 3 it is byte 12.
            const std::uint32_t column = (c.outX >> description.GetPlaneShiftW(p)) *
                                         static_cast<std::uint32_t>(description.bytesPerPixel[p]);
            const std::uint32_t row = c.outY >> description.GetPlaneShiftH(p);
            EXPECT_EQ(part.data, whole.GetOffsetPtr(column, row));
            EXPECT_EQ(part.widthBytes, description.GetPlanWidthSize(c.outW, p));
            EXPECT_EQ(part.rows, description.GetPlaneHeight(c.outH, p));
        }
    }
}

TEST(DataVideoRegionTest, RegionsNestAndWriteThrough)
{
    const SP<IDataVideo> frame = MakeFrame(PIX_FMT_GRAY8, 5, 5);
    frame->Fill(Color(0, 0, 0));
    const SP<IDataVideo> region = frame->Clone(IDataVideo::ShareData);
    region->SetRegion(1, 1, 3, 3);
    // The second region is relative to the first: its origin lands at 1 + 1 = 2 in the frame, and
    // the size 5 is cut to the 3 - 1 = 2 left inside the first region. The fill must therefore
    // reach just columns and rows 2 and 3 of the whole frame.
    region->SetRegion(1, 1, 5, 5);
    EXPECT_EQ(region->GetFrameInfo()->width, 2u);
    EXPECT_EQ(region->GetFrameInfo()->height, 2u);
    region->Fill(Color(255, 255, 255));

    const ConstPlane plane = static_cast<const IDataVideo&>(*frame).GetPlane(0);
    for (std::uint32_t y = 0; y < 5; ++y)
        for (std::uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(*plane.GetOffsetPtr(x, y), (x >= 2 && x < 4 && y >= 2 && y < 4) ? 255 : 0)
                << x << "," << y;
}

// Fill: the samples every plane gets, by format family.
TEST(DataVideoFillTest, EveryPlaneGetsTheConvertedColour)
{
    using Samples = std::vector<std::vector<std::uint8_t>>;  // per plane, one pixel's bytes
    struct Case
    {
        int format;
        Color color;
        Samples samples;
    };
    const Color c(10, 20, 30, 40);
    const Color red(255, 0, 0, 40);
    const Color white(255, 255, 255, 0);
    // Channels follow the format's byte order, and the unused byte of the 0 formats gets 255. Luma
    // spans 16 to 235 in the plain YUV formats but 0 to 255 in the J formats and grey, so red
    // gives 0.299 * 219 + 16 = 81 in the first and 0.299 * 255 = 76 in the second. Alpha is stored
    // as given and doesn't scale the colour, as white with alpha 0 shows.
    const Case cases[] = {
        {PIX_FMT_RGB24, c, {{10, 20, 30}}},
        {PIX_FMT_BGR24, c, {{30, 20, 10}}},
        {PIX_FMT_ARGB, c, {{40, 10, 20, 30}}},
        {PIX_FMT_RGBA, c, {{10, 20, 30, 40}}},
        {PIX_FMT_ABGR, c, {{40, 30, 20, 10}}},
        {PIX_FMT_BGRA, c, {{30, 20, 10, 40}}},
        {PIX_FMT_0RGB, c, {{255, 10, 20, 30}}},
        {PIX_FMT_RGB0, c, {{10, 20, 30, 255}}},
        {PIX_FMT_0BGR, c, {{255, 30, 20, 10}}},
        {PIX_FMT_BGR0, c, {{30, 20, 10, 255}}},
        {PIX_FMT_GBRP, c, {{20}, {30}, {10}}},
        {PIX_FMT_GRAY8, white, {{255}}},
        {PIX_FMT_GRAY8, Color::Black(0.0), {{0}}},
        {PIX_FMT_GRAY8, red, {{76}}},
        {PIX_FMT_YUV420P, white, {{235}, {128}, {128}}},
        {PIX_FMT_YUV420P, Color(0, 0, 0), {{16}, {128}, {128}}},
        {PIX_FMT_YUV410P, red, {{81}, {90}, {240}}},
        {PIX_FMT_YUV444P, Color(0, 0, 255), {{41}, {240}, {110}}},
        {PIX_FMT_YUVJ420P, white, {{255}, {128}, {128}}},
        {PIX_FMT_YUVJ444P, red, {{76}, {85}, {255}}},
        {PIX_FMT_YUVJ411P, Color(0, 255, 0), {{150}, {44}, {21}}},
        {PIX_FMT_YUVA420P, red, {{81}, {90}, {240}, {40}}},
        {PIX_FMT_YUVA444P, white, {{235}, {128}, {128}, {0}}},
    };
    for (const Case& fill : cases) {
        SCOPED_TRACE(::testing::Message() << "format " << fill.format);
        const SP<IDataVideo> frame = MakeFrame(fill.format, 17, 9);
        // Painting first means that bytes Fill misses hold the pattern rather than whatever the
        // new buffer happened to contain.
        Paint(*frame);
        frame->Fill(fill.color);
        ASSERT_EQ(static_cast<std::size_t>(GetPlanesCount(*frame)), fill.samples.size());
        for (int p = 0; p < GetPlanesCount(*frame); ++p) {
            const std::vector<std::uint8_t>& pixel = fill.samples[static_cast<std::size_t>(p)];
            std::vector<std::uint8_t> expected;
            // Repeats one pixel until the plane is full. The length comes out exactly because rows
            // hold whole pixels, and the pattern runs on across rows because Bytes drops the
            // padding. RGB24 needs 17 * 9 * 3 = 459 bytes.
            while (expected.size() < frame->GetPlane(p).widthBytes * frame->GetPlane(p).rows)
                expected.insert(expected.end(), pixel.begin(), pixel.end());
            EXPECT_EQ(Bytes(frame->GetPlane(p)), expected) << "plane " << p;
        }
    }
}

TEST(DataVideoFillTest, PaletteFormatGetsTheColourAsEntryZero)
{
    const SP<IDataVideo> frame = MakeFrame(PIX_FMT_PAL8, 17, 9);
    Paint(*frame);
    frame->Fill(Color(10, 20, 30, 40));
    // The pixels all become index 0, and palette entry 0 takes the colour in the order blue,
    // green, red, alpha. Entry 1 must still hold its paint, which works out as 100, 107, 114, 121.
    EXPECT_EQ(Bytes(frame->GetPlane(0)), std::vector<std::uint8_t>(17 * 9, 0));
    const std::vector<std::uint8_t> palette = Bytes(frame->GetPlane(1));
    EXPECT_EQ(std::vector<std::uint8_t>(palette.begin(), palette.begin() + 8),
              (std::vector<std::uint8_t>{30, 20, 10, 40, PaintValue(1, 4, 0), PaintValue(1, 5, 0),
                                         PaintValue(1, 6, 0), PaintValue(1, 7, 0)}));
}

TEST(DataVideoFillTest, RegionFillLeavesTheRestAlone)
{
    const SP<IDataVideo> frame = MakeFrame(PIX_FMT_YUV420P, 8, 6);
    frame->Fill(Color(0, 0, 0));
    const SP<IDataVideo> region = frame->Clone(IDataVideo::ShareData);
    region->SetRegion(2, 2, 4, 2);
    region->Fill(Color(255, 0, 0));

    const std::uint8_t black[] = {16, 128, 128};
    const std::uint8_t red[] = {81, 90, 240};
    const PixFmtDescription& description = Describe(*frame);
    for (int p = 0; p < 3; ++p) {
        const int sx = description.GetPlaneShiftW(p);
        const int sy = description.GetPlaneShiftH(p);
        const ConstPlane plane = static_cast<const IDataVideo&>(*frame).GetPlane(p);
        for (std::uint32_t y = 0; y < plane.rows; ++y)
            for (std::uint32_t x = 0; x < plane.widthBytes; ++x) {
                // In luma the region covers columns 2 to 5 and rows 2 to 3; halved, that is chroma
                // columns 1 to 2 and row 1. Its edges are even, so the shifts are exact.
                const bool inside = x >= (2u >> sx) && x < (6u >> sx) && y >= (2u >> sy) && y < (4u >> sy);
                EXPECT_EQ(*plane.GetOffsetPtr(x, y), inside ? red[p] : black[p])
                    << "plane " << p << " at " << x << "," << y;
            }
    }
}

// CopyPlane and CopyDataVideo.
TEST(FrameOpsTest, CopyPlaneCopiesTheCommonPart)
{
    std::vector<std::uint8_t> source(8 * 3);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<std::uint8_t>(i + 1);
    std::vector<std::uint8_t> target(6 * 4, 0);
    // The source has 3 rows of 5 bytes at stride 8, the target 4 rows of 3 bytes at stride 6, so
    // the common part is 3x3. The remaining zeros show that neither the target's padding nor its
    // extra row is touched.
    CopyPlane(ConstPlane(source.data(), 8, 5, 3), Plane(target.data(), 6, 3, 4));

    const std::vector<std::uint8_t> expected = {
        1,  2,  3,  0, 0, 0,  //
        9,  10, 11, 0, 0, 0,  //
        17, 18, 19, 0, 0, 0,  //
        0,  0,  0,  0, 0, 0,
    };
    EXPECT_EQ(target, expected);
}

TEST(FrameOpsTest, CopyPlaneHandlesOverlappingViews)
{
    std::vector<std::uint8_t> buffer = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Rows of two bytes three apart, moved on by one row and one byte.
    CopyPlane(ConstPlane(buffer.data(), 3, 2, 3), Plane(buffer.data() + 4, 3, 2, 2));
    // The target's first row covers bytes 4 and 5, and the source's second row is bytes 3 and 4.
    // Copying from the top down would overwrite byte 4 before it was read and leave 4, 1 at bytes
    // 7 and 8 instead of 4, 5.
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{1, 2, 3, 4, 1, 2, 7, 4, 5, 10, 11, 12}));
}

TEST(FrameOpsTest, CopyDataVideoPlacesAndClips)
{
    struct Case
    {
        int format;
        std::uint32_t srcW, srcH, dstW, dstH;
        int x, y;
    };
    // Positions may be negative or past the target: -1,-2 cuts off the source's left column and
    // top two rows, while 5,0 and -3,0 leave nothing to copy. The odd position 3,1 in YUV420P puts
    // luma at 3,1 but chroma at 1,0.
    const Case cases[] = {
        {PIX_FMT_BGRA, 3, 3, 5, 5, 1, 1},      {PIX_FMT_BGRA, 3, 3, 5, 5, 0, 0},
        {PIX_FMT_BGRA, 3, 3, 5, 5, -1, -2},    {PIX_FMT_BGRA, 3, 3, 5, 5, 3, 4},
        {PIX_FMT_BGRA, 3, 3, 5, 5, 5, 0},      {PIX_FMT_BGRA, 3, 3, 5, 5, -3, 0},
        {PIX_FMT_BGRA, 9, 9, 5, 5, -2, -2},    {PIX_FMT_RGB24, 4, 2, 3, 3, 1, 2},
        {PIX_FMT_YUV420P, 4, 4, 8, 8, 2, 2},   {PIX_FMT_YUV420P, 4, 4, 8, 8, -2, 4},
        {PIX_FMT_YUV420P, 4, 4, 8, 8, 6, 6},   {PIX_FMT_YUV420P, 4, 4, 8, 8, 3, 1},
        {PIX_FMT_YUV420P, 5, 5, 7, 7, 4, 4},   {PIX_FMT_YUVA422P, 6, 2, 8, 8, -4, 7},
        {PIX_FMT_YUV410P, 8, 8, 16, 16, 8, 4}, {PIX_FMT_GBRP, 3, 3, 4, 4, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "format " << c.format << " at " << c.x << "," << c.y);
        const SP<IDataVideo> src = MakeFrame(c.format, c.srcW, c.srcH);
        Paint(*src);
        const SP<IDataVideo> dst = MakeFrame(c.format, c.dstW, c.dstH);
        // Clears the target so that bytes the copy must leave alone have a known value, the 0
        // expected further down.
        for (int p = 0; p < GetPlanesCount(*dst); ++p) {
            const Plane plane = dst->GetPlane(p);
            for (std::uint32_t y = 0; y < plane.rows; ++y)
                std::fill_n(plane.GetOffsetPtr(0, y), plane.widthBytes, 0);
        }
        CopyDataVideo(dst, src, c.x, c.y);

        const PixFmtDescription& description = Describe(*dst);
        for (int p = 0; p < description.planes; ++p) {
            const int sx = description.GetPlaneShiftW(p);
            const int sy = description.GetPlaneShiftH(p);
            const std::int64_t bytes = description.bytesPerPixel[p];
            const ConstPlane from = static_cast<const IDataVideo&>(*src).GetPlane(p);
            const ConstPlane to = static_cast<const IDataVideo&>(*dst).GetPlane(p);
            for (std::uint32_t y = 0; y < to.rows; ++y)
                for (std::uint32_t x = 0; x < to.widthBytes; ++x) {
                    // Maps a target byte back to its source byte. Negative positions must round
                    // down: c.x = -2 at shift 1 gives -1, so chroma column 0 of the target comes
                    // from column 1 of the source. The 64-bit signed types let the difference go
                    // below zero, which marks a byte left of or above the source.
                    const std::int64_t fromX = x - FloorShift(c.x, sx) * bytes;
                    const std::int64_t fromY = y - FloorShift(c.y, sy);
                    const bool inside =
                        fromX >= 0 && fromY >= 0 && fromX < from.widthBytes && fromY < from.rows;
                    const std::uint8_t expected = inside
                                                      ? *from.GetOffsetPtr(static_cast<std::uint32_t>(fromX),
                                                                           static_cast<std::uint32_t>(fromY))
                                                      : 0;
                    ASSERT_EQ(*to.GetOffsetPtr(x, y), expected) << "plane " << p << " at " << x << "," << y;
                }
        }
    }
}

TEST(FrameOpsTest, CopyDataVideoCopiesThePalette)
{
    const SP<IDataVideo> src = MakeFrame(PIX_FMT_PAL8, 2, 2);
    src->Fill(Color(10, 20, 30, 40));
    const SP<IDataVideo> dst = MakeFrame(PIX_FMT_PAL8, 4, 4);
    // The palette must come over whole although the pixels are placed at 1,1. The fill changed
    // entry 0 of the source, while the target still has the grey ramp, so the comparison fails
    // unless the palette is really copied.
    CopyDataVideo(dst, src, 1, 1);
    EXPECT_EQ(Bytes(dst->GetPlane(1)), Bytes(src->GetPlane(1)));
}

TEST(FrameOpsTest, CopyDataVideoRefusesOtherFormatsAndNullFrames)
{
    const SP<IDataVideo> bgra = MakeFrame(PIX_FMT_BGRA, 2, 2);
    const SP<IDataVideo> rgba = MakeFrame(PIX_FMT_RGBA, 2, 2);
    // BGRA and RGBA both take four bytes a pixel, so the bytes would fit, yet the copy must refuse
    // them because it doesn't convert. A null frame in either place has to throw as well.
    EXPECT_THROW(CopyDataVideo(bgra, rgba, 0, 0), EffectException);
    EXPECT_THROW(CopyDataVideo(nullptr, rgba, 0, 0), EffectException);
    EXPECT_THROW(CopyDataVideo(rgba, nullptr, 0, 0), EffectException);
}
