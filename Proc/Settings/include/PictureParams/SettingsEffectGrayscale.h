#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the grayscale conversion, an effect of the processing runtime. The field Method hides the
// enumeration's name inside the class: name the type as `enum SettingsEffectGrayscale::Method` or
// SettingsEffectGrayscale::MethodType. Equality: exact.
class PICTUREPARAMS_EXPORT SettingsEffectGrayscale : public Settings
{
public:
    static const std::string CLASS_ID;

    enum Method : int
    {
        METHOD_AVERAGE = 0,    // mean of the three channels
        METHOD_LUMA = 1,       // weighted luma (the edge-removal effect passes 1)
        METHOD_LIGHTNESS = 2,  // mean of the largest and the smallest channel
    };
    using MethodType = enum Method;

    explicit SettingsEffectGrayscale(MethodType method) : Method(method) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectGrayscale& other) const { return Method == other.Method; }
    bool operator!=(const SettingsEffectGrayscale& other) const { return !(*this == other); }

    MethodType Method;
};

}  // namespace Proc
}  // namespace Zelbor
