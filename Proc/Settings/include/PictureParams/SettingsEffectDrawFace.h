#pragma once

#include <PictureParams/Face.h>
#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Settings.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {

// Settings of the face drawing: the landmark contours of every face in seven colours, one per group of
// landmarks; without faces the effect detects them with Parameter. Equality: the faces one by one,
// Parameter, Thickness and the seven colours, all exact.
class PICTUREPARAMS_EXPORT SettingsEffectDrawFace : public Settings
{
public:
    static const std::string CLASS_ID;

    // Parameter empty.
    explicit SettingsEffectDrawFace(const std::vector<Proc::Face>& faces) : Faces(faces) {}
    // No faces: the effect detects them.
    explicit SettingsEffectDrawFace(const std::string& parameter) : Parameter(parameter) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    // IsEqualTo is deliberately the base default: it throws std::logic_error
    // "Not implemented comparison for settings CLASS_ID=" + CLASS_ID; operator== works.

    bool operator==(const SettingsEffectDrawFace& other) const;
    bool operator!=(const SettingsEffectDrawFace& other) const { return !(*this == other); }

    std::vector<Proc::Face> Faces;
    std::string Parameter;  // face detection parameter
    int Thickness = 1;      // line width
    Proc::Color Color1{0, 0, 255, 255};
    Proc::Color Color2{0, 255, 0, 255};
    Proc::Color Color3{0, 255, 255, 255};
    Proc::Color Color4{255, 0, 0, 255};
    Proc::Color Color5{255, 0, 255, 255};
    Proc::Color Color6{255, 255, 0, 255};
    Proc::Color Color7{255, 255, 255, 255};
};

}  // namespace Proc
}  // namespace Zelbor
