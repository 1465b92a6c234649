#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Painters/SettingsPainterEffectsPackage.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/SP.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The package part of painters whose strokes limit a package's effects to the painted selection: the
// effect settings of the package (the panels store an EffectsPackageWithBrushSettings there), a tag and
// an object the drawer keeps with the run. All three are empty on construction; copies share both
// objects.
class EDITCORE_EXPORT SettingsPainterEffectsPackageWithBrush : public virtual SettingsPainterEffectsPackage
{
public:
    const IEffectSettings::Ptr& GetEffectSettings() const { return m_effectSettings; }
    void SetEffectSettings(const IEffectSettings::Ptr& settings) { m_effectSettings = settings; }
    const std::string& GetTag() const { return m_tag; }
    void SetTag(const std::string& tag) { m_tag = tag; }
    // Belongs to the running document: compared by identity and not written.
    const SP<IRefCountable>& GetSharedObject() const { return m_sharedObject; }
    void SetSharedObject(const SP<IRefCountable>& object) { m_sharedObject = object; }

protected:
    SettingsPainterEffectsPackageWithBrush() = default;
    SettingsPainterEffectsPackageWithBrush(const SettingsPainterEffectsPackageWithBrush& other) = default;
    ~SettingsPainterEffectsPackageWithBrush() override;

    void SerializeWithBrush(const SP<RudidUtil::ISerializer>& serializer) const;
    void DeserializeWithBrush(const SP<const RudidUtil::ISerializer>& serializer);
    bool EqualsWithBrush(const SettingsPainterEffectsPackageWithBrush& other) const;

private:
    IEffectSettings::Ptr m_effectSettings;
    std::string m_tag;
    SP<IRefCountable> m_sharedObject;
};

}  // namespace DovizIded
}  // namespace Zelbor
