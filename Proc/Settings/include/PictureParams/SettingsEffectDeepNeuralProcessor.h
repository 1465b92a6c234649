#pragma once

#include <PictureParams/BaseSettingsNeural.h>
#include <PictureParams/PictureParamsExport.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the neural processor, which runs the model file at modelPath on a whole frame. Equality: the
// model paths only.
class PICTUREPARAMS_EXPORT SettingsEffectDeepNeuralProcessor : public BaseSettingsNeural
{
public:
    static const std::string CLASS_ID;

    SettingsEffectDeepNeuralProcessor() = default;
    explicit SettingsEffectDeepNeuralProcessor(const std::string& path) : BaseSettingsNeural(path) {}
    SettingsEffectDeepNeuralProcessor(const std::string& path, int channelCount, int width, int height)
        : BaseSettingsNeural(path), channels(channelCount), maxWidth(width), maxHeight(height)
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectDeepNeuralProcessor& other) const
    {
        return BaseSettingsNeural::operator==(other);
    }
    bool operator!=(const SettingsEffectDeepNeuralProcessor& other) const { return !(*this == other); }

    int channels = 3;     // 3: 24-bit colour handed to the model, otherwise 8-bit grey
    int maxWidth = 3072;  // bound of the processed size
    int maxHeight = 3072;
};

}  // namespace Proc
}  // namespace Zelbor
