/*
 * Bundles the pass-through, effects and general frame settings into one object that is copied,
 * compared and stored as a whole. The constructors create all three parts and the methods here
 * dereference them without a check, so none may ever be null. Each part has its own child node.
 */
#include <EditCore/Packages/SettingsCore.h>

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_PASS_THROUGH = "passThrough";
const std::string KEY_EFFECTS = "effects";
const std::string KEY_GENERAL_FRAME = "generalFrame";

}  // namespace

SettingsCore::SettingsCore()
    : m_passThrough(new PassThroughSettings()),
      m_effects(new EffectsSettings()),
      m_generalFrame(new GeneralFrameSettings())
{
}

// Each part is a new object, but the copied EffectsSettings still shares its effect objects with
// other; EffectsSettings::Clone is what separates those.
SettingsCore::SettingsCore(const SettingsCore& other)
    : m_passThrough(new PassThroughSettings(*other.m_passThrough)),
      m_effects(new EffectsSettings(*other.m_effects)),
      m_generalFrame(new GeneralFrameSettings(*other.m_generalFrame))
{
}

// Assigns into the existing parts and keeps the pointers, so code holding one of them sees the new
// values.
SettingsCore& SettingsCore::operator=(const SettingsCore& other)
{
    *m_passThrough = *other.m_passThrough;
    *m_effects = *other.m_effects;
    *m_generalFrame = *other.m_generalFrame;
    return *this;
}

SettingsCore::~SettingsCore() = default;

void SettingsCore::SetEffectsSettings(const EffectsSettings& effects)
{
    *m_effects = effects;
}

bool SettingsCore::operator==(const SettingsCore& other) const
{
    return *m_passThrough == *other.m_passThrough && *m_effects == *other.m_effects &&
           *m_generalFrame == *other.m_generalFrame;
}

void SettingsCore::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    m_passThrough->Serialize(serializer->CreateChild(KEY_PASS_THROUGH));
    m_effects->Serialize(serializer->CreateChild(KEY_EFFECTS));
    // The child is created even when the frame has no background to put in it.
    m_generalFrame->Serialize(serializer->CreateChild(KEY_GENERAL_FRAME));
}

void SettingsCore::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    // A part whose child is absent keeps its present values, so reading into a used object can mix
    // old and new.
    if (const SP<const RudidUtil::ISerializer> passThrough = serializer->GetChild(KEY_PASS_THROUGH))
        m_passThrough->Deserialize(passThrough);
    if (const SP<const RudidUtil::ISerializer> effects = serializer->GetChild(KEY_EFFECTS))
        m_effects->Deserialize(effects);
    if (const SP<const RudidUtil::ISerializer> generalFrame = serializer->GetChild(KEY_GENERAL_FRAME))
        m_generalFrame->Deserialize(generalFrame);
}

}  // namespace DovizIded
}  // namespace Zelbor
