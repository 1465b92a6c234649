#pragma once

#include <PictureParams/BaseSettingsNeural.h>
#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/CropInfo.h>

#include <string>

namespace Zelbor {
namespace Proc {

// The tiling of a fixed-size model run over a frame of any size, on the model path of the shared (virtual)
// BaseSettingsNeural; the most derived class sets the path. No effect is registered under its identifier.
// Equality: the model paths only.
class PICTUREPARAMS_EXPORT BaseSettingsEffectDeepNeuralProcessor : public virtual BaseSettingsNeural
{
public:
    static const std::string CLASS_ID;

    BaseSettingsEffectDeepNeuralProcessor() = default;
    explicit BaseSettingsEffectDeepNeuralProcessor(const std::string& path) : BaseSettingsNeural(path) {}
    BaseSettingsEffectDeepNeuralProcessor(const BaseSettingsEffectDeepNeuralProcessor&) = default;
    BaseSettingsEffectDeepNeuralProcessor(BaseSettingsEffectDeepNeuralProcessor&&) = default;
    // Assignment copies, also from a temporary: a moving assignment could move the shared virtual base
    // twice in a class that reaches it along two paths.
    BaseSettingsEffectDeepNeuralProcessor& operator=(const BaseSettingsEffectDeepNeuralProcessor&) = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const BaseSettingsEffectDeepNeuralProcessor& other) const
    {
        return BaseSettingsNeural::operator==(other);
    }
    bool operator!=(const BaseSettingsEffectDeepNeuralProcessor& other) const { return !(*this == other); }

    int overlapX = 0;  // overlap of neighbouring tiles after their margins are removed, in pixels
    int overlapY = 0;
    CropInfo crop;  // margins discarded at each tile edge and added around the whole frame
};

}  // namespace Proc
}  // namespace Zelbor
