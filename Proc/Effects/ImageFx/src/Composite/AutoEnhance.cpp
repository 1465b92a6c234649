/*
 * Corrects a picture's contrast and tone by blending several differently adjusted copies of it,
 * then mixes the outcome with the original according to the strength setting. ProcessInternalImpl
 * sets the alpha aside, has Enhance build the result in YUV444P, converts that back to the frame's
 * own format and puts the alpha in again. Enhance starts from a copy with equalised luma, blends
 * in a mix of a darker and a lighter copy, then an exposure-adjusted copy already blended with the
 * darker one under a blurred luma mask. The sub-effects are reused between steps and keep their
 * last settings, so the order of SetSettings and Process calls matters.
 */
#include <ImageFx/Effects/AutoEnhance.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectAutoEnhance.h>
#include <PictureParams/SettingsEffectCLAHE.h>
#include <PictureParams/SettingsEffectColorBalanceAuto.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsEffectAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>
#include <MediaCore/Settings/SettingsEffectBlur.h>
#include <MediaCore/Settings/SettingsEffectExtraAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {
namespace {

// Nearly all work is done by runtime effects, made once; Enhance works on copies and hands its result
// back only at the end, so a failure inside it leaves the caller's frame as it was.
class AutoEnhance : public EffectBaseOneInput<SettingsEffectAutoEnhance>
{
public:
    // The parameters are moved into the base first, so the members are made through
    // GetEffectFactory() and not from the emptied parameter. Of the two converters, one is fixed
    // to YUV444P here; the other follows the format of the incoming frame.
    AutoEnhance(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_alphaExtractor(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectAlphaExtractor::CLASS_ID)),
          m_alphaInserter(SubEffects::MakeTwo(*GetEffectFactory(), SettingsEffectAlphaInserter::CLASS_ID)),
          m_blender(SubEffects::MakeTwo(*GetEffectFactory(), SettingsEffectImageBlender::CLASS_ID)),
          m_blur(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectBlur::CLASS_ID)),
          m_clahe(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectCLAHE::CLASS_ID)),
          m_balance(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectColorBalance::CLASS_ID)),
          m_autoBalance(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectColorBalanceAuto::CLASS_ID)),
          m_extraAlpha(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectExtraAlphaExtractor::CLASS_ID)),
          m_backConverter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID)),
          m_yuvConverter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID))
    {
        m_yuvConverter->SetSettings(SubEffects::ConverterTo({PIX_FMT_YUV444P}));
        SetBlendWeight(127);
        SettingsEffectCLAHE clahe;
        clahe.ClipLimit = 2.0;
        m_clahe->SetSettings(clahe);
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        // The back converter is set up again only when the format changes. This has to come before
        // Enhance, which reads m_sourceFormat for the extra alpha planes.
        if (frame->GetPixelFormat() != m_sourceFormat) {
            m_backConverter->SetSettings(SubEffects::ConverterTo({frame->GetPixelFormat()}));
            m_sourceFormat = frame->GetPixelFormat();
        }
        const PixFmtDescription* description = PixFmtDescription::Find(m_sourceFormat);
        const bool hasAlpha = description != nullptr && description->HasAlpha();
        // A second reference to the input frame; without an alpha channel it stays that and is not
        // used again.
        SP<IDataVideo> alpha = frame;
        if (hasAlpha)
            m_alphaExtractor->Process(alpha);

        const double strength = GetCurrentSettings().Strength;
        SP<IDataVideo> result = frame;
        // A band around 100 instead of an exact comparison of doubles. At full strength the
        // original would get weight 0, so the final blend is skipped.
        if (strength >= 99.99999 && strength <= 100.00001) {
            Enhance(result);
            m_backConverter->Process(result);
        } else {
            const SP<IDataVideo> original = frame;
            Enhance(result);
            // The weight falls as strength rises: 0 gives 255, 50 gives 127 (127.5 truncated), 100
            // would give 0. It must be set after Enhance, which leaves the same blender at 127.
            SetBlendWeight(static_cast<int>(strength * -255 / 100 + 255));
            // Back to the source format before the blend, so that both inputs have the same one.
            m_backConverter->Process(result);
            m_blender->Process(result, original);
        }
        // YUV444P has no alpha plane, so the alpha saved at the start is put back last.
        if (hasAlpha)
            m_alphaInserter->Process(result, alpha);
        frame = result;
    }

private:
    void SetBlendWeight(int weight)
    {
        SettingsEffectImageBlender settings;
        settings.Opacity = weight;
        m_blender->SetSettings(settings);
    }

    // The gamma is set on every call because one effect serves all the corrections, from -30 to
    // 25.
    void Balance(SP<IDataVideo>& frame, int gamma)
    {
        m_balance->SetSettings(SubEffects::GammaBalance(gamma));
        m_balance->Process(frame);
    }

    // Leaves frame in YUV444P and the blender at weight 127; the caller converts back and sets its
    // own weight.
    void Enhance(SP<IDataVideo>& frame)
    {
        // Refers to the object frame points to, so frame may be reassigned only after the last
        // clone of source.
        const IDataVideo& source = *frame;
        SP<IDataVideo> work = source.Clone(IDataVideo::CopyDataCompact);
        m_yuvConverter->Process(work);

        // Taken before the equalised luma overwrites plane 0 of work, so the mask is built from
        // the original luma. The chroma of work stays as converted.
        SP<IDataVideo> mask = SubEffects::LumaCopy(*GetFrameFactory(), *work);
        SP<IDataVideo> contrast = mask->Clone(IDataVideo::CopyDataCompact);
        m_clahe->Process(contrast);
        CopyPlane(static_cast<const IDataVideo&>(*contrast).GetPlane(0), work->GetPlane(0));

        Balance(mask, -30);
        const Plane maskPlane = mask->GetPlane(0);
        // Splits the gamma-corrected luma into two levels: 39 becomes 0, 40 becomes 255. One byte
        // is one pixel here, so widthBytes serves as the width.
        for (std::uint32_t y = 0; y < maskPlane.rows; ++y) {
            std::uint8_t* p = maskPlane.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < maskPlane.widthBytes; ++x)
                p[x] = p[x] < 40 ? 0 : 255;
        }
        // The wide blur turns the hard edges of the two-level mask into gradual transitions.
        SettingsEffectBlur blur(SettingsEffectBlur::ALGORITHM_GAUSSIAN);
        blur.Steps = 2;
        blur.SigmaX = 100.0;
        blur.SigmaY = 100.0;
        m_blur->SetSettings(blur);
        m_blur->Process(mask);

        SP<IDataVideo> darker = source.Clone(IDataVideo::CopyDataCompact);
        Balance(darker, -25);
        SP<IDataVideo> lighter = source.Clone(IDataVideo::CopyDataCompact);
        Balance(lighter, 25);

        SetBlendWeight(127);
        // The mix goes into lighter; darker is kept in the source format for the masked blend
        // below. Lighter is then converted to match work.
        m_blender->Process(lighter, darker);
        m_yuvConverter->Process(lighter);
        m_blender->Process(work, lighter);

        SP<IDataVideo> balanced = source.Clone(IDataVideo::CopyDataCompact);
        Balance(balanced, 5);
        SettingsEffectColorBalanceAuto exposure;
        exposure.Exposure = 10;
        m_autoBalance->SetSettings(exposure);
        m_autoBalance->Process(balanced);

        SP<IDataVideo> extra = mask;
        m_extraAlpha->SetSettings(SettingsEffectExtraAlphaExtractor(m_sourceFormat));
        m_extraAlpha->Process(extra);
        // Darker carries the mask and the plane derived from it into the next blend; mask and
        // extra both stay in scope until that has run.
        darker->SetExtraPlane(0, static_cast<const IDataVideo&>(*mask).GetPlane(0));
        darker->SetExtraPlane(1, static_cast<const IDataVideo&>(*extra).GetPlane(0));

        // Full weight for this one blend with the mask-carrying frame, then back to 127 for the
        // last one. Balanced is converted only in between, as darker is still in the source
        // format.
        SetBlendWeight(255);
        m_blender->Process(balanced, darker);
        SetBlendWeight(127);
        m_yuvConverter->Process(balanced);
        m_blender->Process(work, balanced);

        // A fresh settings object, so the exposure of 10 used for balanced does not carry over to
        // the luma stretch.
        SettingsEffectColorBalanceAuto stretch;
        stretch.LumaStretch = true;
        m_autoBalance->SetSettings(stretch);
        m_autoBalance->Process(work);
        frame = work;
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_alphaExtractor;
    SP<ITwoInputEffectVideo> m_alphaInserter;
    SP<ITwoInputEffectVideo> m_blender;
    SP<IOneInputEffectVideo> m_blur;
    SP<IOneInputEffectVideo> m_clahe;
    SP<IOneInputEffectVideo> m_balance;
    SP<IOneInputEffectVideo> m_autoBalance;
    SP<IOneInputEffectVideo> m_extraAlpha;
    SP<IOneInputEffectVideo> m_backConverter;
    SP<IOneInputEffectVideo> m_yuvConverter;
    // Starts as no format, so the first frame with a real one sets up the back converter.
    int m_sourceFormat = PIX_FMT_NONE;
};

}  // namespace

SP<IOneInputEffectVideo> CreateAutoEnhance(const SP<const IEffectFactory>& effectFactory,
                                           const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new AutoEnhance(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
