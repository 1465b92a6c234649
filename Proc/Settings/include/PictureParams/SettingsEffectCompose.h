#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the two-input compose effect of the processing runtime. The field Operator hides the
// enumeration's name inside the class: name the type as `enum SettingsEffectCompose::Operator` or
// SettingsEffectCompose::OperatorType. Equality: exact.
class PICTUREPARAMS_EXPORT SettingsEffectCompose : public Settings
{
public:
    static const std::string CLASS_ID;

    enum Operator : int
    {
        OPERATOR_OVER = 0,
        OPERATOR_IN = 1,
        OPERATOR_OUT = 2,
        OPERATOR_ATOP = 3,
        OPERATOR_XOR = 4,
        OPERATOR_PLUS = 5,
        OPERATOR_MULTIPLY = 6,
        OPERATOR_SCREEN = 7,
        OPERATOR_COLOR_DODGE = 8,  // the sketch settings' operator
        OPERATOR_COLOR_BURN = 9,
    };
    using OperatorType = enum Operator;

    explicit SettingsEffectCompose(OperatorType op) : Operator(op) {}

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectCompose& other) const { return Operator == other.Operator; }
    bool operator!=(const SettingsEffectCompose& other) const { return !(*this == other); }

    OperatorType Operator;
};

}  // namespace Proc
}  // namespace Zelbor
