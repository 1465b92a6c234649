/*
 * Stores, restores and compares painter settings that consist of two parts, the general painter
 * fields and the selection fields. Each operation hands one part after the other to its own
 * helper, so this class handles no field by itself.
 */
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundErase.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterSelSmoothRemoveBackgroundErase,
                            "SettingsPainterSelSmoothRemoveBackgroundErase")

SettingsPainterSelSmoothRemoveBackgroundErase::SettingsPainterSelSmoothRemoveBackgroundErase() = default;

SettingsPainterSelSmoothRemoveBackgroundErase::~SettingsPainterSelSmoothRemoveBackgroundErase() = default;

void SettingsPainterSelSmoothRemoveBackgroundErase::Serialize(
    const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializeSelection(serializer);
}

void SettingsPainterSelSmoothRemoveBackgroundErase::Deserialize(
    const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    DeserializeSelection(serializer);
}

bool SettingsPainterSelSmoothRemoveBackgroundErase::IsEqualTo(const ISettingsPainter& other) const
{
    // SameClass has to come first, since both comparisons work on its result. A difference in the
    // painter part ends the test before the selection is looked at.
    const auto& painter = PainterParts::SameClass(*this, other);
    return EqualsPainter(painter) && EqualsSelection(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
