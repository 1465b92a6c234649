/*
 * Wraps an optional background and treats a null pointer as "no background" throughout. Copies own
 * a separate BackgroundSettings, so editing one frame's background never alters that of its copy.
 */
#include <EditCore/Packages/GeneralFrameSettings.h>

namespace Zelbor {
namespace DovizIded {

namespace {

const std::string KEY_BACKGROUND = "background";

SP<BackgroundSettings> CopyOf(const SP<BackgroundSettings>& background)
{
    return background ? SP<BackgroundSettings>(new BackgroundSettings(*background)) : nullptr;
}

}  // namespace

GeneralFrameSettings::GeneralFrameSettings() = default;

GeneralFrameSettings::GeneralFrameSettings(const GeneralFrameSettings& other)
    : IRefCountable(), m_refCount(), m_background(CopyOf(other.m_background))
{
}

GeneralFrameSettings& GeneralFrameSettings::operator=(const GeneralFrameSettings& other)
{
    // The copy is made before the old background is let go, so assigning an object to itself
    // works.
    m_background = CopyOf(other.m_background);
    return *this;
}

GeneralFrameSettings::~GeneralFrameSettings() = default;

bool GeneralFrameSettings::operator==(const GeneralFrameSettings& other) const
{
    // Two missing backgrounds are equal, one missing is unequal; past this test both pointers can
    // be dereferenced.
    if (!m_background || !other.m_background)
        return !m_background && !other.m_background;
    return *m_background == *other.m_background;
}

void GeneralFrameSettings::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    if (m_background)
        m_background->Serialize(serializer->CreateChild(KEY_BACKGROUND));
}

void GeneralFrameSettings::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    const SP<const RudidUtil::ISerializer> background = serializer->GetChild(KEY_BACKGROUND);
    if (!background) {
        // Serialize writes no child for a missing background, so an absent child clears the
        // present one.
        m_background.reset();
        return;
    }
    // Reading starts from a new object, so no values of the former background carry over.
    m_background.reset(new BackgroundSettings());
    m_background->Deserialize(background);
}

}  // namespace DovizIded
}  // namespace Zelbor
