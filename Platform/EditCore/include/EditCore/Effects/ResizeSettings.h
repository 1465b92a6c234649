#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <MediaCore/Settings/SettingsResizer.h>

namespace Zelbor {
namespace DovizIded {

// A resize, with the output resolution and the unit the user chose the size in.
class EDITCORE_EXPORT ResizeSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsResizer, ResizeSettings>
{
public:
    // The units of a size.
    enum SizeUOM : int
    {
        Pixels = 0,
        Percents = 1,
        Centimeters = 2,
        Inches = 3,
    };

    // The resolution no output resolution is given with.
    static constexpr double NO_RESOLUTION = -1.0;

    ResizeSettings();
    explicit ResizeSettings(const Proc::SettingsResizer& settings);
    ~ResizeSettings() override;

    // Dots per inch of the result; NO_RESOLUTION keeps the image's own.
    double GetResolution() const { return m_resolution; }
    void SetResolution(double resolution) { m_resolution = resolution; }
    SizeUOM GetUOM() const { return m_uom; }
    void SetUOM(SizeUOM uom) { m_uom = uom; }

    // The resizer values equal, the resolutions within 1e-5 and the units equal.
    using EffectSettingsOneInputReflection::operator==;
    bool operator==(const ResizeSettings& other) const override;

    // The resizer values as for every effect, then the resolution and the unit.
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;

private:
    double m_resolution = NO_RESOLUTION;
    SizeUOM m_uom = Pixels;
};

}  // namespace DovizIded
}  // namespace Zelbor
