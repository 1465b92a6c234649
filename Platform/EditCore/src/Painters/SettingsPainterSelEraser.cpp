/*
 * Saves, loads and compares a selection eraser through the common painter part alone. No erase
 * flag is stored here; the eraser is told from the selection brush by its class.
 */
#include <EditCore/Painters/SettingsPainterSelEraser.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterSelEraser, "SettingsPainterSelEraser")

SettingsPainterSelEraser::SettingsPainterSelEraser() = default;

SettingsPainterSelEraser::~SettingsPainterSelEraser() = default;

void SettingsPainterSelEraser::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
}

void SettingsPainterSelEraser::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
}

bool SettingsPainterSelEraser::IsEqualTo(const ISettingsPainter& other) const
{
    // EqualsPainter needs the concrete type, not the interface.
    const auto& painter = PainterParts::SameClass(*this, other);
    return EqualsPainter(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
