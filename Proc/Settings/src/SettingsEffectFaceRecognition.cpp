/*
 * Lets face recognition settings be named, copied and compared where only the Settings base is
 * known.
 */
#include <PictureParams/SettingsEffectFaceRecognition.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectFaceRecognition::CLASS_ID = "EFFECT_FACE_RECOGNITION";

const std::string& SettingsEffectFaceRecognition::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectFaceRecognition::Clone() const
{
    return new SettingsEffectFaceRecognition(*this);
}

bool SettingsEffectFaceRecognition::IsEqualTo(const Settings& other) const
{
    // A type mismatch surfaces as std::bad_cast, so false means different values.
    return *this == dynamic_cast<const SettingsEffectFaceRecognition&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
