#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainterColorBrush.h>

#include <PictureParams/SettingsEffectMorphology.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace DovizIded {

// The magic wand: a click selects the connected area of similar colours around the point. Its own
// values: the connectivity of the fill (4 or 8 neighbours, 4 by default), the morphology that cleans the
// found area up (none, size 1, rectangle, 2 iterations by default), the fill flags (0) and the colour
// tolerance (10; the panels derive it from their sensitivity slider).
//
// The four wand values are settings of the click, not of the selection it made: serialization writes the
// selection part only, and a painter read back has the default wand values.
class EDITCORE_EXPORT SettingsPainterSelWand : public virtual SettingsPainterColorBrush
{
public:
    static const std::string CLASS_ID;

    static SP<SettingsPainterSelWand> Create();

    SettingsPainterSelWand();
    SettingsPainterSelWand(const SettingsPainterSelWand& other) = default;
    ~SettingsPainterSelWand() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;

    std::int32_t GetConnectivity() const { return m_connectivity; }
    void SetConnectivity(std::int32_t connectivity) { m_connectivity = connectivity; }
    const Proc::SettingsEffectMorphology& GetCleanupMorphology() const { return m_cleanupMorphology; }
    void SetCleanupMorphology(const Proc::SettingsEffectMorphology& morphology)
    {
        m_cleanupMorphology = morphology;
    }
    std::int32_t GetFillFlags() const { return m_fillFlags; }
    void SetFillFlags(std::int32_t flags) { m_fillFlags = flags; }
    std::int32_t GetTolerance() const { return m_tolerance; }
    void SetTolerance(std::int32_t tolerance) { m_tolerance = tolerance; }

protected:
    bool EqualsWand(const SettingsPainterSelWand& other) const;

private:
    std::int32_t m_connectivity = 4;
    Proc::SettingsEffectMorphology m_cleanupMorphology{Proc::SettingsEffectMorphology::OPERATION_NONE, 1,
                                                       Proc::SettingsEffectMorphology::KERNEL_RECT, 2};
    std::int32_t m_fillFlags = 0;
    std::int32_t m_tolerance = 10;
};

}  // namespace DovizIded
}  // namespace Zelbor
