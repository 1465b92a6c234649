#pragma once

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Settings/Color.h>

namespace Zelbor {
namespace DovizIded {

// How a preview of the document is fitted into the requested size.
struct EDITCORE_EXPORT PreviewPolicy
{
    enum CropPolicy : int
    {
        // The whole image is shown.
        CropNone = 0,
        // The image is cut to the requested proportions around its centre and fills the preview.
        CropToFill = 1,
    };
    enum FitPolicy : int
    {
        // The image keeps its proportions; what it leaves uncovered is padded with the pad colour.
        FitInside = 0,
        // The image is stretched to the requested size.
        FitStretch = 1,
    };

    PreviewPolicy() = default;
    PreviewPolicy(int crop, int fit, const Proc::Color& pad, bool exact)
        : cropPolicy(crop), fitPolicy(fit), padColor(pad), exactEffects(exact)
    {
    }

    int cropPolicy = CropToFill;
    int fitPolicy = FitInside;
    Proc::Color padColor{0, 0, 0, 255};
    // Run the effects on the full image and scale the result (exact colours, slower); otherwise the image
    // is scaled first.
    bool exactEffects = false;

    bool operator==(const PreviewPolicy& other) const
    {
        return cropPolicy == other.cropPolicy && fitPolicy == other.fitPolicy && padColor == other.padColor &&
               exactEffects == other.exactEffects;
    }
    bool operator!=(const PreviewPolicy& other) const { return !(*this == other); }
};

}  // namespace DovizIded
}  // namespace Zelbor
