#include "DetectorSupport.h"

#include <Neural/CreateNeural.h>

#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

// Every value as a byte: x 255 in single precision, truncated, clamped to 0..255.
class Colorizer : public NeuralBase
{
public:
    using NeuralBase::NeuralBase;

    NeuralResult* Process(SP<IDataVideo>& frame) override
    {
        const std::vector<std::vector<float>> outputs = ProcessImpl(frame);
        const std::vector<float>& values = Detectors::FirstTensor(outputs);
        std::vector<unsigned char> bytes;
        bytes.reserve(values.size());
        for (const float value : values) {
            const float scaled = value * 255.0f;
            bytes.push_back(!(scaled > 0.0f)   ? 0
                            : scaled >= 255.0f ? 255
                                               : static_cast<unsigned char>(scaled));
        }
        return new NeuralResult{std::move(bytes)};
    }
};

// The class, as the enumerator of the same name hides it outside this namespace.
using ColorizerDetector = Colorizer;

}  // namespace

NeuralBase* CreateColorizer(const SP<const IEffectFactory>& effectFactory)
{
    return Detectors::Create<ColorizerDetector>(effectFactory, DownloadableResourse::DeepChromatron, 256, 256,
                                                1);
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
