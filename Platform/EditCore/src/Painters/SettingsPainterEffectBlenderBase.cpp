/*
 * Gives effect-blending painters one shared way to store, restore and compare their non-indexed
 * state and effects settings. It leaves the common painter state out, so a derived class handles
 * that itself with SerializePainter and its counterparts.
 */
#include <EditCore/Painters/SettingsPainterEffectBlenderBase.h>

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_EFFECTS_SETTINGS = "effectsSettings";

}  // namespace

SettingsPainterEffectBlenderBase::~SettingsPainterEffectBlenderBase() = default;

void SettingsPainterEffectBlenderBase::SerializeBlender(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializeNonIndexed(serializer);
    m_effectsSettings.Serialize(serializer->CreateChild(KEY_EFFECTS_SETTINGS));
}

void SettingsPainterEffectBlenderBase::DeserializeBlender(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializeNonIndexed(serializer);
    // When the node is absent, the effects settings keep their present contents.
    if (const SP<const RudidUtil::ISerializer> settings = serializer->GetChild(KEY_EFFECTS_SETTINGS))
        m_effectsSettings.Deserialize(settings);
}

bool SettingsPainterEffectBlenderBase::EqualsBlender(const SettingsPainterEffectBlenderBase& other) const
{
    return EqualsNonIndexed(other) && m_effectsSettings == other.m_effectsSettings;
}

}  // namespace DovizIded
}  // namespace Zelbor
