#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainter.h>

namespace Zelbor {
namespace DovizIded {

// The part of the object-selection painters of the background removal: the contour smoothing (0 to 10,
// 0 by default) that the drawer applies to the outline of the selected object. Their selection is not
// blended, so they have no blender settings.
class EDITCORE_EXPORT SettingsPainterSelCommonRemoveBackground : public virtual SettingsPainter
{
public:
    int GetSmoothingLevel() const { return m_smoothingLevel; }
    void SetSmoothingLevel(int level) { m_smoothingLevel = level; }

protected:
    SettingsPainterSelCommonRemoveBackground() = default;
    SettingsPainterSelCommonRemoveBackground(const SettingsPainterSelCommonRemoveBackground& other) = default;
    ~SettingsPainterSelCommonRemoveBackground() override;

    void SerializeSmoothing(const SP<RudidUtil::ISerializer>& serializer) const;
    void DeserializeSmoothing(const SP<const RudidUtil::ISerializer>& serializer);
    bool EqualsSmoothing(const SettingsPainterSelCommonRemoveBackground& other) const;

private:
    int m_smoothingLevel = 0;
};

}  // namespace DovizIded
}  // namespace Zelbor
