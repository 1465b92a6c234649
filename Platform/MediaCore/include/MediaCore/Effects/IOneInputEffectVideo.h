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

    // Processes the frame in place or replaces the caller's frame with the result.
    virtual void Process(SP<IDataVideo>& frame) = 0;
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
