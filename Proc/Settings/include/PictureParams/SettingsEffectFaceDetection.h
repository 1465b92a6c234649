#pragma once

#include <PictureParams/Face.h>
#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <cstddef>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {

// Settings of the face detection: Parameter (the models folder) in, the faces found out. Equality: Parameter
// only.
class PICTUREPARAMS_EXPORT SettingsEffectFaceDetection : public Settings
{
public:
    static const std::string CLASS_ID;

    explicit SettingsEffectFaceDetection(const std::string& parameter) : Parameter(parameter) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectFaceDetection& other) const { return Parameter == other.Parameter; }
    bool operator!=(const SettingsEffectFaceDetection& other) const { return !(*this == other); }

    // The face at index; std::out_of_range when there are not that many faces.
    Proc::Face& GetFace(std::size_t index);
    const Proc::Face& GetFace(std::size_t index) const;

    std::string Parameter;
    std::vector<Proc::Face> Faces;  // filled by the effect
};

}  // namespace Proc
}  // namespace Zelbor
