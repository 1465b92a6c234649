/*
 * Checks the six YUVA blend operations against properties that hold for random pictures and, for
 * 4:2:0, against an integer and float model of the result. Layouts wraps the operations in one
 * call signature, so most tests loop over them with a destination and a source YuvaImage of the
 * matching chroma size. The blend writes into the destination image in place, so a test that needs
 * the old samples copies them first. Seeds are fixed, which makes each run use the same pictures.
 */
#include <ImageFx/Kernels/YuvaCompositing.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A planar image with chroma planes ceil(w / 2^sx) x ceil(h / 2^sy) and an alpha plane; rows are
// padded by 3 bytes so that strides differ from widths.
struct YuvaImage
{
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t chromaWidth;
    std::uint32_t chromaHeight;
    Bytes y, u, v, a;

    // The chroma size rounds up: width 5 with sx 1 gives (5 + 1) >> 1 = 3. The padding gets random
    // bytes as well, so it differs between two images and has to be left out when they are
    // compared.
    YuvaImage(std::uint32_t w, std::uint32_t h, int sx, int sy, std::mt19937& rng)
        : width(w),
          height(h),
          chromaWidth((w + (1u << sx) - 1) >> sx),
          chromaHeight((h + (1u << sy) - 1) >> sy)
    {
        std::uniform_int_distribution<int> byte(0, 255);
        const auto fill = [&](Bytes& plane, std::size_t size) {
            plane.resize(size);
            for (std::uint8_t& b : plane)
                b = static_cast<std::uint8_t>(byte(rng));
        };
        fill(y, LumaStride() * height);
        fill(a, LumaStride() * height);
        fill(u, ChromaStride() * chromaHeight);
        fill(v, ChromaStride() * chromaHeight);
    }

    std::uint32_t LumaStride() const { return width + 3; }
    std::uint32_t ChromaStride() const { return chromaWidth + 3; }

    // The pointers lead into this image's own vectors, so a blend through them changes the image,
    // and they hold only while the vectors are not resized.
    YUVA Yuva()
    {
        return {y.data(),     u.data(),       v.data(),       a.data(),
                LumaStride(), ChromaStride(), ChromaStride(), LumaStride()};
    }
    YUV Yuv() { return {y.data(), u.data(), v.data(), LumaStride(), ChromaStride(), ChromaStride()}; }

    std::uint8_t& Y(std::uint32_t r, std::uint32_t c) { return y[r * LumaStride() + c]; }
    std::uint8_t& A(std::uint32_t r, std::uint32_t c) { return a[r * LumaStride() + c]; }
    std::uint8_t& U(std::uint32_t r, std::uint32_t c) { return u[r * ChromaStride() + c]; }
    std::uint8_t& V(std::uint32_t r, std::uint32_t c) { return v[r * ChromaStride() + c]; }

    // The samples of a plane without the row padding.
    Bytes Samples(const Bytes& plane) const
    {
        // The plane is recognised by its address, so it must be a member of this very image; a
        // copy of y would be read with the chroma stride and width.
        const bool luma = &plane == &y || &plane == &a;
        const std::uint32_t stride = luma ? LumaStride() : ChromaStride();
        const std::uint32_t w = luma ? width : chromaWidth;
        Bytes samples;
        for (std::size_t i = 0; i < plane.size(); ++i) {
            if (i % stride < w)
                samples.push_back(plane[i]);
        }
        return samples;
    }

    void SetAlpha(std::uint8_t value)
    {
        for (std::uint32_t r = 0; r < height; ++r) {
            for (std::uint32_t c = 0; c < width; ++c)
                A(r, c) = value;
        }
    }
};

// One of the six operations, run on a destination and a source of its layout.
struct Layout
{
    const char* name;
    int sx;
    int sy;
    std::function<void(YuvaImage& dst, YuvaImage& src, std::uint32_t opacity)> blend;
};

std::vector<Layout> Layouts()
{
    // The size comes from the destination, so the source must be at least as large, and changing
    // d.width or d.height is enough to hand the operation an empty picture.
    const auto withAlpha = [](void (*f)(const YUVA&, const YUVA&, std::uint32_t, std::uint32_t,
                                        std::uint32_t)) {
        return
            [f](YuvaImage& d, YuvaImage& s, std::uint32_t o) { f(d.Yuva(), s.Yuva(), d.width, d.height, o); };
    };
    // Yuv() leaves out the source's alpha plane, so its contents cannot influence these
    // operations.
    const auto opaque = [](void (*f)(const YUVA&, const YUV&, std::uint32_t, std::uint32_t, std::uint32_t)) {
        return
            [f](YuvaImage& d, YuvaImage& s, std::uint32_t o) { f(d.Yuva(), s.Yuv(), d.width, d.height, o); };
    };
    // The shifts must match the subsampling of the function, as YuvaImage sizes the chroma planes
    // from them.
    return {
        {"4:2:0", 1, 1, withAlpha(BlendPlaneAlpha420)},
        {"4:2:2", 1, 0, withAlpha(BlendPlaneAlpha422)},
        {"4:4:4", 0, 0, withAlpha(BlendPlaneAlpha444)},
        {"4:2:0 opaque source", 1, 1, opaque(BlendPlaneAlpha420DstAlpha)},
        {"4:2:2 opaque source", 1, 0, opaque(BlendPlaneAlpha422DstAlpha)},
        {"4:4:4 opaque source", 0, 0, opaque(BlendPlaneAlpha444DstAlpha)},
    };
}

TEST(YuvaCompositingTest, FullOpacityOfAnOpaqueSourceGivesTheSource)
{
    std::mt19937 rng(1);
    for (const Layout& layout : Layouts()) {
        // In 4:2:0 the 5 x 3 picture has cut-off chroma blocks at its right and bottom edges, and
        // the 1 x 1 picture consists of such a block alone.
        for (const auto& size : {std::pair<std::uint32_t, std::uint32_t>{5, 3}, {4, 4}, {1, 1}}) {
            YuvaImage dst(size.first, size.second, layout.sx, layout.sy, rng);
            YuvaImage src(size.first, size.second, layout.sx, layout.sy, rng);
            src.SetAlpha(255);
            layout.blend(dst, src, 255);
            EXPECT_EQ(dst.Samples(dst.y), src.Samples(src.y)) << layout.name;
            EXPECT_EQ(dst.Samples(dst.u), src.Samples(src.u)) << layout.name;
            EXPECT_EQ(dst.Samples(dst.v), src.Samples(src.v)) << layout.name;
            for (std::uint32_t r = 0; r < dst.height; ++r) {
                for (std::uint32_t c = 0; c < dst.width; ++c)
                    EXPECT_EQ(dst.A(r, c), 255) << layout.name << " at " << r << ", " << c;
            }
        }
    }
}

TEST(YuvaCompositingTest, OpaqueDestinationStaysOpaque)
{
    std::mt19937 rng(2);
    for (const Layout& layout : Layouts()) {
        for (const std::uint32_t opacity : {0u, 1u, 100u, 254u, 255u}) {
            YuvaImage dst(7, 5, layout.sx, layout.sy, rng);
            YuvaImage src(7, 5, layout.sx, layout.sy, rng);
            dst.SetAlpha(255);
            // Holds the padding too, so a write past the end of a row also fails the comparison.
            const Bytes before = dst.a;
            layout.blend(dst, src, opacity);
            EXPECT_EQ(dst.a, before) << layout.name << ", opacity " << opacity;
        }
    }
}

// Over a transparent destination the chroma weight of the destination is 0, so the chroma becomes the
// source's: the block's new alpha (about half) must not be used for it. Under a transparent source
// a transparent destination becomes 0 everywhere.
TEST(YuvaCompositingTest, ChromaUsesTheDestinationAlphaFromBeforeTheBlock)
{
    std::mt19937 rng(3);
    for (const Layout& layout : Layouts()) {
        YuvaImage dst(5, 5, layout.sx, layout.sy, rng);
        YuvaImage src(5, 5, layout.sx, layout.sy, rng);
        dst.SetAlpha(0);
        src.SetAlpha(255);
        layout.blend(dst, src, 128);
        EXPECT_EQ(dst.Samples(dst.u), src.Samples(src.u)) << layout.name;
        EXPECT_EQ(dst.Samples(dst.v), src.Samples(src.v)) << layout.name;
        EXPECT_EQ(dst.A(2, 2), 128) << layout.name;

        YuvaImage empty(5, 5, layout.sx, layout.sy, rng);
        // With opacity 0 as well, both weights are 0 and there is no colour to average; the old
        // random samples must give way to 0.
        empty.SetAlpha(0);
        layout.blend(empty, src, 0);
        for (const Bytes* plane : {&empty.y, &empty.u, &empty.v, &empty.a})
            EXPECT_EQ(empty.Samples(*plane), Bytes(empty.Samples(*plane).size(), 0)) << layout.name;
    }
}

// In a 3 x 3 picture each chroma sample comes from another block shape: a 2 x 2 block, a vertical
// pair, a horizontal pair and the corner pixel, each with the rounded mean of its own alphas.
TEST(YuvaCompositingTest, OddSizedPictureBlendsEveryChromaSampleFromItsBlock)
{
    std::mt19937 rng(4);
    YuvaImage dst(3, 3, 1, 1, rng);
    YuvaImage src(3, 3, 1, 1, rng);
    const YuvaImage dstBefore = dst;
    const std::uint32_t opacity = 200;
    BlendPlaneAlpha420(dst.Yuva(), src.Yuva(), 3, 3, opacity);

    struct Block
    {
        const char* name;
        std::uint32_t j, k;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pixels;
    };
    const Block blocks[] = {
        {"2 x 2", 0, 0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {"vertical pair", 0, 1, {{0, 2}, {1, 2}}},
        {"horizontal pair", 1, 0, {{2, 0}, {2, 1}}},
        {"single", 1, 1, {{2, 2}}},
    };
    YuvaImage before = dstBefore;
    for (const Block& block : blocks) {
        std::uint32_t dstSum = 0;
        std::uint32_t srcSum = 0;
        for (const auto& p : block.pixels) {
            dstSum += before.A(p.first, p.second);
            srcSum += src.A(p.first, p.second);
        }
        const std::uint32_t n = static_cast<std::uint32_t>(block.pixels.size());
        // Adding n / 2 rounds the mean to nearest: four alphas with the sum 10 give (10 + 2) / 4 =
        // 3.
        const std::uint32_t aD = (dstSum + n / 2) / n;
        const std::uint32_t aS = (srcSum + n / 2) / n;
        const std::uint32_t s = opacity * aS;
        // 65025 is 255 * 255, the largest possible s, so the unsigned difference cannot wrap. With
        // opacity 200 and both alphas 255, s is 51000, g is 894093 and h is 3251250, which gives
        // the source 200 / 255 of the weight. After the shift g + h is at most 4145343, so the
        // weighted sums of 8-bit samples stay near 1.06 billion at most and fit 32 bits.
        const std::uint32_t g = (aD * (65025 - s)) >> 2;
        const std::uint32_t h = (s * 255) >> 2;
        const auto expected = [&](std::uint32_t d, std::uint32_t sv) {
            // The cast cuts off the fraction, so half the weight sum is added beforehand. With the
            // weights 894093 and 3251250, d = 10 and sv = 100 give 81.09 and thus 81. The
            // comparison is exact, so the sum is formed in integers and converted to float only
            // once.
            return static_cast<int>(static_cast<float>(g * d + h * sv + ((g + h) >> 1)) /
                                    static_cast<float>(g + h));
        };
        EXPECT_EQ(dst.U(block.j, block.k), expected(before.U(block.j, block.k), src.U(block.j, block.k)))
            << block.name;
        EXPECT_EQ(dst.V(block.j, block.k), expected(before.V(block.j, block.k), src.V(block.j, block.k)))
            << block.name;
        for (const auto& p : block.pixels) {
            // Luma and alpha are weighted with the pixel's own alphas, not with the block means
            // used for chroma.
            const std::uint32_t ps = opacity * src.A(p.first, p.second);
            const std::uint32_t wd = (before.A(p.first, p.second) * (65025 - ps)) >> 2;
            const std::uint32_t ws = (ps * 255) >> 2;
            const int y =
                static_cast<int>(static_cast<float>(wd * before.Y(p.first, p.second) + ((wd + ws) >> 1) +
                                                    ws * src.Y(p.first, p.second)) /
                                 static_cast<float>(wd + ws));
            EXPECT_EQ(dst.Y(p.first, p.second), y) << block.name;
            // 16256.25 is 65025 / 4, which undoes the scale of the weights: 4145343 / 16256.25 +
            // 0.5 is cut to 255.
            EXPECT_EQ(dst.A(p.first, p.second),
                      static_cast<int>(static_cast<float>(wd + ws) / 16256.25f + 0.5f))
                << block.name;
        }
    }
}

TEST(YuvaCompositingTest, EmptyPictureTouchesNothing)
{
    std::mt19937 rng(5);
    for (const Layout& layout : Layouts()) {
        YuvaImage dst(4, 4, layout.sx, layout.sy, rng);
        YuvaImage src(4, 4, layout.sx, layout.sy, rng);
        const YuvaImage before = dst;
        // The operation takes its size from dst, so this shrinks only the picture it is given; the
        // vectors keep their contents and are compared whole, padding included.
        dst.width = 0;
        layout.blend(dst, src, 255);
        dst.width = 4;
        dst.height = 0;
        layout.blend(dst, src, 255);
        EXPECT_EQ(dst.y, before.y) << layout.name;
        EXPECT_EQ(dst.u, before.u) << layout.name;
        EXPECT_EQ(dst.a, before.a) << layout.name;
    }
}

}  // namespace
