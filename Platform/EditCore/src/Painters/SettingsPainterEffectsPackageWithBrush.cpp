/*
 * Supplies the effect settings and tag part that brush-like effect painters mix into their own
 * state. It registers no painter class itself; concrete painters call these three helpers from
 * their Serialize, Deserialize and IsEqualTo.
 */
#include <EditCore/Painters/SettingsPainterEffectsPackageWithBrush.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_EFFECT_SETTINGS = "effectSettings";
const std::string KEY_TAG = "tag";

}  // namespace

SettingsPainterEffectsPackageWithBrush::~SettingsPainterEffectsPackageWithBrush() = default;

void SettingsPainterEffectsPackageWithBrush::SerializeWithBrush(
    const SP<RudidUtil::ISerializer>& serializer) const
{
    // The keys land directly in the painter's own node, beside those of its other parts, so they
    // must stay unique there.
    PainterParts::WriteEffect(serializer, KEY_EFFECT_SETTINGS, m_effectSettings);
    serializer->WriteString(KEY_TAG, m_tag);
}

void SettingsPainterEffectsPackageWithBrush::DeserializeWithBrush(
    const SP<const RudidUtil::ISerializer>& serializer)
{
    PainterParts::ReadEffect(serializer, KEY_EFFECT_SETTINGS, m_effectSettings);
    // The current tag is passed in as the default for a missing key.
    m_tag = serializer->ReadString(KEY_TAG, m_tag);
}

bool SettingsPainterEffectsPackageWithBrush::EqualsWithBrush(
    const SettingsPainterEffectsPackageWithBrush& other) const
{
    return PainterParts::SameEffect(m_effectSettings, other.m_effectSettings) && m_tag == other.m_tag &&
           m_sharedObject == other.m_sharedObject;
}

}  // namespace DovizIded
}  // namespace Zelbor
