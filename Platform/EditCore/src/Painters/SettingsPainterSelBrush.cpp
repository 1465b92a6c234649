/*
 * Saves, loads and compares a selection brush whose handled state is just the common painter part;
 * the class id is what tells it from the eraser, lasso and polygon selection painters.
 */
#include <EditCore/Painters/SettingsPainterSelBrush.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterSelBrush, "SettingsPainterSelBrush")

SettingsPainterSelBrush::SettingsPainterSelBrush() = default;

SettingsPainterSelBrush::~SettingsPainterSelBrush() = default;

void SettingsPainterSelBrush::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
}

void SettingsPainterSelBrush::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
}

bool SettingsPainterSelBrush::IsEqualTo(const ISettingsPainter& other) const
{
    // The cast is still needed, as EqualsPainter does not take the plain interface here.
    const auto& painter = PainterParts::SameClass(*this, other);
    return EqualsPainter(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
