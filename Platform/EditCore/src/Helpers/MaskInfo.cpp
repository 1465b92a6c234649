/*
 * Saves and restores the horizontal and vertical range of a mask, and in the extended form its
 * blender too. MaskInfoEx runs the base method first and then handles the blender in a child node,
 * so the range keys lie at the same level in both forms.
 */
#include <EditCore/Helpers/MaskInfo.h>

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_X_FIRST = "xFirst";
const std::string KEY_X_LAST = "xLast";
const std::string KEY_Y_FIRST = "yFirst";
const std::string KEY_Y_LAST = "yLast";
const std::string KEY_MASK_BLENDER = "blender";

}  // namespace

void MaskInfo::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    serializer->WriteInt(KEY_X_FIRST, m_xRange.first);
    serializer->WriteInt(KEY_X_LAST, m_xRange.second);
    serializer->WriteInt(KEY_Y_FIRST, m_yRange.first);
    serializer->WriteInt(KEY_Y_LAST, m_yRange.second);
}

void MaskInfo::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    // Each current value is passed as the fallback, so deserializing updates an object in place
    // rather than resetting it first.
    m_xRange.first = serializer->ReadInt(KEY_X_FIRST, m_xRange.first);
    m_xRange.second = serializer->ReadInt(KEY_X_LAST, m_xRange.second);
    m_yRange.first = serializer->ReadInt(KEY_Y_FIRST, m_yRange.first);
    m_yRange.second = serializer->ReadInt(KEY_Y_LAST, m_yRange.second);
}

bool MaskInfo::MaskInfoEx::operator==(const MaskInfoEx& other) const
{
    // The mask and painter take part in equality, yet Serialize does not write them, so they are
    // not restored by Deserialize.
    return MaskInfo::operator==(other) && m_mask == other.m_mask && m_painter == other.m_painter &&
           m_initializer == other.m_initializer;
}

void MaskInfo::MaskInfoEx::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    MaskInfo::Serialize(serializer);
    m_initializer.Serialize(serializer->CreateChild(KEY_MASK_BLENDER));
}

void MaskInfo::MaskInfoEx::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    MaskInfo::Deserialize(serializer);
    // If the child is absent, the blender is left as it was.
    if (const SP<const RudidUtil::ISerializer> blender = serializer->GetChild(KEY_MASK_BLENDER))
        m_initializer.Deserialize(blender);
}

}  // namespace DovizIded
}  // namespace Zelbor
