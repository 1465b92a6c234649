#pragma once

#include <PictureParams/PictureParamsExport.h>

#include <MediaCore/Settings/Point.h>
#include <MediaCore/Settings/Settings.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {

// Settings of the contour finder: a mask in, the contours and their hierarchy out. The field Approx hides
// the enumeration's name inside the class: name the type as `enum SettingsEffectFindContours::Approx` or
// SettingsEffectFindContours::ApproxType. Equality: Mask byte by byte, Approx, Flag; the results are not
// compared.
class PICTUREPARAMS_EXPORT SettingsEffectFindContours : public Settings
{
public:
    static const std::string CLASS_ID;

    // How contour points are approximated.
    enum Approx : int
    {
        APPROX_NONE = 1,       // every contour point
        APPROX_SIMPLE = 2,     // straight runs reduced to their ends
        APPROX_TC89_L1 = 3,    // Teh-Chin chain approximation
        APPROX_TC89_KCOS = 4,  // Teh-Chin chain approximation
    };
    using ApproxType = enum Approx;

    SettingsEffectFindContours(const std::vector<std::uint8_t>& mask, ApproxType approx)
        : Mask(mask), Approx(approx)
    {
    }
    SettingsEffectFindContours(const SettingsEffectFindContours&);
    SettingsEffectFindContours& operator=(const SettingsEffectFindContours&);
    ~SettingsEffectFindContours() override;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectFindContours& other) const
    {
        return Mask == other.Mask && Approx == other.Approx && Flag == other.Flag;
    }
    bool operator!=(const SettingsEffectFindContours& other) const { return !(*this == other); }

    std::vector<std::uint8_t> Mask;
    ApproxType Approx;
    int Flag = 0;
    std::vector<std::vector<Geometry::Point<int>>> Contours;  // filled by the effect
    // Per contour: next and previous on the same level, first child, parent; -1 for none.
    std::vector<std::array<int, 4>> Hierarchy;  // filled by the effect
};

}  // namespace Proc
}  // namespace Zelbor
