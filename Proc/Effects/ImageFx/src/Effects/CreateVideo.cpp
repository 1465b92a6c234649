/*
 * Generates a solid frame from the settings alone. The incoming frame's size, format and pixels
 * are never read; its handle just receives the result. The emptiness test and the processing step
 * judge the same two dimensions differently, so a size can be non-empty and still be refused.
 */
#include <ImageFx/Effects/CreateVideo.h>

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectCreateVideo.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {
namespace {

// Replaces the input by a new frame of the settings' size filled with their colour: BGR24 for an opaque
// colour, BGRA otherwise.
class CreateVideo : public EffectBaseOneInput<SettingsEffectCreateVideo>
{
public:
    using EffectBaseOneInput::EffectBaseOneInput;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    bool IsSettingsEmpty() const override
    {
        // Both must be zero: 0 x 0 is empty, while 0 x 5 is not and makes ProcessInternalImpl
        // throw.
        return GetCurrentSettings().Width == 0 && GetCurrentSettings().Height == 0;
    }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const SettingsEffectCreateVideo& s = GetCurrentSettings();
        // Checked before the casts below, where a width of -1 would become 4294967295.
        if (s.Width <= 0 || s.Height <= 0) {
            BOOST_THROW_EXCEPTION(
                AddStack(EffectException(GetEffectId() + ": cannot create a frame of " +
                                         std::to_string(s.Width) + " x " + std::to_string(s.Height))));
        }
        Conf::FrameInfo info;
        info.width = static_cast<std::uint32_t>(s.Width);
        info.height = static_cast<std::uint32_t>(s.Height);
        const int format = s.Color.a == 255 ? PIX_FMT_BGR24 : PIX_FMT_BGRA;
        SP<IDataVideo> created = GetFrameFactory()->CreateDataVideo(format, &info);
        created->Fill(s.Color);
        // Assigned last, so a throw while creating or filling leaves the caller's frame as it was.
        frame = created;
    }

private:
    RefCountImpl m_refCount;
};

}  // namespace

SP<IOneInputEffectVideo> CreateCreateVideo(const SP<const IEffectFactory>& effectFactory,
                                           const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new CreateVideo(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
