#include <ImageFx/Effects/TiltShift.h>

#include "Composite/LayOverRows.h"
#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectShapeMask.h>
#include <PictureParams/SettingsEffectTiltShift.h>

#include <MediaCore/Frames/CubicEnlarge.h>
#include <MediaCore/Frames/ForStripes.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>
#include <MediaCore/Settings/SettingsEffectExtraAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>
#include <MediaCore/Settings/SettingsEffectSmartBlur.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// The smart-blur settings of a blur and a sharpen strength: radius 10 pixels for luma and chroma alike.
SettingsEffectSmartBlur TiltShiftSmoothing(int blur, int sharpen)
{
    SettingsEffectSmartBlur settings;
    settings.LumaRadius = 100;
    settings.ChromaRadius = 100;
    settings.SetLumaBlur(blur);
    settings.SetChromaBlur(blur);
    settings.LumaSharpen = sharpen;
    settings.ChromaSharpen = sharpen;
    settings.LumaThreshold = 0;
    settings.ChromaThreshold = 0;
    return settings;
}

// A smoothed copy of the frame, shrunk towards 1024 x 768 for the smoothing and enlarged back, laid over the
// frame with the shape mask as its alpha. The mask and its extra alpha plane are kept between frames of one
// description and mask settings.
class TiltShift : public EffectBaseOneInput<SettingsEffectTiltShift>
{
public:
    TiltShift(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID)),
          m_smoother(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectSmartBlur::CLASS_ID)),
          m_mask(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectShapeMask::CLASS_ID)),
          m_blender(SubEffects::MakeTwo(*GetEffectFactory(), SettingsEffectImageBlender::CLASS_ID)),
          m_extractor(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectExtraAlphaExtractor::CLASS_ID)),
          m_inserter(SubEffects::MakeTwo(*GetEffectFactory(), SettingsEffectAlphaInserter::CLASS_ID)),
          m_reducer(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID)),
          m_enlarger(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID))
    {
        const SettingsEffectTiltShift& s = GetCurrentSettings();
        m_smoother->SetSettings(TiltShiftSmoothing(s.BLUR, s.SHARPEN));
        m_blender->SetSettings(
            SettingsEffectImageBlender(0, 0, 255, SettingsEffectImageBlender::BLEND_ALPHA_KEEP));
        m_extractor->SetSettings(SettingsEffectExtraAlphaExtractor(-1));
        m_inserter->SetSettings(SettingsEffectAlphaInserter());
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void SetSettings(const SettingsEffectTiltShift& settings) override
    {
        const bool maskChanged = !GetCurrentSettings().IsAlphaEqual(settings);
        const bool strengthChanged = !GetCurrentSettings().IsBlurEqual(settings);
        EffectBaseOneInput::SetSettings(settings);
        if (maskChanged)
            m_maskFrame = nullptr;
        if (strengthChanged)
            m_smoother->SetSettings(TiltShiftSmoothing(settings.BLUR, settings.SHARPEN));
    }
    using EffectBaseOneInput::SetSettings;

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const int bytes = RowBlendBytes(frame->GetPixelFormat());
        if (bytes != 0 && frame->GetFrameInfo()->width >= 5 && LayOverSmoothed(frame, bytes))
            return;
        // The caller's frame is never written: the blend goes into a copy.
        SP<IDataVideo> copy = frame->Clone(IDataVideo::CopyDataCompact);
        const Conf::FrameInfo info = *copy->GetFrameInfo();
        const std::uint32_t width = info.width;
        const std::uint32_t height = info.height;
        SP<IDataVideo> work = copy;

        const bool reduce = width >= 5;
        if (reduce) {
            PrepareResizers(info);
            m_reducer->Process(work);
        }
        // A frame the reducer leaves as it is gets a copy of its own for the smoothing.
        if (work == copy)
            work = copy->Clone(IDataVideo::CopyDataCompact);
        m_smoother->Process(work);
        if (reduce)
            m_enlarger->Process(work);
        work->SetRegion(0, 0, width, height);

        const int format = copy->GetPixelFormat();
        if (format != m_convertedFormat) {
            m_converter->SetSettings(SubEffects::ConverterTo({format}));
            m_convertedFormat = format;
        }
        m_converter->Process(work);

        if (!m_maskFrame || *m_maskFrame->GetFrameInfo() != *work->GetFrameInfo()) {
            m_extraAlpha = nullptr;
            m_mask->SetSettings(GetCurrentSettings().Mask);
            SP<IDataVideo> mask = work;
            m_mask->Process(mask);
            m_maskFrame = mask;
        }
        const auto& extracting =
            dynamic_cast<const SettingsEffectExtraAlphaExtractor&>(m_extractor->GetSettingsBase());
        if (!m_extraAlpha || extracting.Format != format) {
            if (extracting.Format != format)
                m_extractor->SetSettings(SettingsEffectExtraAlphaExtractor(format));
            SP<IDataVideo> extra = m_maskFrame;
            m_extractor->Process(extra);
            m_extraAlpha = extra;
        }

        const SP<const IDataVideo> mask = m_maskFrame;
        m_inserter->Process(work, mask);
        work->SetExtraPlane(0, mask->GetPlane(0));
        work->SetExtraPlane(1, static_cast<const IDataVideo&>(*m_extraAlpha).GetPlane(0));
        m_blender->Process(copy, work);
        frame = copy;
    }

private:
    // The reducer's and the enlarger's settings for frames of the description, set with the first frame
    // of a description (as the mask is made).
    void PrepareResizers(const Conf::FrameInfo& info)
    {
        if (m_maskFrame && *m_maskFrame->GetFrameInfo() == info)
            return;
        SettingsResizer reducer;
        reducer.Mode = SettingsResizer::MODE_SIZE;
        reducer.Fit = SettingsResizer::FIT_INSIDE_SHRINK;
        reducer.Width = 1024;
        reducer.Height = 768;
        reducer.AspectNum = 1;
        reducer.AspectDen = 1;
        reducer.Method = SettingsResizer::METHOD_FAST_BILINEAR;
        m_reducer->SetSettings(reducer);
        SettingsResizer enlarger;
        enlarger.Mode = SettingsResizer::MODE_SIZE;
        enlarger.Fit = 0;
        enlarger.Width = static_cast<int>(info.width + info.width % 2);
        enlarger.Height = static_cast<int>(info.height + info.height % 2);
        enlarger.AspectNum = info.aspectNum;
        enlarger.AspectDen = info.aspectDen;
        enlarger.Method = SettingsResizer::METHOD_BICUBLIN;
        m_enlarger->SetSettings(enlarger);
    }

    // Frames of RowBlendBytes formats: the smoothed copy is enlarged a row at a time and the frame laid
    // over it through the mask at once, into a new frame: the bytes of the steps below, without the copy
    // of the frame, the enlarged copy or its alpha. False, with nothing done that lasts, when the smoother
    // gives another format.
    bool LayOverSmoothed(SP<IDataVideo>& frame, int bytes)
    {
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        PrepareResizers(info);
        SP<IDataVideo> work = frame;
        m_reducer->Process(work);
        if (work == frame)
            work = frame->Clone(IDataVideo::CopyDataCompact);
        m_smoother->Process(work);
        if (work->GetPixelFormat() != frame->GetPixelFormat())
            return false;
        if (!m_maskFrame || *m_maskFrame->GetFrameInfo() != info) {
            m_extraAlpha = nullptr;
            m_mask->SetSettings(GetCurrentSettings().Mask);
            // The shape mask reads only the frame's description.
            SP<IDataVideo> mask = frame;
            m_mask->Process(mask);
            m_maskFrame = mask;
        }

        const ConstPlane small = static_cast<const IDataVideo&>(*work).GetPlane(0);
        const cv::Mat smallMat(static_cast<int>(small.rows), static_cast<int>(small.widthBytes) / bytes,
                               CV_8UC(bytes), const_cast<std::uint8_t*>(small.data),
                               static_cast<std::size_t>(small.stride));
        const int width = static_cast<int>(info.width);
        const CubicEnlarger enlarger(
            smallMat, cv::Size(width + width % 2, static_cast<int>(info.height + info.height % 2)));
        SP<IDataVideo> result = GetFrameFactory()->CreateDataVideo(frame->GetPixelFormat(), &info);
        const ConstPlane source = static_cast<const IDataVideo&>(*frame).GetPlane(0);
        const ConstPlane mask = static_cast<const IDataVideo&>(*m_maskFrame).GetPlane(0);
        const Plane target = result->GetPlane(0);
        const bool stream = std::size_t{target.widthBytes} * target.rows >= STREAMED_FRAME_BYTES;
        ForStripes(cv::Range(0, static_cast<int>(info.height)), width, [&](const cv::Range& band) {
            // The enlarged row, one pixel wider than the frame where it is odd, in a buffer the thread
            // keeps (of this size each would take fresh pages).
            thread_local std::vector<std::uint8_t> smoothed;
            smoothed.resize(std::max(smoothed.size(), static_cast<std::size_t>(width + 1) * bytes));
            CubicEnlarger::Rows rows(enlarger);
            for (int y = band.start; y < band.end; ++y) {
                const auto row = static_cast<std::uint32_t>(y);
                rows.Make(y, smoothed.data());
                LayOverRow(source.GetOffsetPtr(0, row), smoothed.data(), mask.GetOffsetPtr(0, row),
                           target.GetOffsetPtr(0, row), width, bytes, stream);
            }
        });
        frame = result;
        return true;
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_converter;
    SP<IOneInputEffectVideo> m_smoother;
    SP<IOneInputEffectVideo> m_mask;
    SP<ITwoInputEffectVideo> m_blender;
    SP<IOneInputEffectVideo> m_extractor;
    SP<ITwoInputEffectVideo> m_inserter;
    SP<IOneInputEffectVideo> m_reducer;
    SP<IOneInputEffectVideo> m_enlarger;
    SP<IDataVideo> m_maskFrame;
    SP<IDataVideo> m_extraAlpha;
    int m_convertedFormat = PIX_FMT_NONE;
};

}  // namespace

SP<IOneInputEffectVideo> CreateTiltShift(const SP<const IEffectFactory>& effectFactory,
                                         const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new TiltShift(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
