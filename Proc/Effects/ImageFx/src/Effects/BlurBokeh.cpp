#include <ImageFx/Effects/BlurBokeh.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>
#include <ImageFx/Kernels/BokehConvolution.h>

#include "Kernels/CpuDispatch.h"

#include <PictureParams/SettingsEffectBlurBokeh.h>
#include <PictureParams/SettingsEffectVideoGenerator.h>

#include <MediaCore/Frames/ForStripes.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsEffectExtraAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Exceptions/TranscodingErrors.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <glog/logging.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// The blender's opacity: 255 - 255 Strength, truncated, low eight bits.
int BokehOpacity(double strength)
{
    return static_cast<int>(static_cast<std::uint8_t>(static_cast<int>(255.0 - 255.0 * strength)));
}

// The bytes of a row through a 256-entry table, 64 at a time with byte permutes (two 128-entry halves,
// picked by each byte's top bit); returns where it stopped.
#if IMAGEFX_AVX512_DISPATCH
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) std::uint32_t MapBytesAvx512(const std::uint8_t* table,
                                                                                    std::uint8_t* row,
                                                                                    std::uint32_t n)
{
    const __m512i t0 = _mm512_loadu_si512(table);
    const __m512i t1 = _mm512_loadu_si512(table + 64);
    const __m512i t2 = _mm512_loadu_si512(table + 128);
    const __m512i t3 = _mm512_loadu_si512(table + 192);
    std::uint32_t x = 0;
    for (; x + 64 <= n; x += 64) {
        const __m512i v = _mm512_loadu_si512(row + x);
        const __m512i low = _mm512_permutex2var_epi8(t0, v, t1);
        const __m512i high = _mm512_permutex2var_epi8(t2, v, t3);
        _mm512_storeu_si512(row + x, _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high));
    }
    return x;
}
#endif

class BlurBokeh : public EffectBaseCSCOneInput<SettingsEffectBlurBokeh>
{
public:
    BlurBokeh(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseCSCOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_generator(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectVideoGenerator::CLASS_ID)),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID)),
          m_enlarger(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID)),
          m_reducer(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID)),
          m_shapeScaler(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID)),
          m_blender(SubEffects::MakeTwo(*GetEffectFactory(), SettingsEffectImageBlender::CLASS_ID)),
          m_extractor(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectExtraAlphaExtractor::CLASS_ID))
    {
        m_converter->SetSettings(SubEffects::ConverterTo({PIX_FMT_GRAY8}));
        m_extractor->SetSettings(SettingsEffectExtraAlphaExtractor(PIX_FMT_RGB24));
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void Reset() override
    {
        EffectBaseCSCOneInput::Reset();
        m_kernelReady = false;
    }

    void SetSettings(const SettingsEffectBlurBokeh& settings) override
    {
        EffectBaseCSCOneInput::SetSettings(settings);
        const SettingsEffectBlurBokeh& s = GetCurrentSettings();
        m_generator->SetSettings(s.Shape);
        m_blender->SetSettings(SettingsEffectImageBlender(0, 0, BokehOpacity(s.Value4),
                                                          SettingsEffectImageBlender::BLEND_ALPHA_OVER));
    }
    using EffectBaseCSCOneInput::SetSettings;

    std::vector<int> GetAllowedPixelFormats() const override { return {PIX_FMT_RGB24, PIX_FMT_BGR24}; }

protected:
    void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>&) override
    {
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        if (info != m_info) {
            m_info = info;
            SettingsResizer reducer;
            reducer.Mode = SettingsResizer::MODE_SIZE;
            reducer.Fit = SettingsResizer::FIT_INSIDE_SHRINK;
            reducer.Width = 512;
            reducer.Height = 512;
            reducer.AspectNum = info.aspectNum;
            reducer.AspectDen = info.aspectDen;
            reducer.Method = SettingsResizer::METHOD_FAST_BILINEAR;
            m_reducer->SetSettings(reducer);
            SettingsResizer enlarger = reducer;
            enlarger.Fit = SettingsResizer::FIT_EXACT;
            enlarger.Width = static_cast<int>(info.width + info.width % 2);
            enlarger.Height = static_cast<int>(info.height + info.height % 2);
            enlarger.Method = SettingsResizer::METHOD_BICUBLIN;
            m_enlarger->SetSettings(enlarger);
        }

        SP<IDataVideo> work = frame;
        m_reducer->Process(work);
        const std::uint32_t w = work->GetFrameInfo()->width;
        const std::uint32_t h = work->GetFrameInfo()->height;
        // The kernel's size follows from the working frame's: a frame of another working size gets its own.
        if (!m_kernelReady || w != m_kernelFrameWidth || h != m_kernelFrameHeight)
            BuildKernel(w, h);
        if (m_kernelSum == 0.0f)
            return;
        if (w <= m_kernelWidth || h <= m_kernelHeight) {
            BOOST_THROW_EXCEPTION(AddStack(EffectException("Source frame is smaller than the bokeh shape"))
                                  << TagTranscodingErrorCode(SourceFrameTooSmall));
        }

        SP<IDataVideo> blurred = Blur(*work);
        m_enlarger->Process(blurred);
        blurred->SetRegion(0, 0, info.width, info.height);

        SP<IDataVideo> mask = blurred;
        m_converter->Process(mask);
        ShapeMaskLevels(*mask);
        SP<IDataVideo> extra = mask;
        m_extractor->Process(extra);

        // The mask goes with a view of the frame: the frame handed in is never written.
        SP<IDataVideo> sharp = frame->Clone(IDataVideo::ShareData);
        sharp->SetExtraPlane(0, static_cast<const IDataVideo&>(*mask).GetPlane(0));
        sharp->SetExtraPlane(1, static_cast<const IDataVideo&>(*extra).GetPlane(0));
        m_blender->Process(blurred, sharp);
        frame = blurred;
    }

private:
    // The shape picture scaled to the working frame, in gray, its highlights amplified, turned by 180
    // degrees; a kernel of zero sum (an all-black shape) is noted once and leaves frames as they are.
    void BuildKernel(std::uint32_t w, std::uint32_t h)
    {
        const SettingsEffectBlurBokeh& s = GetCurrentSettings();
        SP<IDataVideo> shape;
        m_generator->Process(shape);
        const double sw = shape->GetFrameInfo()->width;
        const double sh = shape->GetFrameInfo()->height;
        SettingsResizer scaler;
        scaler.Mode = SettingsResizer::MODE_SCALE;
        scaler.Scale = std::min(w, h) * s.Value1 / std::min(sw, sh);
        scaler.ExactWidth = scaler.ExactHeight = true;
        scaler.Method = SettingsResizer::METHOD_BICUBLIN;
        m_shapeScaler->SetSettings(scaler);
        m_shapeScaler->Process(shape);
        m_converter->Process(shape);

        const ConstPlane plane = static_cast<const IDataVideo&>(*shape).GetPlane(0);
        m_kernelWidth = plane.widthBytes;
        m_kernelHeight = plane.rows;
        const std::size_t count = std::size_t{m_kernelWidth} * m_kernelHeight;
        m_kernel.assign(count, 0.0f);
        m_kernelSum = 0.0f;
        const auto threshold = static_cast<float>(s.Value6);
        const auto gain = static_cast<float>(s.Value2);
        for (std::uint32_t j = 0; j < m_kernelHeight; ++j) {
            const std::uint8_t* row = plane.GetOffsetPtr(0, j);
            for (std::uint32_t i = 0; i < m_kernelWidth; ++i) {
                float v = static_cast<float>(row[i]) / 255.0f;
                if (threshold < v)
                    v *= gain;
                m_kernel[count - 1 - (std::size_t{j} * m_kernelWidth + i)] = v;
                m_kernelSum += v;
            }
        }
        if (m_kernelSum == 0.0f)
            LOG(WARNING) << GetEffectId() << ": the bokeh shape is black, frames pass unchanged";
        m_kernelFrameWidth = w;
        m_kernelFrameHeight = h;
        m_kernelReady = true;
    }

    // The working frame, brightened, mirrored at its edges and convolved with the kernel.
    SP<IDataVideo> Blur(const IDataVideo& work) const
    {
        const SettingsEffectBlurBokeh& s = GetCurrentSettings();
        SP<IDataVideo> blurred =
            GetFrameFactory()->CreateDataVideo(work.GetPixelFormat(), work.GetFrameInfo());
        BokehConvolve(work.GetPlane(0), work.GetFrameInfo()->width, work.GetFrameInfo()->height, m_kernel,
                      m_kernelWidth, m_kernelHeight, m_kernelSum, static_cast<float>(s.Value7),
                      static_cast<float>(s.Value3), blurred->GetPlane(0));
        return blurred;
    }

    // Turns the gray blurred frame into the mask: 255 up to a threshold between its 5th and 95th percentile
    // brightness, falling linearly to the opacity at the 95th percentile and on beyond it.
    void ShapeMaskLevels(IDataVideo& gray) const
    {
        const Plane plane = gray.GetPlane(0);
        const int rows = static_cast<int>(plane.rows);
        // The histogram in bands of rows, each counted on its own and added up under a lock.
        std::array<std::uint64_t, 256> histogram{};
        std::mutex merging;
        ForStripes(cv::Range(0, rows), plane.widthBytes, [&](const cv::Range& band) {
            // Four interleaved counts, so that runs of one value do not wait on one counter.
            std::array<std::array<std::uint32_t, 256>, 4> counts{};
            for (int y = band.start; y < band.end; ++y) {
                const std::uint8_t* row = plane.GetOffsetPtr(0, static_cast<std::uint32_t>(y));
                std::uint32_t x = 0;
                // Eight bytes read at once and taken apart in registers.
                for (; x + 8 <= plane.widthBytes; x += 8) {
                    std::uint64_t bytes;
                    std::memcpy(&bytes, row + x, sizeof(bytes));
                    ++counts[0][bytes & 0xFF];
                    ++counts[1][(bytes >> 8) & 0xFF];
                    ++counts[2][(bytes >> 16) & 0xFF];
                    ++counts[3][(bytes >> 24) & 0xFF];
                    ++counts[0][(bytes >> 32) & 0xFF];
                    ++counts[1][(bytes >> 40) & 0xFF];
                    ++counts[2][(bytes >> 48) & 0xFF];
                    ++counts[3][bytes >> 56];
                }
                for (; x < plane.widthBytes; ++x)
                    ++counts[0][row[x]];
            }
            const std::lock_guard<std::mutex> lock(merging);
            for (std::size_t v = 0; v < 256; ++v)
                histogram[v] += std::uint64_t{counts[0][v]} + counts[1][v] + counts[2][v] + counts[3][v];
        });
        const auto tail =
            static_cast<std::uint64_t>(static_cast<double>(plane.widthBytes) * plane.rows * 0.05);
        int lo = 0;
        for (std::uint64_t running = 0; lo < 256; ++lo) {
            running += histogram[static_cast<std::size_t>(lo)];
            if (running >= tail)
                break;
        }
        int hi = 255;
        for (std::uint64_t running = 0; hi >= 0; --hi) {
            running += histogram[static_cast<std::size_t>(hi)];
            if (running >= tail)
                break;
        }
        const double span = (hi - lo) * GetCurrentSettings().Value5;
        const int level = lo + static_cast<int>(std::trunc(span >= 0 ? span + 0.5 : span - 0.5));
        std::array<std::uint8_t, 256> table;
        table.fill(255);
        if (level < hi && level <= 255) {
            const int opacity = BokehOpacity(GetCurrentSettings().Value4);
            for (int v = std::max(level, 0); v <= 255; ++v) {
                const int q = ((v - level) * (opacity - 255)) / (hi - level);
                table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(std::clamp(255 + q, 0, 255));
            }
        }
        const bool wide = CpuDispatch::HasAvx512Vbmi();
        ForStripes(cv::Range(0, rows), plane.widthBytes, [&](const cv::Range& band) {
            for (int y = band.start; y < band.end; ++y) {
                std::uint8_t* row = plane.GetOffsetPtr(0, static_cast<std::uint32_t>(y));
                std::uint32_t x = 0;
#if IMAGEFX_AVX512_DISPATCH
                if (wide)
                    x = MapBytesAvx512(table.data(), row, plane.widthBytes);
#endif
                for (; x < plane.widthBytes; ++x)
                    row[x] = table[row[x]];
            }
        });
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_generator;
    SP<IOneInputEffectVideo> m_converter;
    SP<IOneInputEffectVideo> m_enlarger;
    SP<IOneInputEffectVideo> m_reducer;
    SP<IOneInputEffectVideo> m_shapeScaler;
    SP<ITwoInputEffectVideo> m_blender;
    SP<IOneInputEffectVideo> m_extractor;
    Conf::FrameInfo m_info{0, 0, 0, 0};
    bool m_kernelReady = false;
    std::uint32_t m_kernelFrameWidth = 0;
    std::uint32_t m_kernelFrameHeight = 0;
    std::uint32_t m_kernelWidth = 0;
    std::uint32_t m_kernelHeight = 0;
    std::vector<float> m_kernel;
    float m_kernelSum = 0.0f;
};

}  // namespace

SP<IOneInputEffectVideo> CreateBlurBokeh(const SP<const IEffectFactory>& effectFactory,
                                         const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new BlurBokeh(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
