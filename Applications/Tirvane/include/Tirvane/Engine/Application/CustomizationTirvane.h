#pragma once

#include <Tirvane/TirvaneExport.h>

#include <AppFrame/Customization/CustomizationManager.h>

namespace Zelbor {
namespace Tirvane {

// The edition's customization as this program reads it: its title falls back to the product name with
// the organisation, and its application settings id is the product settings id.
class TIRVANE_EXPORT CustomizationTirvane : public App::CustomizationManager
{
public:
    explicit CustomizationTirvane(const ioPath& settingsFile);
    ~CustomizationTirvane() override;

    std::string GetApplicationTitle() const override;
    std::string GetApplicationSettingsId() const override;
};

}  // namespace Tirvane
}  // namespace Zelbor
