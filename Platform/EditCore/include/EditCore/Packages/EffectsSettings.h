#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Packages/EffectsSettingsPackage.h>
#include <EditCore/Statistics/StatisticSettings.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace DovizIded {

// A set of effects handed to the document as one edit: the package header, the effects in the order they
// run, the statistics event the edit reports, and the enabled flag (a disabled set is rendered but does
// not close its package).
//
// A copy shares the effect objects of the source; Clone copies them too.
class EDITCORE_EXPORT EffectsSettings : public virtual IRefCountable
{
public:
    EffectsSettings();
    // A set holding effect as its only effect (shared, not copied).
    explicit EffectsSettings(const IEffectSettings::ConstPtr& effect);
    EffectsSettings(const EffectsSettings& other);
    EffectsSettings& operator=(const EffectsSettings& other);
    ~EffectsSettings() override;
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    // A set with copies of the effects.
    SP<EffectsSettings> Clone() const;

    EffectsSettingsPackage& GetPackage() { return m_package; }
    const EffectsSettingsPackage& GetPackage() const { return m_package; }
    void SetPackage(const EffectsSettingsPackage& package) { m_package = package; }

    IEffectSettings::List& GetEffects() { return m_effects; }
    const IEffectSettings::List& GetEffects() const { return m_effects; }
    void SetEffects(const IEffectSettings::List& effects) { m_effects = effects; }
    // The effects as read-only pointers, and the effects set from such a list: the set takes the objects
    // themselves, so a change made through the set is seen through the given list.
    IEffectSettings::ConstList EffectsConst() const;
    void SetEffectsConst(const IEffectSettings::ConstList& effects);

    StatisticSettings& GetStatisticSettings() { return m_statistics; }
    const StatisticSettings& GetStatisticSettings() const { return m_statistics; }
    void SetStatisticSettings(const StatisticSettings& statistics) { m_statistics = statistics; }

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    // A reset step: the package is the reset package (DrawerConstants), whose reset index is the step it
    // returned to. A reset to the image as opened (index 0 or below) resets everything.
    bool IsReset() const;
    bool IsResetAll() const;

    // The packages equal, the effects equal one by one with their own equality, the statistics and the
    // flags equal.
    bool operator==(const EffectsSettings& other) const;
    bool operator!=(const EffectsSettings& other) const { return !(*this == other); }

    // The package, the effects (under IEffectSettings::EFFECTS), the statistics and the flag.
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

private:
    RefCountImpl m_refCount;
    EffectsSettingsPackage m_package;
    IEffectSettings::List m_effects;
    StatisticSettings m_statistics;
    bool m_enabled = true;
};

}  // namespace DovizIded
}  // namespace Zelbor
