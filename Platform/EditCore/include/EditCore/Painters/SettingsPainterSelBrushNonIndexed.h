#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainter.h>

namespace Zelbor {
namespace DovizIded {

// The part of the painters whose strokes paint a soft mask of their own rather than index values into
// the selection mask: how strongly a stroke marks the mask, in percent (100, a full mark, by default).
class EDITCORE_EXPORT SettingsPainterSelBrushNonIndexed : public virtual SettingsPainter
{
public:
    static constexpr int DEFAULT_INTENSITY = 100;

    int GetIntensity() const { return m_intensity; }
    void SetIntensity(int intensity) { m_intensity = intensity; }

protected:
    SettingsPainterSelBrushNonIndexed() = default;
    SettingsPainterSelBrushNonIndexed(const SettingsPainterSelBrushNonIndexed& other) = default;
    ~SettingsPainterSelBrushNonIndexed() override;

    void SerializeNonIndexed(const SP<RudidUtil::ISerializer>& serializer) const;
    void DeserializeNonIndexed(const SP<const RudidUtil::ISerializer>& serializer);
    bool EqualsNonIndexed(const SettingsPainterSelBrushNonIndexed& other) const;

private:
    int m_intensity = DEFAULT_INTENSITY;
};

}  // namespace DovizIded
}  // namespace Zelbor
