/*
 * Flattens the colours of a frame by giving all chroma samples of one brightness level their mean
 * U and V, while luma and alpha are not written here. A posterize sub-effect turns the picture
 * into level indices, a first pass over the chroma sums the samples per level, and a second pass
 * writes the means back. SetSettings keeps the sub-effect's level count equal to the size of the
 * table that ProcessInternalCSC builds.
 */
#include <ImageFx/Effects/GradientPosterize.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>

#include <PictureParams/SettingsEffectGradientPosterize.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsEffectPosterize.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// The 8-bit planar YUV formats the effect works in, those with alpha first.
const std::vector<int> g_fmts{PIX_FMT_YUVA444P, PIX_FMT_YUVA422P, PIX_FMT_YUVA420P, PIX_FMT_YUV444P,
                              PIX_FMT_YUV440P,  PIX_FMT_YUV422P,  PIX_FMT_YUV420P,  PIX_FMT_YUV411P,
                              PIX_FMT_YUV410P,  PIX_FMT_YUVJ420P, PIX_FMT_YUVJ422P, PIX_FMT_YUVJ444P,
                              PIX_FMT_YUVJ440P, PIX_FMT_YUVJ411P};

// The chroma sums and sample count of one level; 64 bits hold the sums of the largest frames.
struct GradientLevel
{
    // These hold sums during the first pass and the means after the division.
    std::uint64_t u = 0;
    std::uint64_t v = 0;
    std::uint64_t count = 0;
};

class GradientPosterize : public EffectBaseCSCOneInput<SettingsEffectGradientPosterize>
{
    using Base = EffectBaseCSCOneInput<SettingsEffectGradientPosterize>;

public:
    GradientPosterize(const SP<const IEffectFactory>& effectFactory,
                      const SP<const IFactoryDataVideo>& frameFactory)
        : Base(effectFactory, frameFactory),
          m_posterize(SubEffects::MakeOne(*effectFactory, SettingsEffectPosterize::CLASS_ID))
    {
    }

    using Base::SetSettings;

    // The posterize is told the level count on every call, and asked for level indices.
    void SetSettings(const SettingsEffectGradientPosterize& settings) override
    {
        // The base has to store the settings first, because the level count is read back from
        // GetCurrentSettings().
        Base::SetSettings(settings);
        SettingsEffectPosterize posterize(5, false, -1, 1.0f);
        posterize.SetColorsNumber(GetCurrentSettings().ColorsNumber);
        posterize.OutputIndices = true;
        m_posterize->SetSettings(posterize);
    }

    std::vector<int> GetAllowedPixelFormats() const override { return g_fmts; }
    bool CheckForConvertColorspaceToSource() const override { return false; }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    // Zero colours must not reach ProcessInternalCSC: the table would be empty and count - 1 would
    // wrap around.
    bool IsSettingsEmpty() const override { return GetCurrentSettings().ColorsNumber == 0; }

    void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>&) override
    {
        // A second pointer to the same frame, so that the sub-effect can replace it while frame
        // still refers to the picture being recoloured.
        SP<IDataVideo> levels = frame;
        m_posterize->Process(levels);

        const std::uint32_t count = GetCurrentSettings().ColorsNumber;
        std::vector<GradientLevel> table(count);
        const PixFmtDescription* description = PixFmtDescription::Find(frame->GetPixelFormat());
        const int shiftW = description->log2ChromaW;
        const int shiftH = description->log2ChromaH;
        const Conf::FrameInfo& info = *frame->GetFrameInfo();
        // Rounds up so that a partly covered last sample is included: width 5 with a shift of 1
        // gives 3 samples, and the last one reads luma column 4, still within the row.
        const std::uint32_t chromaWidth = (info.width + (1u << shiftW) - 1) >> shiftW;
        const std::uint32_t chromaHeight = (info.height + (1u << shiftH) - 1) >> shiftH;

        std::uint8_t* planes[IDataVideo::MAX_PLANES];
        std::int32_t strides[IDataVideo::MAX_PLANES];
        frame->GetPlanes(planes, strides);
        std::uint8_t* levelPlanes[IDataVideo::MAX_PLANES];
        std::int32_t levelStrides[IDataVideo::MAX_PLANES];
        levels->GetPlanes(levelPlanes, levelStrides);

        // The level of chroma sample (i, j): the luma at the top-left of the pixels it covers. A level
        // beyond the count (the posterize is the runtime's) is taken as the last one.
        const auto levelOf = [&](std::uint32_t i, std::uint32_t j) {
            // With both shifts 1, sample (3, 5) reads luma row 6, column 10. The row offset is
            // signed, so a negative stride works too.
            const std::uint8_t level =
                levelPlanes[0][static_cast<std::intptr_t>(i << shiftH) * levelStrides[0] + (j << shiftW)];
            return std::min<std::uint32_t>(level, count - 1);
        };
        const auto sample = [&](int plane, std::uint32_t i, std::uint32_t j) -> std::uint8_t& {
            return planes[plane][static_cast<std::intptr_t>(i) * strides[plane] + j];
        };

        // Samples are weighted equally, so a level's mean follows the colour that covers most of
        // its area.
        for (std::uint32_t i = 0; i < chromaHeight; ++i) {
            for (std::uint32_t j = 0; j < chromaWidth; ++j) {
                GradientLevel& level = table[levelOf(i, j)];
                level.u += sample(1, i, j);
                level.v += sample(2, i, j);
                ++level.count;
            }
        }
        for (GradientLevel& level : table) {
            // Levels that no sample uses are left at zero, which avoids a division by zero. The
            // division truncates: a sum of 400 over 3 samples gives 133.
            if (level.count != 0) {
                level.u /= level.count;
                level.v /= level.count;
            }
        }
        // Only chroma is written, so levelOf returns the same level here as in the first pass and
        // no sample meets an unused entry. A mean of bytes fits a byte, so the casts lose nothing.
        for (std::uint32_t i = 0; i < chromaHeight; ++i) {
            for (std::uint32_t j = 0; j < chromaWidth; ++j) {
                const GradientLevel& level = table[levelOf(i, j)];
                sample(1, i, j) = static_cast<std::uint8_t>(level.u);
                sample(2, i, j) = static_cast<std::uint8_t>(level.v);
            }
        }
    }

private:
    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_posterize;
};

}  // namespace

SP<IOneInputEffectVideo> CreateGradientPosterize(const SP<const IEffectFactory>& effectFactory,
                                                 const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new GradientPosterize(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
