#include <ImageFx/Effects/DetailsEnhance.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectCLAHE.h>
#include <PictureParams/SettingsEffectDetailsEnhance.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>
#include <MediaCore/Settings/SettingsEffectExtraAlphaExtractor.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {
namespace {

// Works on a YUV 4:4:4 copy: equalised luma, lifted gamma, then blended over the untouched frame through
// the mid-tone mask, as the frame's alpha (formats with alpha) or as its extra alpha planes.
class DetailsEnhance : public EffectBaseOneInput<SettingsEffectDetailsEnhance>
{
public:
    DetailsEnhance(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_blender(SubEffects::MakeTwo(*GetEffectFactory(), SettingsEffectImageBlender::CLASS_ID)),
          m_equalizer(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectCLAHE::CLASS_ID)),
          m_balance(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectColorBalance::CLASS_ID)),
          m_backConverter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID)),
          m_workConverter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID)),
          m_midTones(DetailsMidToneTable())
    {
        m_blender->SetSettings(
            SettingsEffectImageBlender(0, 0, 255, SettingsEffectImageBlender::BLEND_ALPHA_OVER));
        m_workConverter->SetSettings(SubEffects::ConverterTo({PIX_FMT_YUVJ444P}));
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void SetSettings(const SettingsEffectDetailsEnhance& settings) override
    {
        EffectBaseOneInput::SetSettings(settings);
        const int strength = GetCurrentSettings().Strength;
        SettingsEffectCLAHE clahe;
        clahe.ClipLimit = strength * 2.5 / 100;
        m_equalizer->SetSettings(clahe);
        m_balance->SetSettings(SubEffects::GammaBalance(-15 * strength / 100));
    }
    using EffectBaseOneInput::SetSettings;

protected:
    bool IsSettingsEmpty() const override { return GetCurrentSettings().Strength == 0; }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        FollowFormat(frame->GetPixelFormat());
        const IFactoryDataVideo& frames = *GetFrameFactory();

        // A converting converter hands back a new frame; a frame already in YUVJ444P is copied instead, so
        // that the caller's frame is never written.
        SP<IDataVideo> work = frame;
        if (frame->GetPixelFormat() == PIX_FMT_YUVJ444P)
            work = frame->Clone(IDataVideo::CopyDataCompact);
        m_workConverter->Process(work);
        if (work == frame)
            work = frame->Clone(IDataVideo::CopyDataCompact);

        SP<IDataVideo> mask = SubEffects::LumaCopy(frames, *work);
        SP<IDataVideo> equalized = mask;
        m_equalizer->Process(equalized);
        CopyPlane(static_cast<const IDataVideo&>(*equalized).GetPlane(0), work->GetPlane(0));
        m_balance->Process(work);

        const Plane maskPlane = mask->GetPlane(0);
        for (std::uint32_t y = 0; y < maskPlane.rows; ++y) {
            std::uint8_t* p = maskPlane.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < maskPlane.widthBytes; ++x)
                p[x] = m_midTones[p[x]];
        }
        m_backConverter->Process(work);

        // The unprocessed frame with the mask: as its alpha in a copy, or as extra planes of a frame that
        // shares its pixels (the extra planes belong to that frame alone, the caller's frame stays as it is).
        SP<IDataVideo> original;
        SP<IDataVideo> extra;
        if (m_inputHasAlpha) {
            original = frame->Clone(IDataVideo::CopyDataCompact);
            m_alphaInserter->Process(original, mask);
        } else {
            original = frame->Clone(IDataVideo::ShareData);
            extra = mask;
            m_alphaExtractor->Process(extra);
            original->SetExtraPlane(0, static_cast<const IDataVideo&>(*mask).GetPlane(0));
            original->SetExtraPlane(1, static_cast<const IDataVideo&>(*extra).GetPlane(0));
        }
        m_blender->Process(work, original);
        frame = work;
    }

private:
    // Reconfigures the back conversion and the alpha path when the incoming format changes.
    void FollowFormat(int format)
    {
        if (format == m_inputFormat)
            return;
        m_backConverter->SetSettings(SubEffects::ConverterTo({format}));
        const PixFmtDescription* description = PixFmtDescription::Find(format);
        const bool hasAlpha = description != nullptr && description->HasAlpha();
        if (hasAlpha) {
            if (!m_alphaInserter) {
                m_alphaInserter =
                    SubEffects::MakeTwo(*GetEffectFactory(), SettingsEffectAlphaInserter::CLASS_ID);
                m_alphaInserter->SetSettings(SettingsEffectAlphaInserter());
            }
        } else {
            if (!m_alphaExtractor)
                m_alphaExtractor =
                    SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectExtraAlphaExtractor::CLASS_ID);
            m_alphaExtractor->SetSettings(SettingsEffectExtraAlphaExtractor(format));
        }
        // Kept only once the sub-effects took their settings, so that a failure is retried.
        m_inputFormat = format;
        m_inputHasAlpha = hasAlpha;
    }

    RefCountImpl m_refCount;
    SP<ITwoInputEffectVideo> m_blender;
    SP<IOneInputEffectVideo> m_equalizer;
    SP<IOneInputEffectVideo> m_balance;
    SP<IOneInputEffectVideo> m_alphaExtractor;
    SP<ITwoInputEffectVideo> m_alphaInserter;
    SP<IOneInputEffectVideo> m_backConverter;
    SP<IOneInputEffectVideo> m_workConverter;
    int m_inputFormat = PIX_FMT_NONE;
    bool m_inputHasAlpha = false;
    std::array<std::uint8_t, 256> m_midTones;
};

}  // namespace

std::array<std::uint8_t, 256> DetailsMidToneTable()
{
    std::array<std::uint8_t, 256> table{};
    for (int i = 1; i <= 127; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(2 * i - 1);
    for (int k = 0; k <= 127; ++k)
        table[static_cast<std::size_t>(128 + k)] = static_cast<std::uint8_t>(255 - 255 * k / 127);
    return table;
}

SP<IOneInputEffectVideo> CreateDetailsEnhance(const SP<const IEffectFactory>& effectFactory,
                                              const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new DetailsEnhance(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
