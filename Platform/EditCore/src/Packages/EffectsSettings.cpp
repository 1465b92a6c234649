/*
 * Groups a list of effects with the package they belong to, statistics and an enabled flag.
 * Copying and assigning share the effect objects between both sides, while Clone gives the copy
 * effects of its own; choose between them by whether later changes to an effect may show in both.
 * Serialize and Deserialize put the package and the statistics in child nodes and the effects and
 * the flag in the node itself.
 */
#include <EditCore/Packages/EffectsSettings.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Serialization/SerializerHelper.h>

#include <algorithm>

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_PACKAGE = "package";
const std::string KEY_STATISTICS = "statistics";
const std::string KEY_ENABLED = "enabled";

}  // namespace

EffectsSettings::EffectsSettings() = default;

// Stores the given object itself. A null effect gives a list with one null entry, which Clone and
// operator== both handle.
EffectsSettings::EffectsSettings(const IEffectSettings::ConstPtr& effect)
{
    SetEffectsConst({effect});
}

// Copies the pointers in m_effects, not the effects: a change made to an effect through one object
// shows in the other.
EffectsSettings::EffectsSettings(const EffectsSettings& other)
    : IRefCountable(),
      m_refCount(),
      m_package(other.m_package),
      m_effects(other.m_effects),
      m_statistics(other.m_statistics),
      m_enabled(other.m_enabled)
{
}

EffectsSettings& EffectsSettings::operator=(const EffectsSettings& other)
{
    m_package = other.m_package;
    m_effects = other.m_effects;
    m_statistics = other.m_statistics;
    m_enabled = other.m_enabled;
    return *this;
}

EffectsSettings::~EffectsSettings() = default;

SP<EffectsSettings> EffectsSettings::Clone() const
{
    SP<EffectsSettings> copy(new EffectsSettings(*this));
    // The copy constructor has only shared the effects, so each pointer is replaced by a clone;
    // null entries stay null and keep their place.
    for (IEffectSettings::Ptr& effect : copy->m_effects) {
        if (effect)
            effect = effect->Clone();
    }
    return copy;
}

IEffectSettings::ConstList EffectsSettings::EffectsConst() const
{
    return IEffectSettings::ToConstList(m_effects);
}

void EffectsSettings::SetEffectsConst(const IEffectSettings::ConstList& effects)
{
    m_effects.clear();
    // The list holds pointers to non-const effects, so constness is cast away and the caller's
    // objects are shared, not copied.
    for (const IEffectSettings::ConstPtr& effect : effects)
        m_effects.emplace_back(const_cast<IEffectSettings*>(effect.get()));
}

bool EffectsSettings::IsReset() const
{
    return m_package.GetName() == DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RESET;
}

bool EffectsSettings::IsResetAll() const
{
    // A reset with a positive index is not a reset of everything: index 0 or -1 gives true, index
    // 3 gives false although IsReset is true.
    return IsReset() && m_package.GetResetIndex() <= 0;
}

bool EffectsSettings::operator==(const EffectsSettings& other) const
{
    return m_package == other.m_package && m_statistics == other.m_statistics &&
           m_enabled == other.m_enabled &&
           std::equal(m_effects.begin(), m_effects.end(), other.m_effects.begin(), other.m_effects.end(),
                      [](const IEffectSettings::Ptr& a, const IEffectSettings::Ptr& b) {
                          // Effects match as the same object, as two nulls, or by value. The
                          // four-iterator std::equal also compares lengths, so one effect against
                          // two is unequal and nothing is read past the shorter list.
                          return a == b || (a && b && *a == *b);
                      });
}

void EffectsSettings::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    m_package.Serialize(serializer->CreateChild(KEY_PACKAGE));
    CoreUtil::SerializerHelper::WriteEffects(serializer, IEffectSettings::EFFECTS, EffectsConst());
    m_statistics.Serialize(serializer->CreateChild(KEY_STATISTICS));
    serializer->WriteBool(KEY_ENABLED, m_enabled);
}

void EffectsSettings::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    // Without a package child the package keeps its present value; the statistics below are
    // treated the same way.
    if (const SP<const RudidUtil::ISerializer> package = serializer->GetChild(KEY_PACKAGE))
        m_package.Deserialize(package);
    CoreUtil::SerializerHelper::ReadEffects(serializer, IEffectSettings::EFFECTS, m_effects);
    if (const SP<const RudidUtil::ISerializer> statistics = serializer->GetChild(KEY_STATISTICS))
        m_statistics.Deserialize(statistics);
    m_enabled = serializer->ReadBool(KEY_ENABLED, m_enabled);
}

}  // namespace DovizIded
}  // namespace Zelbor
