#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInput.h>

#include <EditCore/Effects/SettingsEffectCut.h>
#include <EditCore/Shapes/IMaskContours.h>

namespace Zelbor {
namespace DovizIded {

// The cut of areas out of the image: they become transparent.
class EDITCORE_EXPORT CutSettings : public EffectSettingsOneInput<SettingsEffectCut, CutSettings>
{
public:
    CutSettings();
    explicit CutSettings(const SettingsEffectCut& settings);
    // The cut of the area of a selection, as its outlines are now.
    static SP<CutSettings> Create(const SP<const IMaskContours>& contours);
    static SP<CutSettings> Create(const std::vector<SettingsEffectCut::Contour>& contours);
    ~CutSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
