/*
 * Implements the Settings interface for the recognition trainer settings and defines their copy
 * operations and destructor, on which Clone depends.
 */
#include <PictureParams/SettingsEffectFaceRecognitionTrainer.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectFaceRecognitionTrainer::CLASS_ID = "EFFECT_FACE_RECOGNITION_TRAINER";

const std::string& SettingsEffectFaceRecognitionTrainer::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectFaceRecognitionTrainer::Clone() const
{
    return new SettingsEffectFaceRecognitionTrainer(*this);
}

bool SettingsEffectFaceRecognitionTrainer::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsEffectFaceRecognitionTrainer&>(other);
}

// Defaulted outside the class, the copy operations and destructor are generated in this file and
// follow the member list, so a new member needs no change here if it can be copied.
SettingsEffectFaceRecognitionTrainer::SettingsEffectFaceRecognitionTrainer(
    const SettingsEffectFaceRecognitionTrainer&) = default;
SettingsEffectFaceRecognitionTrainer& SettingsEffectFaceRecognitionTrainer::operator=(
    const SettingsEffectFaceRecognitionTrainer&) = default;
SettingsEffectFaceRecognitionTrainer::~SettingsEffectFaceRecognitionTrainer() = default;

}  // namespace Proc
}  // namespace Zelbor
