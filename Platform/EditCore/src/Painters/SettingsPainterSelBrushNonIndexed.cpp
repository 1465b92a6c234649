/*
 * Supplies an intensity field, with its saving, loading and comparing, as a part for brush
 * painters to build on. It defines no painter class id of its own.
 */
#include <EditCore/Painters/SettingsPainterSelBrushNonIndexed.h>

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_INTENSITY = "intensity";

}  // namespace

SettingsPainterSelBrushNonIndexed::~SettingsPainterSelBrushNonIndexed() = default;

void SettingsPainterSelBrushNonIndexed::SerializeNonIndexed(
    const SP<RudidUtil::ISerializer>& serializer) const
{
    serializer->WriteInt(KEY_INTENSITY, m_intensity);
}

void SettingsPainterSelBrushNonIndexed::DeserializeNonIndexed(
    const SP<const RudidUtil::ISerializer>& serializer)
{
    // The present intensity is the default, so data without the key leaves it alone.
    m_intensity = serializer->ReadInt(KEY_INTENSITY, m_intensity);
}

bool SettingsPainterSelBrushNonIndexed::EqualsNonIndexed(const SettingsPainterSelBrushNonIndexed& other) const
{
    return m_intensity == other.m_intensity;
}

}  // namespace DovizIded
}  // namespace Zelbor
