#pragma once

#include <PictureParams/PictureParamsExport.h>
#include <PictureParams/SettingsEffectDeepNeuralProcessor.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the neural enhancer: modelPath is the folder of the model files. The processor fields are
// carried and cloned; the effect hands its processors values of its own. Equality: the model paths only.
class PICTUREPARAMS_EXPORT SettingsEffectDeepEnhancer : public SettingsEffectDeepNeuralProcessor
{
public:
    static const std::string CLASS_ID;

    SettingsEffectDeepEnhancer() = default;
    explicit SettingsEffectDeepEnhancer(const std::string& path) : SettingsEffectDeepNeuralProcessor(path) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectDeepEnhancer& other) const
    {
        return BaseSettingsNeural::operator==(other);
    }
    bool operator!=(const SettingsEffectDeepEnhancer& other) const { return !(*this == other); }
};

}  // namespace Proc
}  // namespace Zelbor
