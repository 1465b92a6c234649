#include "DetectorSupport.h"

#include <Neural/CreateNeural.h>

#include <cmath>
#include <cstdint>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

// The tilt of the picture in degrees: the model gives it for its square input as p in 0..1 (0.5
// level, 0..1 spanning -13.2463..13.2463 degrees), which is carried over to the frame's proportions.
class Aligner : public NeuralBase
{
public:
    using NeuralBase::NeuralBase;

    NeuralResult* Process(SP<IDataVideo>& frame) override
    {
        const Conf::FrameInfo& info = *frame->GetFrameInfo();
        const double p = Detectors::FirstTensor(ProcessImpl(frame))[0];
        const double squareTilt = p * 26.4926 - 13.2463;
        const std::uint32_t height = info.height * 256u;
        const std::uint32_t width = info.width * 256u;
        const double ratio = static_cast<double>(height) / static_cast<double>(width);
        const double radians = std::atan(std::tan(squareTilt * M_PI / 180.0) * ratio);
        return new NeuralResult{radians * 180.0 / M_PI};
    }
};

// The class, as the enumerator of the same name hides it outside this namespace.
using AlignerDetector = Aligner;

}  // namespace

NeuralBase* CreateAligner(const SP<const IEffectFactory>& effectFactory)
{
    return Detectors::Create<AlignerDetector>(effectFactory, DownloadableResourse::DeepAligner, 256, 256, 1);
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
