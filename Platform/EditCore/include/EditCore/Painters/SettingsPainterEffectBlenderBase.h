#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Painters/SettingsPainterSelBrushNonIndexed.h>

namespace Zelbor {
namespace DovizIded {

// The part of the painters that blend an effects set into the image through the mask their strokes
// paint (the colour and effect brushes of the retouch items): the set, whose package names the item and
// the paint mode. A copy of the painter shares the set's effect objects.
class EDITCORE_EXPORT SettingsPainterEffectBlenderBase : public virtual SettingsPainterSelBrushNonIndexed
{
public:
    EffectsSettings& GetEffectsSettings() { return m_effectsSettings; }
    const EffectsSettings& GetEffectsSettings() const { return m_effectsSettings; }
    void SetEffectsSettings(const EffectsSettings& settings) { m_effectsSettings = settings; }

protected:
    SettingsPainterEffectBlenderBase() = default;
    SettingsPainterEffectBlenderBase(const SettingsPainterEffectBlenderBase& other) = default;
    ~SettingsPainterEffectBlenderBase() override;

    void SerializeBlender(const SP<RudidUtil::ISerializer>& serializer) const;
    void DeserializeBlender(const SP<const RudidUtil::ISerializer>& serializer);
    bool EqualsBlender(const SettingsPainterEffectBlenderBase& other) const;

private:
    EffectsSettings m_effectsSettings;
};

}  // namespace DovizIded
}  // namespace Zelbor
