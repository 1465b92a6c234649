/*
 * Stores, restores and compares a painter that adds a source offset to the common painter state
 * and the non-indexed state. The two offsets are integers under their own keys, next to the
 * inherited values in the same node.
 */
#include <EditCore/Painters/SettingsPainterClone.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_SOURCE_OFFSET_X = "sourceOffsetX";
const std::string KEY_SOURCE_OFFSET_Y = "sourceOffsetY";

}  // namespace

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterClone, "SettingsPainterClone")

SettingsPainterClone::SettingsPainterClone()
{
    // Create comes through here; Clone uses the copy constructor, so a copy isn't reset to the
    // default intensity.
    SetIntensity(DEFAULT_INTENSITY);
}

SettingsPainterClone::~SettingsPainterClone() = default;

void SettingsPainterClone::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializeNonIndexed(serializer);
    serializer->WriteInt(KEY_SOURCE_OFFSET_X, m_sourceOffsetX);
    serializer->WriteInt(KEY_SOURCE_OFFSET_Y, m_sourceOffsetY);
}

void SettingsPainterClone::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    DeserializeNonIndexed(serializer);
    m_sourceOffsetX = serializer->ReadInt(KEY_SOURCE_OFFSET_X, m_sourceOffsetX);
    m_sourceOffsetY = serializer->ReadInt(KEY_SOURCE_OFFSET_Y, m_sourceOffsetY);
}

bool SettingsPainterClone::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    // Both offsets count, so painters alike except for an offset of 0 against 1 differ.
    return EqualsPainter(painter) && EqualsNonIndexed(painter) &&
           m_sourceOffsetX == painter.m_sourceOffsetX && m_sourceOffsetY == painter.m_sourceOffsetY;
}

}  // namespace DovizIded
}  // namespace Zelbor
