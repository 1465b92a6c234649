/*
 * Joins the common painter state with the selection state and adds no stored field of its own.
 * Storing, restoring and comparing each handle the painter part first, then the selection part.
 */
#include <EditCore/Painters/SettingsPainterColorBrush.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterColorBrush, "SettingsPainterColorBrush")

SettingsPainterColorBrush::SettingsPainterColorBrush() = default;

SettingsPainterColorBrush::~SettingsPainterColorBrush() = default;

void SettingsPainterColorBrush::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializeSelection(serializer);
}

void SettingsPainterColorBrush::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    DeserializeSelection(serializer);
}

bool SettingsPainterColorBrush::IsEqualTo(const ISettingsPainter& other) const
{
    // The cast gives a reference of this class, which both comparisons below can take.
    const auto& painter = PainterParts::SameClass(*this, other);
    return EqualsPainter(painter) && EqualsSelection(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
