#pragma once

#include <PictureParams/Face.h>
#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {

// Settings of the face recognition: Parameter and the face rectangle in, Result out. Equality: Parameter,
// then the four rectangle coordinates, all exact.
class PICTUREPARAMS_EXPORT SettingsEffectFaceRecognition : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectFaceRecognition(const Face::Rectangle& rectangle, const std::string& parameter)
        : Parameter(parameter), Rectangle(rectangle)
    {
    }

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectFaceRecognition& other) const
    {
        return Parameter == other.Parameter && Rectangle == other.Rectangle;
    }
    bool operator!=(const SettingsEffectFaceRecognition& other) const { return !(*this == other); }

    std::string Parameter;
    Face::Rectangle Rectangle;  // top-left and bottom-right corners in frame pixels
    std::vector<float> Result;  // filled by the effect
};

}  // namespace Proc
}  // namespace Zelbor
