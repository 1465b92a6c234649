/*
 * Holds the smoothing radius, smoothing level, erase flag and blender initializer that the
 * one-input effect painters save, load and compare as their selection part. The object is also its
 * own blender settings setter, so changes made through that interface land in the same initializer
 * that gets stored.
 */
#include <EditCore/Painters/SettingsPainterSelSmooth.h>

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_SMOOTH_RADIUS = "smoothRadius";
const std::string KEY_SMOOTH_LEVEL = "smoothLevel";
const std::string KEY_ERASE = "erase";
const std::string KEY_BLENDER = "blender";

}  // namespace

// The qualified call is needed: the plain name would pick this class's own getter, which returns
// m_initializer before it has been constructed.
SettingsPainterSelSmooth::SettingsPainterSelSmooth()
    : m_initializer(Blender::IBlenderSettingsProvider::GetBlenderInitializer())
{
}

SettingsPainterSelSmooth::~SettingsPainterSelSmooth() = default;

const Blender::IBlenderSettingsSetter* SettingsPainterSelSmooth::GetBlenderSettingsSetter() const
{
    return this;
}

// The pointer is to this painter, so the caller must not delete it or use it after the painter is
// gone.
Blender::IBlenderSettingsSetter* SettingsPainterSelSmooth::GetBlenderSettingsSetter()
{
    return this;
}

// Returns a reference to the member, so later changes to the initializer show through it.
const Blender::IBlender::Initializer& SettingsPainterSelSmooth::GetBlenderInitializer() const
{
    return m_initializer;
}

void SettingsPainterSelSmooth::SetBlenderInitializer(const Blender::IBlender::Initializer& initializer)
{
    m_initializer = initializer;
}

void SettingsPainterSelSmooth::SerializeSelection(const SP<RudidUtil::ISerializer>& serializer) const
{
    serializer->WriteInt(KEY_SMOOTH_RADIUS, m_smoothRadius);
    serializer->WriteInt(KEY_SMOOTH_LEVEL, m_smoothLevel);
    serializer->WriteBool(KEY_ERASE, m_erase);
    // A child node keeps the blender's keys apart from the painter's own.
    m_initializer.Serialize(serializer->CreateChild(KEY_BLENDER));
}

void SettingsPainterSelSmooth::DeserializeSelection(const SP<const RudidUtil::ISerializer>& serializer)
{
    m_smoothRadius = serializer->ReadInt(KEY_SMOOTH_RADIUS, m_smoothRadius);
    m_smoothLevel = serializer->ReadInt(KEY_SMOOTH_LEVEL, m_smoothLevel);
    m_erase = serializer->ReadBool(KEY_ERASE, m_erase);
    // Without a blender child the current initializer stays as it is.
    if (const SP<const RudidUtil::ISerializer> blender = serializer->GetChild(KEY_BLENDER))
        m_initializer.Deserialize(blender);
}

bool SettingsPainterSelSmooth::EqualsSelection(const SettingsPainterSelSmooth& other) const
{
    return m_smoothRadius == other.m_smoothRadius && m_smoothLevel == other.m_smoothLevel &&
           m_erase == other.m_erase && m_initializer == other.m_initializer;
}

}  // namespace DovizIded
}  // namespace Zelbor
