/*
 * Keeps the smoothing level shared by the background removal painters and offers helpers to save,
 * load and compare it. Concrete painters call them next to the helpers of the common painter part.
 */
#include <EditCore/Painters/SettingsPainterSelCommonRemoveBackground.h>

namespace Zelbor {
namespace DovizIded {

namespace {

// Changing this key affects the stored data of each painter that uses this part.
const std::string KEY_SMOOTHING_LEVEL = "smoothingLevel";

}  // namespace

SettingsPainterSelCommonRemoveBackground::~SettingsPainterSelCommonRemoveBackground() = default;

void SettingsPainterSelCommonRemoveBackground::SerializeSmoothing(
    const SP<RudidUtil::ISerializer>& serializer) const
{
    serializer->WriteInt(KEY_SMOOTHING_LEVEL, m_smoothingLevel);
}

void SettingsPainterSelCommonRemoveBackground::DeserializeSmoothing(
    const SP<const RudidUtil::ISerializer>& serializer)
{
    m_smoothingLevel = serializer->ReadInt(KEY_SMOOTHING_LEVEL, m_smoothingLevel);
}

bool SettingsPainterSelCommonRemoveBackground::EqualsSmoothing(
    const SettingsPainterSelCommonRemoveBackground& other) const
{
    return m_smoothingLevel == other.m_smoothingLevel;
}

}  // namespace DovizIded
}  // namespace Zelbor
