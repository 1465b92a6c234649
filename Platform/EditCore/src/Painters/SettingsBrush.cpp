/*
 * Clamps brush values instead of rejecting them: softness to 0 to 100, opacity to 0 to 255, so 300
 * becomes 255.
 */
#include <EditCore/Painters/SettingsBrush.h>

#include <algorithm>

namespace Zelbor {
namespace DovizIded {

SettingsBrush::~SettingsBrush() = default;

void SettingsBrush::SetSoftness(int softness)
{
    m_softness = std::clamp(softness, 0, 100);
}

void SettingsBrush::SetOpacity(int opacity)
{
    m_opacity = std::clamp(opacity, 0, 255);
}

}  // namespace DovizIded
}  // namespace Zelbor
