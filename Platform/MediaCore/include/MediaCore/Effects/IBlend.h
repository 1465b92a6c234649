#pragma once

#include <MediaCore/Effects/ITwoInputEffectVideo.h>

namespace Zelbor {
namespace Proc {

class SettingsEffectImageBlender;

// The image blender: lays the second input over the frame.
class MEDIACORE_EXPORT IBlend : public virtual ITwoInputEffectVideo
{
public:
    virtual void SetBlendSettings(const SettingsEffectImageBlender& settings) = 0;
    virtual const SettingsEffectImageBlender& GetBlendSettings() const = 0;

    ~IBlend() override;
};

}  // namespace Proc
}  // namespace Zelbor
