#include <ImageFx/Effects/Vignette.h>

#include "Composite/LayOverRows.h"
#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectShapeMask.h>
#include <PictureParams/SettingsEffectVignette.h>

#include <MediaCore/Frames/ForStripes.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>
#include <MediaCore/Settings/SettingsEffectExtraAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {
namespace {

// A colour frame with the shape mask as its alpha, laid over the picture. The mask is kept per frame
// description and mask settings, its extra alpha plane per pixel format, the colour frame per pixel
// format, mask and colour: a change of the colour alone refills only the colour frame.
class Vignette : public EffectBaseOneInput<SettingsEffectVignette>
{
public:
    Vignette(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID)),
          m_mask(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectShapeMask::CLASS_ID)),
          m_blender(SubEffects::MakeTwo(*GetEffectFactory(), SettingsEffectImageBlender::CLASS_ID)),
          m_extractor(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectExtraAlphaExtractor::CLASS_ID)),
          m_inserter(SubEffects::MakeTwo(*GetEffectFactory(), SettingsEffectAlphaInserter::CLASS_ID))
    {
        m_blender->SetSettings(
            SettingsEffectImageBlender(0, 0, 255, SettingsEffectImageBlender::BLEND_ALPHA_KEEP));
        m_extractor->SetSettings(SettingsEffectExtraAlphaExtractor(-1));
        m_inserter->SetSettings(SettingsEffectAlphaInserter());
        m_converter->SetSettings(
            SubEffects::ConverterTo({PIX_FMT_GRAY8, PIX_FMT_ARGB, PIX_FMT_RGBA, PIX_FMT_ABGR, PIX_FMT_BGRA,
                                     PIX_FMT_RGB24, PIX_FMT_BGR24}));
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    // Back to the defaults, dropping the mask and what was made from it.
    void Reset() override
    {
        EffectBaseOneInput::Reset();
        if (!m_keepMask)
            DropMask();
    }

    // A change of the mask part drops the mask; a change of the colour alone keeps it.
    void SetSettings(const SettingsEffectVignette& settings) override
    {
        m_keepMask = GetCurrentSettings().Mask == settings.Mask;
        EffectBaseOneInput::SetSettings(settings);
        m_keepMask = false;
    }
    using EffectBaseOneInput::SetSettings;

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        SP<IDataVideo> picture = frame;
        m_converter->Process(picture);

        if (!m_maskFrame || *m_maskFrame->GetFrameInfo() != *picture->GetFrameInfo()) {
            m_extraAlpha = nullptr;
            m_colourFrame = nullptr;
            m_mask->SetSettings(GetCurrentSettings().Mask);
            SP<IDataVideo> mask = picture;
            m_mask->Process(mask);
            m_maskFrame = mask;
        }
        const int format = picture->GetPixelFormat();
        if (!m_extraAlpha || format != m_format) {
            m_format = format;
            m_colourFrame = nullptr;
            m_extractor->SetSettings(SettingsEffectExtraAlphaExtractor(format));
            SP<IDataVideo> extra = m_maskFrame;
            m_extractor->Process(extra);
            m_extraAlpha = extra;
        }
        const Color& colour = GetCurrentSettings().Color;
        if (!m_colourFrame || colour != m_colour) {
            SP<IDataVideo> colourFrame =
                GetFrameFactory()->CreateDataVideo(m_format, m_maskFrame->GetFrameInfo());
            m_colour = colour;
            colourFrame->Fill(colour);
            const SP<const IDataVideo> mask = m_maskFrame;
            m_inserter->Process(colourFrame, mask);
            colourFrame->SetExtraPlane(0, mask->GetPlane(0));
            colourFrame->SetExtraPlane(1, static_cast<const IDataVideo&>(*m_extraAlpha).GetPlane(0));
            m_colourFrame = colourFrame;
        }

        // The caller's frame is never written: the blend goes into a new frame, in one pass over the rows
        // for packed colour pixels, else into a copy by the blender.
        const int bytes = RowBlendBytes(format);
        if (bytes == 0) {
            picture = picture->Clone(IDataVideo::CopyDataCompact);
            m_blender->Process(picture, m_colourFrame);
            frame = picture;
            return;
        }
        // The colour frame is one colour: its first pixel's bytes stand for all its pixels. A result well
        // beyond the caches is written past them, as a copy of it would be.
        SP<IDataVideo> result = GetFrameFactory()->CreateDataVideo(format, picture->GetFrameInfo());
        const ConstPlane source = static_cast<const IDataVideo&>(*picture).GetPlane(0);
        const std::uint8_t* over = static_cast<const IDataVideo&>(*m_colourFrame).GetPlane(0).data;
        const ConstPlane mask = static_cast<const IDataVideo&>(*m_maskFrame).GetPlane(0);
        const Plane target = result->GetPlane(0);
        const auto width = static_cast<int>(picture->GetFrameInfo()->width);
        const bool stream = std::size_t{target.widthBytes} * target.rows >= STREAMED_FRAME_BYTES;
        ForStripes(cv::Range(0, static_cast<int>(picture->GetFrameInfo()->height)), width,
                   [&](const cv::Range& band) {
                       for (int y = band.start; y < band.end; ++y) {
                           const auto row = static_cast<std::uint32_t>(y);
                           LayColourOverRow(source.GetOffsetPtr(0, row), over, mask.GetOffsetPtr(0, row),
                                            target.GetOffsetPtr(0, row), width, bytes, stream);
                       }
                   });
        frame = result;
    }

private:
    void DropMask()
    {
        m_maskFrame = nullptr;
        m_extraAlpha = nullptr;
        m_colourFrame = nullptr;
        m_format = PIX_FMT_NONE;
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_converter;
    SP<IOneInputEffectVideo> m_mask;
    SP<ITwoInputEffectVideo> m_blender;
    SP<IOneInputEffectVideo> m_extractor;
    SP<ITwoInputEffectVideo> m_inserter;
    SP<IDataVideo> m_maskFrame;
    SP<IDataVideo> m_extraAlpha;
    SP<IDataVideo> m_colourFrame;
    int m_format = PIX_FMT_NONE;
    Color m_colour{0, 0, 0, 255};
    bool m_keepMask = false;
};

}  // namespace

SP<IOneInputEffectVideo> CreateVignette(const SP<const IEffectFactory>& effectFactory,
                                        const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new Vignette(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
