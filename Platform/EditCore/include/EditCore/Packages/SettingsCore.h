#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Packages/BackgroundSettings.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/GeneralFrameSettings.h>
#include <EditCore/Packages/PassThroughSettings.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace DovizIded {

// The settings of one step of the document: what passes through from the image (its resolution), the
// effects set that made the step, and the frame-wide settings (the background). A value: a copy has its
// own records, which share the effect objects of the source (as EffectsSettings copies do).
class EDITCORE_EXPORT SettingsCore
{
public:
    // No resolution, an empty effects set, no background.
    SettingsCore();
    SettingsCore(const SettingsCore& other);
    SettingsCore& operator=(const SettingsCore& other);
    ~SettingsCore();

    PassThroughSettings& GetPassThroughSettings() { return *m_passThrough; }
    const PassThroughSettings& GetPassThroughSettings() const { return *m_passThrough; }
    EffectsSettings& GetEffectsSettings() { return *m_effects; }
    const EffectsSettings& GetEffectsSettings() const { return *m_effects; }
    void SetEffectsSettings(const EffectsSettings& effects);
    GeneralFrameSettings& GetGeneralFrameSettings() { return *m_generalFrame; }
    const GeneralFrameSettings& GetGeneralFrameSettings() const { return *m_generalFrame; }

    // The background of the frame settings; null for none.
    const SP<BackgroundSettings>& GetBackgroundSettings() const { return m_generalFrame->GetBackground(); }
    void SetBackgroundSettings(const SP<BackgroundSettings>& background)
    {
        m_generalFrame->SetBackground(background);
    }

    bool operator==(const SettingsCore& other) const;
    bool operator!=(const SettingsCore& other) const { return !(*this == other); }

    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

private:
    SP<PassThroughSettings> m_passThrough;
    SP<EffectsSettings> m_effects;
    SP<GeneralFrameSettings> m_generalFrame;
};

}  // namespace DovizIded
}  // namespace Zelbor
