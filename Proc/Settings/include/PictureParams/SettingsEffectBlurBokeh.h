#pragma once

#include <PictureParams/PictureParamsExport.h>
#include <PictureParams/SettingsEffectVideoGenerator.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the bokeh blur: the shape picture and seven real values (in the bokeh effect: size, shape
// gain, image gain, strength, mask level, shape threshold, image threshold). Equality: Shape by the picture-
// settings equality, then Value1, Value6, Value2, Value7, Value3, Value4, Value5 near.
class PICTUREPARAMS_EXPORT SettingsEffectBlurBokeh : public Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectBlurBokeh();

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectBlurBokeh& other) const;
    bool operator!=(const SettingsEffectBlurBokeh& other) const { return !(*this == other); }

    // The shape picture has no name, or Value1 (size) or Value4 (strength) lies within 1e-5 of 0.
    bool IsEmpty() const;

    SettingsEffectVideoGenerator Shape;  // Prefix 2, both strings empty
    double Value1 = 0.05;
    double Value2 = 5.0;
    double Value3 = 5.0;
    double Value4 = 0.0;
    double Value5 = 0.5;
    double Value6 = 0.75;
    double Value7 = 0.75;
};

}  // namespace Proc
}  // namespace Zelbor
