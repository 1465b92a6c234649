/*
 * Customization built on a given settings file: an empty base title falls back to the product name
 * with organization, and application and product share one settings id.
 */
#include <Tirvane/Engine/Application/CustomizationTirvane.h>

namespace Zelbor {
namespace Tirvane {

CustomizationTirvane::CustomizationTirvane(const ioPath& settingsFile)
    : App::CustomizationManager(settingsFile)
{
}

CustomizationTirvane::~CustomizationTirvane() = default;

std::string CustomizationTirvane::GetApplicationTitle() const
{
    const std::string title = GetApplicationBaseTitle();
    return title.empty() ? GetProductNameWithOrganization() : title;
}

std::string CustomizationTirvane::GetApplicationSettingsId() const
{
    return GetProductSettingsId();
}

}  // namespace Tirvane
}  // namespace Zelbor
