#pragma once

#include <ImageFx/Framework/EffectBaseCSC.h>
#include <ImageFx/Framework/EffectBaseOneInput.h>

namespace Zelbor {
namespace Proc {

// The base of one-input effects that work in a fixed set of pixel formats: the frame is converted
// into one of them, processed by ProcessInternalCSC and converted back.
template <class S>
class IMAGEFX_EXPORT EffectBaseCSCOneInput : public EffectBaseCSC<EffectBaseOneInput<S>>
{
    using Base = EffectBaseCSC<EffectBaseOneInput<S>>;

public:
    using Base::Base;

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const SP<const IDataVideo> source = frame;
        this->ConvertToAllowed(frame);
        this->ProcessInternalCSC(frame, source);
        this->ConvertToSource(frame);
    }
};

}  // namespace Proc
}  // namespace Zelbor
