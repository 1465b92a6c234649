#pragma once

#include <MediaCore/Effects/ITwoInputEffect.h>
#include <MediaCore/Frames/IDataVideo.h>

#include <typeinfo>

namespace Zelbor {
namespace Conf {
class IFormatCodecVideo;
}  // namespace Conf

namespace Proc {

// A two-input effect over frames.
class MEDIACORE_EXPORT ITwoInputEffectVideo : public virtual ITwoInputEffect
{
public:
    using ITwoInputEffect::ProcessData;

    // Both inputs must be frames (std::bad_cast otherwise); the caller's first reference then holds
    // the resulting frame.
    void ProcessData(SP<IData>& data, const SP<const IData>& second) override
    {
        if (!data || !second)
            throw std::bad_cast();
        SP<IDataVideo> frame(&dynamic_cast<IDataVideo&>(*data));
        SP<const IDataVideo> other(&dynamic_cast<const IDataVideo&>(*second));
        Process(frame, other);
        data = frame;
    }

    virtual void Process(SP<IDataVideo>& frame, const SP<const IDataVideo>& second) = 0;
    virtual void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) = 0;

    ~ITwoInputEffectVideo() override;
};

}  // namespace Proc
}  // namespace Zelbor
