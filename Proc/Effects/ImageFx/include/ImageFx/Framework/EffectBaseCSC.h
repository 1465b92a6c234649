#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/RefCount/SP.h>

#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {

// The colour-space layer over a one-input effect base B: frames are brought into one of the pixel
// formats the effect works in before it runs (GetAllowedPixelFormats) and back to their own format
// afterwards (unless CheckForConvertColorspaceToSource says otherwise). Both conversions are done by
// the runtime's colour-space converter; their settings are rebuilt only when a pixel format changes.
template <class B>
class IMAGEFX_EXPORT EffectBaseCSC : public B
{
public:
    // Creates the back converter; the forward one follows with the first frame that needs it.
    EffectBaseCSC(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : B(std::move(effectFactory), std::move(frameFactory)), m_backConverter(CreateConverter())
    {
    }

    // For settings classes without a default value of their own: defaults stand in for it.
    EffectBaseCSC(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory,
                  const typename B::SettingsType& defaults)
        : B(std::move(effectFactory), std::move(frameFactory), defaults), m_backConverter(CreateConverter())
    {
    }

    // Passes the description through the converters that take part in a run. Before the first frame
    // there is no forward converter, and the description goes to the back converter only.
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) override
    {
        if (m_needsConversion && m_forwardConverter)
            m_forwardConverter->UpdateFormatCodec(codec);
        if (CheckForConvertColorspaceToSource())
            m_backConverter->UpdateFormatCodec(codec);
    }

    // Whether results go back to the pixel format the frame came in.
    virtual bool CheckForConvertColorspaceToSource() const { return true; }

    // The pixel formats the effect works in; an empty list takes every frame as it comes.
    virtual std::vector<int> GetAllowedPixelFormats() const { return {PIX_FMT_RGB24}; }

protected:
    // Processes the frame, already in an allowed format, in place or lets the reference hold a new
    // one; source is the frame as it came in.
    virtual void ProcessInternalCSC(SP<IDataVideo>& frame, const SP<const IDataVideo>& source) = 0;

    // Brings the frame into an allowed pixel format.
    void ConvertToAllowed(SP<IDataVideo>& frame)
    {
        const int format = frame->GetPixelFormat();
        if (format != m_sourceFormat) {
            const std::vector<int> allowed = GetAllowedPixelFormats();
            const bool needsConversion = !allowed.empty();
            if (needsConversion) {
                if (!m_forwardConverter)
                    m_forwardConverter = CreateConverter();
                m_forwardConverter->SetSettings(MakeConverterSettings(allowed));
            }
            // Kept only once the converter took its settings, so that a failure is retried.
            m_needsConversion = needsConversion;
            m_sourceFormat = format;
            m_convertedFormat = PIX_FMT_NONE;
        }
        if (m_needsConversion)
            m_forwardConverter->Process(frame);
    }

    // Runs the forward converter as the last frame configured it, leaving the layer's record of the
    // source format alone: brings an intermediate result back into an allowed format.
    void ConvertWithForward(SP<IDataVideo>& frame)
    {
        if (m_needsConversion && m_forwardConverter)
            m_forwardConverter->Process(frame);
    }

    // Brings the result back into the format the frame came in, when asked to.
    void ConvertToSource(SP<IDataVideo>& frame)
    {
        const int format = frame->GetPixelFormat();
        if (format == m_sourceFormat || !CheckForConvertColorspaceToSource())
            return;
        if (format != m_convertedFormat) {
            m_backConverter->SetSettings(MakeConverterSettings({m_sourceFormat}));
            m_convertedFormat = format;
        }
        m_backConverter->Process(frame);
    }

    // A new colour-space converter of the runtime.
    SP<IOneInputEffectVideo> CreateConverter() const
    {
        return this->GetEffectFactory()->CreateOneInputEffect(SettingsColorspaceConverter::CLASS_ID,
                                                              ImplNames::DEFAULT, SP<IRefCountable>());
    }

    // Converter settings for the formats: a frame in one of them stays, others go to the nearest;
    // alpha is laid over black.
    static SettingsColorspaceConverter MakeConverterSettings(const std::vector<int>& formats)
    {
        SettingsColorspaceConverter settings(formats, true);
        settings.SetPadColor(0, 0, 0);
        return settings;
    }

private:
    bool m_needsConversion = true;
    SP<IOneInputEffectVideo> m_forwardConverter;
    SP<IOneInputEffectVideo> m_backConverter;
    int m_sourceFormat = PIX_FMT_NONE;
    int m_convertedFormat = PIX_FMT_NONE;
};

}  // namespace Proc
}  // namespace Zelbor
