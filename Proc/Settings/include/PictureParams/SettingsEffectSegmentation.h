#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the segmentation. Equality: the five ints and the two flags exact, then Parameter.
class PICTUREPARAMS_EXPORT SettingsEffectSegmentation : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectSegmentation() = default;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectSegmentation& other) const;
    bool operator!=(const SettingsEffectSegmentation& other) const { return !(*this == other); }

    int Mode = 2;  // 0 neural, 1 and 3 the OPENCV_IMPL implementation, 2 graph cut
    int Value1 = 255;
    int Value2 = 0;
    int Value3 = 255;
    int MorphologySize = 0;  // not 0: the result is cleaned by a morphology pass of this size
    bool Flag1 = false;
    bool Flag2 = true;
    std::string Parameter;
};

}  // namespace Proc
}  // namespace Zelbor
