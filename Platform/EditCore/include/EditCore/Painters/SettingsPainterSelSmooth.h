#pragma once

#include <EditCore/Blender/IBlender.h>
#include <EditCore/Blender/IBlenderSettingsSetter.h>
#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainter.h>

namespace Zelbor {
namespace DovizIded {

// The selection part of the painters whose strokes mark a smooth-edged selection that a blender mixes
// an effect through: the smoothing of the mask edge (a radius in pixels and a level, both 0 by default),
// the erase flag (strokes remove from the selection) and the blender set-up, which starts as the
// process-wide default of IBlenderSettingsProvider. These painters hand themselves out as their blender
// settings setter.
class EDITCORE_EXPORT SettingsPainterSelSmooth : public virtual SettingsPainter,
                                                 public virtual Blender::IBlenderSettingsSetter
{
public:
    const Blender::IBlenderSettingsSetter* GetBlenderSettingsSetter() const override;
    Blender::IBlenderSettingsSetter* GetBlenderSettingsSetter() override;
    const Blender::IBlender::Initializer& GetBlenderInitializer() const override;
    // Takes over every value of initializer; the stored set-up stays the same object.
    void SetBlenderInitializer(const Blender::IBlender::Initializer& initializer) override;

    int GetSmoothRadius() const { return m_smoothRadius; }
    void SetSmoothRadius(int radius) { m_smoothRadius = radius; }
    int GetSmoothLevel() const { return m_smoothLevel; }
    void SetSmoothLevel(int level) { m_smoothLevel = level; }
    bool IsErase() const { return m_erase; }
    void SetErase(bool erase) { m_erase = erase; }

protected:
    SettingsPainterSelSmooth();
    SettingsPainterSelSmooth(const SettingsPainterSelSmooth& other) = default;
    ~SettingsPainterSelSmooth() override;

    void SerializeSelection(const SP<RudidUtil::ISerializer>& serializer) const;
    void DeserializeSelection(const SP<const RudidUtil::ISerializer>& serializer);
    bool EqualsSelection(const SettingsPainterSelSmooth& other) const;

private:
    int m_smoothRadius = 0;
    int m_smoothLevel = 0;
    bool m_erase = false;
    Blender::IBlender::Initializer m_initializer;
};

}  // namespace DovizIded
}  // namespace Zelbor
