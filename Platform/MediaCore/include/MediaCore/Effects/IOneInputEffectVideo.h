#pragma once

#include <MediaCore/Effects/IOneInputEffect.h>
#include <MediaCore/Frames/IDataVideo.h>

#include <typeinfo>

namespace Zelbor {
namespace Conf {
class IFormatCodecVideo;
}  // namespace Conf

namespace Proc {

// A one-input effect over frames.
class MEDIACORE_EXPORT IOneInputEffectVideo : public virtual IOneInputEffect
{
public:
    using IOneInputEffect::ProcessData;

    // The data must be a frame (std::bad_cast otherwise, also for null); the caller's reference then
    // holds the frame Process left.
    void ProcessData(SP<IData>& data) override
    {
        SP<IDataVideo> frame(&dynamic_cast<IDataVideo&>(*CheckedData(data)));
        Process(frame);
        data = frame;
    }

    // What a caller may rely on when it chooses how to run the effect.
    enum Capability : int
    {
        // Process spreads its own work over the process's thread pool: a caller runs it once on the
        // whole frame rather than on parts of the frame in parallel, each part paying the effect's set-up.
        CAPABILITY_SPREADS_WORK = 1 << 0,
        // Process never writes into the frame it is given: it hands back a frame of its own, or the frame
        // untouched. A caller may give it a frame it shares without copying it first.
        CAPABILITY_KEEPS_INPUT = 1 << 1,
    };

    // Processes the frame in place or replaces the caller's frame with the result.
    virtual void Process(SP<IDataVideo>& frame) = 0;
    // The Capability flags that hold for Process on frames of the pixel format with the current settings;
    // none unless the effect says so.
    virtual int GetCapabilities(int pixelFormat) const;
    // Fills or adjusts the description of the codec the output frames belong to.
    virtual void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) = 0;

    ~IOneInputEffectVideo() override;

protected:
    static IData* CheckedData(const SP<IData>& data)
    {
        if (!data)
            throw std::bad_cast();
        return data.get();
    }
};

}  // namespace Proc
}  // namespace Zelbor
