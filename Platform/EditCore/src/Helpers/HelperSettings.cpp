/*
 * Saves and restores helper settings: the flags as a number, and the mask info and blender each in
 * a child node of their own. Both directions share the same keys.
 */
#include <EditCore/Helpers/HelperSettings.h>

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_FLAGS = "flags";
const std::string KEY_MASK = "mask";
const std::string KEY_BLENDER = "blender";

}  // namespace

void HelperSettings::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    // The unsigned flags travel as a signed number; casting back on reading restores all 64 bits,
    // the top one included.
    serializer->WriteInt64(KEY_FLAGS, static_cast<std::int64_t>(m_flags));
    m_maskInfo.Serialize(serializer->CreateChild(KEY_MASK));
    m_initializer.Serialize(serializer->CreateChild(KEY_BLENDER));
}

void HelperSettings::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    m_flags =
        static_cast<std::uint64_t>(serializer->ReadInt64(KEY_FLAGS, static_cast<std::int64_t>(m_flags)));
    // Without this child, the mask info keeps its present values.
    if (const SP<const RudidUtil::ISerializer> mask = serializer->GetChild(KEY_MASK))
        m_maskInfo.Deserialize(mask);
    if (const SP<const RudidUtil::ISerializer> blender = serializer->GetChild(KEY_BLENDER))
        m_initializer.Deserialize(blender);
}

}  // namespace DovizIded
}  // namespace Zelbor
