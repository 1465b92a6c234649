#pragma once

#include <PictureParams/Face.h>
#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the face mask: the landmarks of one face and the parts to mark. Equality: Face, Parts and
// Option; Text is not compared.
class PICTUREPARAMS_EXPORT SettingsEffectFaceMask : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectFaceMask() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectFaceMask& other) const
    {
        return Face == other.Face && Parts == other.Parts && Option == other.Option;
    }
    bool operator!=(const SettingsEffectFaceMask& other) const { return !(*this == other); }

    Proc::Face Face;   // empty record, eye points (-1, -1)
    int Parts = 0;     // bit set: 1 eyes, 2 lips, 4 inside of the mouth
    int Option = 0;    // non-zero: blur the finished mask
    std::string Text;  // face detection parameter
};

}  // namespace Proc
}  // namespace Zelbor
