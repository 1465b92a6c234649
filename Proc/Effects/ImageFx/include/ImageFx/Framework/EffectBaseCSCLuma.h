#pragma once

#include <ImageFx/Framework/EffectBaseCSCOneInput.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <utility>

namespace Zelbor {
namespace Proc {

// A colour-space layer that keeps the brightness of the picture: the effect changes the colours in
// ProcessInternalCSCLuma, and the result, brought into planar YUV 4:4:4, gets the luma plane of the
// unprocessed frame back. The frame leaves in YUV444P or YUVA444P, and the layer below converts it
// back to the source format.
template <class S>
class IMAGEFX_EXPORT EffectBaseCSCLuma : public EffectBaseCSCOneInput<S>
{
    using Base = EffectBaseCSCOneInput<S>;

public:
    EffectBaseCSCLuma(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : Base(std::move(effectFactory), std::move(frameFactory)), m_lumaConverter(this->CreateConverter())
    {
        m_lumaConverter->SetSettings(this->MakeConverterSettings({PIX_FMT_YUV444P, PIX_FMT_YUVA444P}));
    }

protected:
    // Changes the colours of the frame, in place or into a new frame the reference then holds.
    virtual void ProcessInternalCSCLuma(SP<IDataVideo>& frame) = 0;

    void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>&) override
    {
        SP<IDataVideo> luma = frame;
        m_lumaConverter->Process(luma);
        // A frame already in YUV 4:4:4 comes back as it is: keep its luma apart from the changes.
        if (luma == frame)
            luma = luma->Clone(IDataVideo::CopyData);
        ProcessInternalCSCLuma(frame);
        SP<IDataVideo> result = frame;
        m_lumaConverter->Process(result);
        CopyPlane(static_cast<const IDataVideo&>(*luma).GetPlane(0), result->GetPlane(0));
        frame = std::move(result);
    }

private:
    SP<IOneInputEffectVideo> m_lumaConverter;
};

}  // namespace Proc
}  // namespace Zelbor
