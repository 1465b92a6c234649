/*
 * Holds a colour, a width and height with a validity flag, and an image path as one value that can
 * be copied, compared, written and read back. The copy constructor, assignment, comparison,
 * Serialize and Deserialize each name the same five fields, so a new field has to be added to all
 * of them. The keys go directly into the node the caller passes; GeneralFrameSettings hands in a
 * child node of its own.
 */
#include <EditCore/Packages/BackgroundSettings.h>

#include <EditCore/Serialization/SerializerHelper.h>

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_COLOR = "color";
const std::string KEY_SIZE_VALID = "sizeValid";
const std::string KEY_WIDTH = "width";
const std::string KEY_HEIGHT = "height";
const std::string KEY_IMAGE_PATH = "imagePath";

}  // namespace

BackgroundSettings::BackgroundSettings() = default;

// The reference count starts afresh: whoever holds other does not hold the copy.
BackgroundSettings::BackgroundSettings(const BackgroundSettings& other)
    : IRefCountable(),
      m_refCount(),
      m_color(other.m_color),
      m_sizeValid(other.m_sizeValid),
      m_width(other.m_width),
      m_height(other.m_height),
      m_imagePath(other.m_imagePath)
{
}

// Leaves m_refCount alone, because the holders of this object stay the same when its contents
// change.
BackgroundSettings& BackgroundSettings::operator=(const BackgroundSettings& other)
{
    m_color = other.m_color;
    m_sizeValid = other.m_sizeValid;
    m_width = other.m_width;
    m_height = other.m_height;
    m_imagePath = other.m_imagePath;
    return *this;
}

BackgroundSettings::~BackgroundSettings() = default;

bool BackgroundSettings::operator==(const BackgroundSettings& other) const
{
    return m_color == other.m_color && m_sizeValid == other.m_sizeValid && m_width == other.m_width &&
           m_height == other.m_height && m_imagePath == other.m_imagePath;
}

void BackgroundSettings::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    CoreUtil::SerializerHelper::WriteColor(serializer, KEY_COLOR, m_color);
    serializer->WriteBool(KEY_SIZE_VALID, m_sizeValid);
    serializer->WriteInt(KEY_WIDTH, m_width);
    serializer->WriteInt(KEY_HEIGHT, m_height);
    serializer->WriteString(KEY_IMAGE_PATH, m_imagePath);
}

// Uses the same keys as Serialize. Each current value goes into its read call, so the object's
// state before the call is an input too.
void BackgroundSettings::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    CoreUtil::SerializerHelper::ReadColor(serializer, KEY_COLOR, m_color);
    m_sizeValid = serializer->ReadBool(KEY_SIZE_VALID, m_sizeValid);
    m_width = serializer->ReadInt(KEY_WIDTH, m_width);
    m_height = serializer->ReadInt(KEY_HEIGHT, m_height);
    m_imagePath = serializer->ReadString(KEY_IMAGE_PATH, m_imagePath);
}

}  // namespace DovizIded
}  // namespace Zelbor
