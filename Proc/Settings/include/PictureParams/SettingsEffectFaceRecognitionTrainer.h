#pragma once

#include <PictureParams/Face.h>
#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {

// Settings of the face recognition trainer: a label and one face in, Result out. Equality: Parameter, then
// Face.
class PICTUREPARAMS_EXPORT SettingsEffectFaceRecognitionTrainer : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectFaceRecognitionTrainer(const Proc::Face& face, const std::string& parameter)
        : Parameter(parameter), Face(face)
    {
    }
    SettingsEffectFaceRecognitionTrainer(const SettingsEffectFaceRecognitionTrainer&);
    SettingsEffectFaceRecognitionTrainer& operator=(const SettingsEffectFaceRecognitionTrainer&);
    ~SettingsEffectFaceRecognitionTrainer() override;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectFaceRecognitionTrainer& other) const
    {
        return Parameter == other.Parameter && Face == other.Face;
    }
    bool operator!=(const SettingsEffectFaceRecognitionTrainer& other) const { return !(*this == other); }

    std::string Parameter;
    std::vector<float> Result;  // filled by the effect
    Proc::Face Face;
};

}  // namespace Proc
}  // namespace Zelbor
