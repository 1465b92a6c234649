/*
 * Implements a selection painter whose equality has three stages: the painter part, the selection
 * part and then the wand's own fields, each reached only if the one before matched.
 */
#include <EditCore/Painters/SettingsPainterSelWand.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterSelWand, "SettingsPainterSelWand")

SettingsPainterSelWand::SettingsPainterSelWand() = default;

SettingsPainterSelWand::~SettingsPainterSelWand() = default;

void SettingsPainterSelWand::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializeSelection(serializer);
}

void SettingsPainterSelWand::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    DeserializeSelection(serializer);
}

bool SettingsPainterSelWand::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& wand = PainterParts::SameClass(*this, other);
    return EqualsPainter(wand) && EqualsSelection(wand) && EqualsWand(wand);
}

bool SettingsPainterSelWand::EqualsWand(const SettingsPainterSelWand& other) const
{
    // The comparison is exact, so any difference in m_tolerance makes two wands unequal. A wand
    // field left out here would let painters that differ only in it count as equal.
    return m_connectivity == other.m_connectivity && m_cleanupMorphology == other.m_cleanupMorphology &&
           m_fillFlags == other.m_fillFlags && m_tolerance == other.m_tolerance;
}

}  // namespace DovizIded
}  // namespace Zelbor
