#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainterSelBrushNonIndexed.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace DovizIded {

// The clone stamp of the object removal: brush strokes copy the image from the point at the source
// offset (destination minus source, in image pixels; (0, 0) by default) onto the painted area.
class EDITCORE_EXPORT SettingsPainterClone : public virtual SettingsPainterSelBrushNonIndexed
{
public:
    static const std::string CLASS_ID;

    // A new default painter holding one reference: no offset, intensity 100.
    static SP<SettingsPainterClone> Create();

    SettingsPainterClone();
    SettingsPainterClone(const SettingsPainterClone& other) = default;
    ~SettingsPainterClone() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;

    std::int32_t GetSourceOffsetX() const { return m_sourceOffsetX; }
    std::int32_t GetSourceOffsetY() const { return m_sourceOffsetY; }
    void SetSourceOffset(std::int32_t dx, std::int32_t dy)
    {
        m_sourceOffsetX = dx;
        m_sourceOffsetY = dy;
    }

private:
    std::int32_t m_sourceOffsetX = 0;
    std::int32_t m_sourceOffsetY = 0;
};

}  // namespace DovizIded
}  // namespace Zelbor
