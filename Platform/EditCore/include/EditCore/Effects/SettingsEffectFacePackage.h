#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/IEffectSettings.h>

#include <PictureParams/Face.h>

#include <MediaCore/Settings/Settings.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// The settings of an effect applied face by face: one entry per detected face with the effect for that
// face, and the face the user works on.
class EDITCORE_EXPORT SettingsEffectFacePackage : public Proc::Settings
{
public:
    struct Entry
    {
        Proc::Face Face;
        IEffectSettings::ConstPtr Effect;
    };

    static const std::string CLASS_ID;

    const std::string& GetClassId() const override;
    Proc::Settings* Clone() const override;
    bool IsEqualTo(const Proc::Settings& other) const override;

    // The faces equal, the effects equal by their own equality (or both null), the active face equal.
    bool operator==(const SettingsEffectFacePackage& other) const;
    bool operator!=(const SettingsEffectFacePackage& other) const { return !(*this == other); }

    std::vector<Entry> Entries;
    // An index of Entries; -1 for none.
    int ActiveIndex = -1;
};

}  // namespace DovizIded
}  // namespace Zelbor
