/*
 * Keeps the state that effect settings share, an implementation name and the helper settings, and
 * gives cautious default answers to the questions a concrete effect may override: one input, not
 * empty, not additive. Serialize leaves out what is at its default and Deserialize keeps what it
 * finds no key for, so a round trip is exact when the target is freshly made.
 */
#include <EditCore/Effects/EffectSettings.h>

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_IMPL_NAME = "implName";
const std::string KEY_HELPER = "helperSettings";

}  // namespace

EffectSettings::EffectSettings() = default;

// The copy's reference count starts afresh, because the holders of other do not hold the copy.
EffectSettings::EffectSettings(const EffectSettings& other)
    : IRefCountable(),
      ISerializableBase(),
      IEffectSettings(),
      m_refCount(),
      m_implName(other.m_implName),
      m_helperSettings(other.m_helperSettings)
{
}

EffectSettings::~EffectSettings() = default;

const std::string& EffectSettings::GetImplName() const
{
    return m_implName;
}

void EffectSettings::SetImplName(const std::string& implName)
{
    m_implName = implName;
}

HelperSettings& EffectSettings::HelperSetting()
{
    return m_helperSettings;
}

const HelperSettings& EffectSettings::HelperSetting() const
{
    return m_helperSettings;
}

int EffectSettings::GetInputType() const
{
    return OneInput;
}

bool EffectSettings::IsEmpty() const
{
    return false;
}

bool EffectSettings::IsAdditive() const
{
    return false;
}

void EffectSettings::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    if (!m_implName.empty())
        serializer->WriteString(KEY_IMPL_NAME, m_implName);
    if (m_helperSettings != HelperSettings())
        m_helperSettings.Serialize(serializer->CreateChild(KEY_HELPER));
}

void EffectSettings::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    m_implName = serializer->ReadString(KEY_IMPL_NAME, m_implName);
    // A missing child means the helper settings were at their default when saved.
    if (const SP<const RudidUtil::ISerializer> helper = serializer->GetChild(KEY_HELPER))
        m_helperSettings.Deserialize(helper);
}

}  // namespace DovizIded
}  // namespace Zelbor
