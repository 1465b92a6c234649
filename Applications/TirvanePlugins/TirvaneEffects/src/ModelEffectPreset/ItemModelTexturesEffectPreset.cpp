/*
 * Handles filters whose texture pictures have to be downloaded. The state lives in the texture
 * effect itself: an empty folder means not available yet, and SetDownloadedResource fills it in.
 */
#include <TirvaneEffects/ModelEffectPreset/ItemModelTexturesEffectPreset.h>

#include <PictureParams/SettingsEffectTexture.h>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

ItemModelTexturesEffectPreset::~ItemModelTexturesEffectPreset() = default;

// Returns a pointer into the filter's own effect, so writing through it changes the filter; null
// means there is no texture effect. The const_cast is needed because GetEffectList is not const.
Proc::SettingsEffectTexture* ItemModelTexturesEffectPreset::FindTexture() const
{
    const DovizIded::IEffectSettings::Ptr effect =
        DovizIded::IEffectSettings::Find(const_cast<ItemModelTexturesEffectPreset*>(this)->GetEffectList(),
                                         Proc::SettingsEffectTexture::CLASS_ID);
    if (!effect)
        return nullptr;
    return &dynamic_cast<Proc::SettingsEffectTexture&>(effect->GetEffectSettingsRef());
}

bool ItemModelTexturesEffectPreset::IsAvailable() const
{
    const Proc::SettingsEffectTexture* texture = FindTexture();
    return texture && !texture->TEXTURE.Folder.empty();
}

bool ItemModelTexturesEffectPreset::IsDownloadable() const
{
    return true;
}

void ItemModelTexturesEffectPreset::SetDownloadedResource(const std::string& folder)
{
    Proc::SettingsEffectTexture* texture = FindTexture();
    if (!texture) {
        LOG(WARNING) << "The texture filter " << GetId() << " has no texture effect; " << folder
                     << " ignored";
        return;
    }
    // From here on IsAvailable returns true, provided the folder is not empty.
    texture->TEXTURE.Folder = folder;
}

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
