#pragma once

#include <EditCore/Blender/IBlenderSettingsProvider.h>
#include <EditCore/EditCoreExport.h>

namespace Zelbor {
namespace DovizIded {
namespace Blender {

// Read and write access to the blender set-up of an object.
class EDITCORE_EXPORT IBlenderSettingsSetter : public virtual IBlenderSettingsProvider
{
public:
    ~IBlenderSettingsSetter() override;

    virtual void SetBlenderInitializer(const IBlender::Initializer& initializer) = 0;
};

}  // namespace Blender
}  // namespace DovizIded
}  // namespace Zelbor
