#pragma once

#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

#include <EditCore/Statistics/ParamListString.h>

#include <string>

namespace Zelbor {
namespace Tirvane {
class IWorkspaceController;
namespace TirvaneBackgroundRemove {

class BackgroundChoice;

// The parameters of the background-removal panel's statistics events and the hint names of its tips.
class RemovalStatistics
{
public:
    // What the user chose on the pages, as the events report it.
    struct Choices
    {
        int contourSmoothing = 1;
        int edgeBlur = 0;
        int edgeShift = 0;
        int adaptation = 0;
    };

    // The step number (page + 1) of an event about the page shown.
    static DovizIded::ParamListString ForStep(int page);
    // The parameters of a step the user finished: step 1 tells whether the contour smoothing left 1; step 3
    // describes the background (transparent, a colour as RRGGBB or AARRGGBB, a library image by name or
    // a user's image) and the edge sliders; step 2 has none.
    static DovizIded::ParamListString ForApply(EraseBackgroundToolsWidget::StepMode step,
                                               const Choices& choices, const BackgroundChoice& background);
    // The hint name a tip's button reports; empty for a tip without one.
    static std::string HintName(const std::string& tip);
    // Sends an event through the document's once-only statistics road (nothing without a document).
    static void TrackOnce(const IWorkspaceController* document, const std::string& name,
                          const DovizIded::ParamListString& parameters);
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
