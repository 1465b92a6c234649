/*
 * Saves, loads and compares a selection painter by combining the shared painter and selection
 * helpers. Nothing is compared or stored directly here, so a field of its own would need a step in
 * all three operations.
 */
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundSelect.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterSelSmoothRemoveBackgroundSelect,
                            "SettingsPainterSelSmoothRemoveBackgroundSelect")

SettingsPainterSelSmoothRemoveBackgroundSelect::SettingsPainterSelSmoothRemoveBackgroundSelect() = default;

SettingsPainterSelSmoothRemoveBackgroundSelect::~SettingsPainterSelSmoothRemoveBackgroundSelect() = default;

void SettingsPainterSelSmoothRemoveBackgroundSelect::Serialize(
    const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializeSelection(serializer);
}

void SettingsPainterSelSmoothRemoveBackgroundSelect::Deserialize(
    const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    DeserializeSelection(serializer);
}

bool SettingsPainterSelSmoothRemoveBackgroundSelect::IsEqualTo(const ISettingsPainter& other) const
{
    // The other object arrives as the general interface, so it passes through SameClass before its
    // parts are compared. Both parts must match for equality.
    const auto& painter = PainterParts::SameClass(*this, other);
    return EqualsPainter(painter) && EqualsSelection(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
