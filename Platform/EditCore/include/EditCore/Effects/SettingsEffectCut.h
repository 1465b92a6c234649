#pragma once

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Settings/Point.h>
#include <MediaCore/Settings/Settings.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// The settings of cutting areas out of the image: the areas inside the outlines become transparent.
class EDITCORE_EXPORT SettingsEffectCut : public Proc::Settings
{
public:
    using Contour = std::vector<Proc::Geometry::Point<int>>;

    static const std::string CLASS_ID;

    SettingsEffectCut() = default;
    explicit SettingsEffectCut(const std::vector<Contour>& contours) : Contours(contours) {}

    const std::string& GetClassId() const override;
    Proc::Settings* Clone() const override;
    bool IsEqualTo(const Proc::Settings& other) const override;

    bool operator==(const SettingsEffectCut& other) const { return Contours == other.Contours; }
    bool operator!=(const SettingsEffectCut& other) const { return !(*this == other); }

    // Without outlines nothing is cut.
    bool IsEmpty() const { return Contours.empty(); }

    // Closed outlines in image pixels.
    std::vector<Contour> Contours;
};

}  // namespace DovizIded
}  // namespace Zelbor
