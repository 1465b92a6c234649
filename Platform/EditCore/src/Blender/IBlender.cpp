/*
 * Compares blender initializers and moves them to and from a serializer node. Both directions use
 * the same key constants, which is what lets a written field be found again. A new field has to be
 * added in three places: the comparison, Serialize and Deserialize.
 */
#include <EditCore/Blender/IBlender.h>

#include <EditCore/Serialization/SerializerHelper.h>

namespace Zelbor {
namespace DovizIded {
namespace Blender {

namespace {

// These strings are part of the stored form: after changing one, values written under the old key
// are no longer looked up.
const std::string KEY_MASK_TYPE = "maskType";
const std::string KEY_COLOR = "color";
const std::string KEY_FLAG = "flag";
const std::string KEY_OPACITY = "opacity";
const std::string KEY_RANGE_MIN = "rangeMin";
const std::string KEY_RANGE_MAX = "rangeMax";
const std::string KEY_TARGET_WIDTH = "targetWidth";
const std::string KEY_TARGET_HEIGHT = "targetHeight";

}  // namespace

IBlender::~IBlender() = default;

bool IBlender::Initializer::operator==(const Initializer& other) const
{
    return m_maskType == other.m_maskType && m_color == other.m_color && m_flag == other.m_flag &&
           m_opacity == other.m_opacity && m_rangeMin == other.m_rangeMin && m_rangeMax == other.m_rangeMax &&
           m_targetWidth == other.m_targetWidth && m_targetHeight == other.m_targetHeight;
}

void IBlender::Initializer::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    serializer->WriteInt(KEY_MASK_TYPE, m_maskType);
    CoreUtil::SerializerHelper::WriteColor(serializer, KEY_COLOR, m_color);
    serializer->WriteBool(KEY_FLAG, m_flag);
    serializer->WriteInt(KEY_OPACITY, m_opacity);
    serializer->WriteInt(KEY_RANGE_MIN, m_rangeMin);
    serializer->WriteInt(KEY_RANGE_MAX, m_rangeMax);
    serializer->WriteInt(KEY_TARGET_WIDTH, m_targetWidth);
    serializer->WriteInt(KEY_TARGET_HEIGHT, m_targetHeight);
}

void IBlender::Initializer::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    // Each Read call is also handed the field's present value, so the state of the object before
    // the call is an input too.
    m_maskType = serializer->ReadInt(KEY_MASK_TYPE, m_maskType);
    CoreUtil::SerializerHelper::ReadColor(serializer, KEY_COLOR, m_color);
    m_flag = serializer->ReadBool(KEY_FLAG, m_flag);
    // The node holds this and the two range bounds as ints, but the fields take 0 to 255: the cast
    // keeps the low eight bits, so a stored 300 is read as 44.
    m_opacity = static_cast<std::uint8_t>(serializer->ReadInt(KEY_OPACITY, m_opacity));
    m_rangeMin = static_cast<std::uint8_t>(serializer->ReadInt(KEY_RANGE_MIN, m_rangeMin));
    m_rangeMax = static_cast<std::uint8_t>(serializer->ReadInt(KEY_RANGE_MAX, m_rangeMax));
    m_targetWidth = serializer->ReadInt(KEY_TARGET_WIDTH, m_targetWidth);
    m_targetHeight = serializer->ReadInt(KEY_TARGET_HEIGHT, m_targetHeight);
}

}  // namespace Blender
}  // namespace DovizIded
}  // namespace Zelbor
