#include <Testing/RecordingEffects.h>
#include "ImageFxRuntime.h"
#include "SubEffectSpy.h"

#include <ImageFx/Effects/BlurBokeh.h>
#include <ImageFx/Kernels/BokehConvolution.h>

#include <PictureParams/SettingsEffectBlurBokeh.h>
#include <PictureParams/SettingsEffectVideoGenerator.h>

#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Exceptions/TranscodingErrors.h>

#include <boost/exception/get_error_info.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// Recorded sub-effects in the order the effect makes them (the shape generator is a stand-in, not
// recorded; the colour-space base's back converter comes first, its forward converter with the first frame).
constexpr int FORWARD_CONVERTER = 4;

// A gray shape picture of the size whose pixel (x, y) is value(x, y).
SP<IDataVideo> ShapePicture(std::uint32_t width, std::uint32_t height,
                            const std::function<int(std::uint32_t, std::uint32_t)>& value)
{
    return MakeFrame(PIX_FMT_GRAY8, width, height,
                     [&](int, std::uint32_t x, std::uint32_t y) { return value(x, y); });
}

struct BokehFixture
{
    explicit BokehFixture(SP<IDataVideo> shape)
    {
        spy->pictures[SettingsEffectVideoGenerator::CLASS_ID] = std::move(shape);
        effect = CreateBlurBokeh(spy, Frames());
    }

    bool registered = (RegisterImageFx(), true);
    SP<RecordingFactory> recording{new RecordingFactory(Effects())};
    SP<SpyFactory> spy{new SpyFactory(recording)};
    SP<IOneInputEffectVideo> effect;
    Journal& journal = recording->GetJournal();

    SP<IDataVideo> Run(SP<IDataVideo> frame)
    {
        effect->Process(frame);
        return frame;
    }
};

SettingsEffectBlurBokeh Bokeh(double size, double strength, const std::string& name = "shape")
{
    SettingsEffectBlurBokeh s;
    s.Shape = SettingsEffectVideoGenerator(SettingsEffectVideoGenerator::PREFIX_BOKEH, name);
    s.Value1 = size;
    s.Value4 = strength;
    return s;
}

SP<IDataVideo> Varied(std::uint32_t width, std::uint32_t height, int format = PIX_FMT_BGR24)
{
    return MakeFrame(format, width, height, [](int, std::uint32_t x, std::uint32_t y) {
        return static_cast<int>((x * 29 + y * 53 + (x * y) % 7) % 256);
    });
}

TEST(BlurBokehTest, EmptySettingsLeaveTheFrame)
{
    RegisterImageFx();
    for (const SettingsEffectBlurBokeh& s :
         {SettingsEffectBlurBokeh(), Bokeh(0.05, 0.5, ""), Bokeh(5e-6, 0.5), Bokeh(0.05, 0.0)}) {
        const SP<IDataVideo> original = Varied(60, 40);
        SP<IDataVideo> frame = original;
        SP<IOneInputEffectVideo> effect = CreateBlurBokeh(Effects(), Frames());
        effect->SetSettings(s);
        effect->Process(frame);
        EXPECT_EQ(frame, original);
        EXPECT_EQ(ProcessedCount(*effect), 0u);
    }
}

// A working frame not larger than the kernel in both directions is refused with code 17, the frame as it
// was.
TEST(BlurBokehTest, FramesNotLargerThanTheKernelAreRefused)
{
    BokehFixture f(ShapePicture(3, 3, [](std::uint32_t, std::uint32_t) { return 255; }));
    f.effect->SetSettings(Bokeh(1.0, 0.5));  // kernel 12 x 12 on a 20 x 12 frame
    const SP<IDataVideo> original = Varied(20, 12);
    const std::vector<std::vector<std::uint8_t>> before = AllSamples(*original);
    SP<IDataVideo> frame = original;
    try {
        f.effect->Process(frame);
        ADD_FAILURE() << "a small frame taken";
    } catch (const EffectException& e) {
        const TranscodingErrors* code = boost::get_error_info<TagTranscodingErrorCode>(e);
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(*code, SourceFrameTooSmall);
    }
    EXPECT_EQ(frame, original);
    EXPECT_EQ(AllSamples(*original), before);
}

// The kernel is the shape turned by 180 degrees: a shape lit only at its top-left corner moves the picture
// one pixel up and left. Strength 1 shows the blurred frame alone.
TEST(BlurBokehTest, KernelIsTheShapeTurned)
{
    BokehFixture f(
        ShapePicture(3, 3, [](std::uint32_t x, std::uint32_t y) { return x == 0 && y == 0 ? 255 : 0; }));
    f.effect->SetSettings(Bokeh(0.1, 1.0));  // scale 30 x 0.1 / 3 = 1
    const SP<IDataVideo> dot = MakePacked(PIX_FMT_BGR24, 40, 30, [](std::uint32_t x, std::uint32_t y) {
        return x == 20 && y == 12 ? std::vector<int>{150, 100, 50} : std::vector<int>{0, 0, 0};
    });
    const SP<IDataVideo> out = f.Run(dot);
    EXPECT_EQ(PixelAt(*out, 19, 11), (std::vector<int>{150, 100, 50}));
    EXPECT_EQ(PixelAt(*out, 20, 12), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(PixelAt(*out, 21, 13), (std::vector<int>{0, 0, 0}));
}

// The convolution is the direct sum, weight by weight in the kernel's order, over the brightened frame
// mirrored at its edges, scaled back to bytes: for widths whose rows end beyond and within the vector
// steps, a kernel with gaps, of another width than height, and a frame large enough to be worked in
// stripes on several threads.
TEST(BlurBokehTest, ConvolutionIsTheDirectSumOverTheMirroredFrame)
{
    const std::uint32_t kw = 7;
    const std::uint32_t kh = 4;
    std::vector<float> kernel(kw * kh);
    float sum = 0.0f;
    for (std::uint32_t i = 0; i < kernel.size(); ++i) {
        kernel[i] = i % 5 == 2 ? 0.0f : 0.1f + static_cast<float>((i * 37) % 11) / 7.0f;
        sum += kernel[i];
    }
    const float threshold = 0.6f;
    const float gain = 3.0f;
    for (const auto& [w, h] : {std::pair(40u, 12u), std::pair(37u, 9u), std::pair(123u, 5u),
                               std::pair(8u, 6u), std::pair(161u, 119u)}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::vector<std::uint8_t> in(std::size_t{3} * w * h);
        for (std::size_t i = 0; i < in.size(); ++i)
            in[i] = static_cast<std::uint8_t>((i * 73 + i / 7) % 256);
        std::vector<std::uint8_t> out(in.size());
        BokehConvolve(ConstPlane(in.data(), static_cast<std::int32_t>(3 * w), 3 * w, h), w, h, kernel, kw, kh,
                      sum, threshold, gain, Plane(out.data(), static_cast<std::int32_t>(3 * w), 3 * w, h));
        const auto mirror = [](int v, int n) { return v < 0 ? -v : v >= n ? 2 * (n - 1) - v : v; };
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                for (std::uint32_t c = 0; c < 3; ++c) {
                    float acc = 0.0f;
                    for (std::uint32_t ky = 0; ky < kh; ++ky) {
                        for (std::uint32_t kx = 0; kx < kw; ++kx) {
                            const float k = kernel[ky * kw + kx];
                            if (k == 0.0f)
                                continue;
                            const int sx = mirror(static_cast<int>(x + kx) - static_cast<int>(kw / 2),
                                                  static_cast<int>(w));
                            const int sy = mirror(static_cast<int>(y + ky) - static_cast<int>(kh / 2),
                                                  static_cast<int>(h));
                            float v =
                                static_cast<float>(in[(static_cast<std::size_t>(sy) * w + sx) * 3 + c]) /
                                255.0f;
                            if (threshold < v)
                                v *= gain;
                            const float product = v * k;
                            acc = acc + product;
                        }
                    }
                    const double value = static_cast<double>(acc * 255.0f / sum) + 0.5;
                    const int expected = std::clamp(static_cast<int>(value), 0, 255);
                    ASSERT_EQ(out[(std::size_t{y} * w + x) * 3 + c], expected)
                        << x << "," << y << " channel " << c;
                }
            }
        }
    }
}

// A one-pixel shape blurs nothing: the result is the brightened frame, values above the threshold
// amplified (and clipped), the others as they were.
TEST(BlurBokehTest, OnePixelShapeGivesTheBrightenedFrame)
{
    BokehFixture f(ShapePicture(1, 1, [](std::uint32_t, std::uint32_t) { return 255; }));
    f.effect->SetSettings(Bokeh(1.0 / 30, 1.0));
    const SP<IDataVideo> original = Varied(40, 30);
    const std::vector<std::uint8_t> in = Samples(*original, 0);
    const std::vector<std::uint8_t> out = Samples(*f.Run(original), 0);
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const int expected = in[i] > 191 ? 255 : in[i];
        ASSERT_EQ(out[i], expected) << "sample " << i;
    }
}

// The blend weight is the opacity (255 - 255 strength, here 127) times the mask: 255 for a flat blurred
// frame; on a ramp 255 at the dark end, 0 at the bright end. Strength 1 (opacity 0) gives the blurred frame.
TEST(BlurBokehTest, MaskFollowsTheBlurredBrightness)
{
    const auto lerp = [](int blurred, int sharp, int weight) {
        return (blurred * (65025 - weight) + sharp * weight + 65025 / 2) / 65025;
    };
    BokehFixture f(ShapePicture(5, 5, [](std::uint32_t, std::uint32_t) { return 200; }));
    f.effect->SetSettings(Bokeh(0.1, 0.5));
    const SP<IDataVideo> flat =
        f.Run(MakeFrame(PIX_FMT_BGR24, 80, 60, [](int, std::uint32_t, std::uint32_t) { return 90; }));
    for (const std::uint8_t v : Samples(*flat, 0))
        ASSERT_EQ(v, 90);

    const SP<IDataVideo> ramp = MakeFrame(
        PIX_FMT_BGR24, 80, 60, [](int, std::uint32_t x, std::uint32_t) { return static_cast<int>(x * 3); });
    BokehFixture blurOnly(ShapePicture(5, 5, [](std::uint32_t, std::uint32_t) { return 200; }));
    blurOnly.effect->SetSettings(Bokeh(0.1, 1.0));
    const SP<IDataVideo> blurred = blurOnly.Run(ramp);
    const SP<IDataVideo> out = f.Run(ramp);
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t dark = 2 * 3 + static_cast<std::uint32_t>(c);
        const std::uint32_t bright = 78 * 3 + static_cast<std::uint32_t>(c);
        EXPECT_EQ(Sample(*out, 0, dark, 30),
                  lerp(Sample(*blurred, 0, dark, 30), Sample(*ramp, 0, dark, 30), 127 * 255));
        // At the bright end the mask is at most the opacity: the weight at most half the dark end's.
        bool bright_weight = false;
        for (int m = 0; m <= 127; ++m)
            bright_weight = bright_weight ||
                            Sample(*out, 0, bright, 30) ==
                                lerp(Sample(*blurred, 0, bright, 30), Sample(*ramp, 0, bright, 30), 127 * m);
        EXPECT_TRUE(bright_weight);
    }
    // Between them the weight takes many levels.
    std::set<int> differences;
    for (std::uint32_t x = 0; x < 80 * 3; ++x)
        differences.insert(Sample(*out, 0, x, 30) - Sample(*blurred, 0, x, 30));
    EXPECT_GT(differences.size(), 5u);
}

// Frames of other formats are worked on in RGB24 or BGR24 and come back in their own; odd sizes come back
// at their own size; the frame handed in is never written.
TEST(BlurBokehTest, FormatsSizesAndTheCallersFrame)
{
    BokehFixture f(ShapePicture(4, 4, [](std::uint32_t x, std::uint32_t) { return 60 * x; }));
    f.effect->SetSettings(Bokeh(0.08, 0.5));
    SP<IDataVideo> frame = f.Run(Varied(81, 55, PIX_FMT_BGRA));
    EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_BGRA);
    EXPECT_EQ(frame->GetFrameInfo()->width, 81u);
    EXPECT_EQ(frame->GetFrameInfo()->height, 55u);
    const auto forward = f.journal.SettingsOf<SettingsColorspaceConverter>(FORWARD_CONVERTER);
    ASSERT_FALSE(forward.empty());
    EXPECT_EQ(forward[0]->Formats, (std::vector<int>{PIX_FMT_RGB24, PIX_FMT_BGR24}));

    const SP<IDataVideo> original = Varied(101, 67);
    const std::vector<std::vector<std::uint8_t>> before = AllSamples(*original);
    frame = f.Run(original);
    EXPECT_EQ(frame->GetFrameInfo()->width, 101u);
    EXPECT_EQ(frame->GetFrameInfo()->height, 67u);
    EXPECT_NE(frame, original);
    EXPECT_EQ(AllSamples(*original), before);
    EXPECT_TRUE(original->GetExtraPlane(0).IsEmpty());
    EXPECT_TRUE(original->GetExtraPlane(1).IsEmpty());
}

// The kernel follows the working frame's size: a frame of another size after the first is blurred as a
// fresh effect blurs it.
TEST(BlurBokehTest, KernelFollowsTheWorkingSize)
{
    const auto shape = [] {
        return ShapePicture(3, 3,
                            [](std::uint32_t x, std::uint32_t y) { return x == 1 || y == 1 ? 255 : 40; });
    };
    BokehFixture f(shape());
    f.effect->SetSettings(Bokeh(0.1, 1.0));
    f.Run(Varied(40, 30));
    const SP<IDataVideo> large = Varied(120, 90);
    const SP<IDataVideo> after = f.Run(large);
    BokehFixture fresh(shape());
    fresh.effect->SetSettings(Bokeh(0.1, 1.0));
    EXPECT_EQ(AllSamples(*after), AllSamples(*fresh.Run(large)));
}

// An all-black shape sums to zero: frames pass unchanged.
TEST(BlurBokehTest, BlackShapeLeavesFramesUnchanged)
{
    BokehFixture f(ShapePicture(5, 5, [](std::uint32_t, std::uint32_t) { return 0; }));
    f.effect->SetSettings(Bokeh(0.1, 0.7));
    for (int i = 0; i < 2; ++i) {
        const SP<IDataVideo> original = Varied(70, 50);
        EXPECT_EQ(AllSamples(*f.Run(original)), AllSamples(*Varied(70, 50)));
    }
}

// The stock shapes come from the picture loader of the stock effects, loaded by name.
TEST(BlurBokehTest, StockShapes)
{
    RegisterImageFx();
    for (const char* name : {"circle", "star", "heart", "triangle"}) {
        SCOPED_TRACE(name);
        const SP<IDataVideo> original = MakeFrame(
            PIX_FMT_BGR24, 160, 120,
            [](int, std::uint32_t x, std::uint32_t y) { return (x % 40 == 20 && y % 40 == 20) ? 255 : 30; });
        SP<IOneInputEffectVideo> effect = CreateBlurBokeh(Effects(), Frames());
        effect->SetSettings(Bokeh(0.1, 0.5, name));
        SP<IDataVideo> frame = original;
        effect->Process(frame);
        EXPECT_EQ(frame->GetFrameInfo()->width, 160u);
        EXPECT_NE(AllSamples(*frame), AllSamples(*original));
        // The highlight spreads into its neighbourhood.
        EXPECT_GT(PixelAt(*frame, 22, 22)[0], 30);
    }
}

// The blur step by step with the runtime's own effects: the frame reduced to fit 512 x 512 (fast bilinear),
// convolved, enlarged back (bicubic luma, bilinear chroma), turned gray, its levels made into the mask and
// the frame blended over the blurred copy through the mask at the opacity. The effect, which does the steps
// after the convolution a few rows at a time, gives the same bytes.
SP<IDataVideo> BokehStepByStep(const SP<IDataVideo>& frame, const std::vector<float>& shape,
                               std::uint32_t side, double strength)
{
    const Conf::FrameInfo info = *frame->GetFrameInfo();
    const auto make = [](const std::string& id) {
        return Effects()->CreateOneInputEffect(id, ImplNames::DEFAULT, nullptr);
    };
    SettingsResizer resize;
    resize.Mode = SettingsResizer::MODE_SIZE;
    resize.Fit = SettingsResizer::FIT_INSIDE_SHRINK;
    resize.Width = 512;
    resize.Height = 512;
    resize.AspectNum = info.aspectNum;
    resize.AspectDen = info.aspectDen;
    resize.Method = SettingsResizer::METHOD_FAST_BILINEAR;
    SP<IOneInputEffectVideo> reducer = make(SettingsResizer::CLASS_ID);
    reducer->SetSettings(resize);
    SP<IDataVideo> small = frame;
    reducer->Process(small);

    // The kernel: the shape's values, those above 0.75 times 5, turned by 180 degrees.
    std::vector<float> kernel(shape.size());
    float sum = 0.0f;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const float v = shape[i] > 0.75f ? shape[i] * 5.0f : shape[i];
        kernel[shape.size() - 1 - i] = v;
        sum += v;
    }
    SP<IDataVideo> blurred = Frames()->CreateDataVideo(small->GetPixelFormat(), small->GetFrameInfo());
    BokehConvolve(static_cast<const IDataVideo&>(*small).GetPlane(0), small->GetFrameInfo()->width,
                  small->GetFrameInfo()->height, kernel, side, side, sum, 0.75f, 5.0f, blurred->GetPlane(0));

    resize.Fit = SettingsResizer::FIT_EXACT;
    resize.Width = static_cast<int>(info.width + info.width % 2);
    resize.Height = static_cast<int>(info.height + info.height % 2);
    resize.Method = SettingsResizer::METHOD_BICUBLIN;
    SP<IOneInputEffectVideo> enlarger = make(SettingsResizer::CLASS_ID);
    enlarger->SetSettings(resize);
    enlarger->Process(blurred);
    blurred->SetRegion(0, 0, info.width, info.height);

    const SP<IDataVideo> gray = Convert(blurred, {PIX_FMT_GRAY8});
    const std::vector<std::uint8_t> levels = Samples(*gray, 0);
    std::array<std::uint64_t, 256> histogram{};
    for (const std::uint8_t v : levels)
        ++histogram[v];
    const auto tail = static_cast<std::uint64_t>(static_cast<double>(levels.size()) * 0.05);
    int lo = 0;
    for (std::uint64_t running = 0; (running += histogram[static_cast<std::size_t>(lo)]) < tail;)
        ++lo;
    int hi = 255;
    for (std::uint64_t running = 0; (running += histogram[static_cast<std::size_t>(hi)]) < tail;)
        --hi;
    const int level = lo + static_cast<int>(std::lround((hi - lo) * 0.5));
    const int opacity = static_cast<int>(255.0 - 255.0 * strength);
    const Plane mask = gray->GetPlane(0);
    for (std::uint32_t y = 0; y < mask.rows; ++y) {
        for (std::uint32_t x = 0; x < mask.widthBytes; ++x) {
            std::uint8_t& v = *mask.GetOffsetPtr(x, y);
            if (v >= level && level < hi)
                v = static_cast<std::uint8_t>(
                    std::clamp(255 + (v - level) * (opacity - 255) / (hi - level), 0, 255));
            else
                v = 255;
        }
    }

    SP<IDataVideo> sharp = frame->Clone(IDataVideo::ShareData);
    sharp->SetExtraPlane(0, static_cast<const IDataVideo&>(*gray).GetPlane(0));
    SP<ITwoInputEffectVideo> blender =
        Effects()->CreateTwoInputEffect(SettingsEffectImageBlender::CLASS_ID, ImplNames::DEFAULT, nullptr);
    blender->SetSettings(
        SettingsEffectImageBlender(0, 0, opacity, SettingsEffectImageBlender::BLEND_ALPHA_OVER));
    blender->Process(blurred, sharp);
    return blurred;
}

// A photo-like frame: smooth gradients with fine texture and a few highlights, packed pixels of the format
// (alpha, where there is one, opaque or from alpha(x, y)).
SP<IDataVideo> Photo(int format, std::uint32_t width, std::uint32_t height,
                     const std::function<int(std::uint32_t, std::uint32_t)>& alpha = nullptr)
{
    return MakePacked(format, width, height, [&](std::uint32_t x, std::uint32_t y) {
        const int base = static_cast<int>((x * 200) / width + (y * 40) / height);
        const int texture = static_cast<int>((x * 13 + y * 7) % 23);
        const int spot = (x % 97 < 4 && y % 89 < 4) ? 255 : -1;
        std::vector<int> pixel{spot >= 0 ? spot : base + texture,
                               spot >= 0 ? spot : (base * 3 / 4 + texture * 2) % 256,
                               spot >= 0 ? spot : 255 - base};
        if (PixFmtDescription::Find(format)->bytesPerPixel[0] == 4)
            pixel.push_back(alpha ? alpha(x, y) : 255);
        return pixel;
    });
}

// A 5 x 5 shape at size 5 / 384 of a frame whose working copy is 512 x 384: the shape keeps its size.
struct ScaledShape
{
    std::vector<float> values;
    SP<IDataVideo> picture = ShapePicture(5, 5, [](std::uint32_t x, std::uint32_t y) {
        return (x == 2 || y == 2) ? 255 : ((x + y) % 2 == 0 ? 120 : 40);
    });
    ScaledShape()
    {
        for (const std::uint8_t v : Samples(*picture, 0))
            values.push_back(static_cast<float>(v) / 255.0f);
    }
};

TEST(BlurBokehTest, EnlargesMeasuresAndBlendsAsTheRuntimesEffectsDo)
{
    for (const std::uint32_t width : {1200u, 1199u}) {
        SCOPED_TRACE(width);
        const std::uint32_t height = width == 1200 ? 900 : 899;
        const ScaledShape shape;
        BokehFixture f(shape.picture);
        f.effect->SetSettings(Bokeh(5.0 / 384, 0.5));
        for (const int format : {PIX_FMT_BGR24, PIX_FMT_RGB24}) {
            const SP<IDataVideo> frame = Photo(format, width, height);
            const SP<IDataVideo> out = f.Run(frame);
            const SP<IDataVideo> expected = BokehStepByStep(frame, shape.values, 5, 0.5);
            ASSERT_EQ(out->GetFrameInfo()->width, width);
            EXPECT_TRUE(AllSamples(*out) == AllSamples(*expected));
        }
    }
}

// Opaque frames of four-byte pixels are blurred as they are: the bytes are those of the frame converted to
// three bytes, blurred and converted back. Frames that are not opaque are converted (laid over black).
TEST(BlurBokehTest, FourBytePixelsAsConvertedFrames)
{
    const ScaledShape shape;
    struct Case
    {
        int format;
        std::uint32_t width;  // odd: a tail on each row beyond the vector steps
        bool opaque;
    };
    for (const Case& c :
         {Case{PIX_FMT_BGRA, 1200, true}, Case{PIX_FMT_BGRA, 1200, false}, Case{PIX_FMT_RGBA, 1200, true},
          Case{PIX_FMT_RGBA, 1200, false}, Case{PIX_FMT_BGRA, 1199, true}, Case{PIX_FMT_RGBA, 1199, true}}) {
        const int format = c.format;
        SCOPED_TRACE(std::to_string(format) + " " + std::to_string(c.width) +
                     (c.opaque ? " opaque" : " translucent"));
        const SP<IDataVideo> frame = Photo(format, c.width, 900, [&](std::uint32_t x, std::uint32_t y) {
            return c.opaque || (x + y) % 500 != 7 ? 255 : 100;
        });
        BokehFixture f(shape.picture);
        f.effect->SetSettings(Bokeh(5.0 / 384, 0.5));
        const SP<IDataVideo> out = f.Run(frame);
        ASSERT_EQ(out->GetPixelFormat(), format);
        BokehFixture three(shape.picture);
        three.effect->SetSettings(Bokeh(5.0 / 384, 0.5));
        const SP<IDataVideo> expected =
            Convert(three.Run(Convert(frame, {PIX_FMT_RGB24, PIX_FMT_BGR24})), {format});
        EXPECT_TRUE(AllSamples(*out) == AllSamples(*expected));
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
