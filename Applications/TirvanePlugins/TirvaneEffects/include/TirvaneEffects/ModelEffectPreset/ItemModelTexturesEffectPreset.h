#pragma once

#include <TirvaneEffects/ModelEffectPreset/ItemModelEffectPreset.h>
#include <TirvaneEffects/TirvaneEffectsExport.h>

namespace Zelbor {
namespace Proc {
class SettingsEffectTexture;
}

namespace Tirvane {
namespace TirvaneEffects {

// A texture filter: its picture is fetched on demand, and it runs once the picture's folder is known.
class TIRVANEEFFECTS_EXPORT ItemModelTexturesEffectPreset : public ItemModelEffectPreset
{
public:
    using ItemModelEffectPreset::ItemModelEffectPreset;
    ~ItemModelTexturesEffectPreset() override;

    // False without a texture effect or while its folder is unknown.
    bool IsAvailable() const override;
    bool IsDownloadable() const override;
    // Sets the folder of the main effects' texture; without a texture effect, logged and ignored.
    void SetDownloadedResource(const std::string& folder) override;

private:
    Proc::SettingsEffectTexture* FindTexture() const;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
