#pragma once

#include <TirvaneAdjust/TirvaneAdjustExport.h>

#include <TirvaneUtil/DownloadingUtil/DownloadableResourceButton.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

// The set-ups of the adjust panel's two buttons that need neural models: each recipe lists the models
// ({name, "dat.zip", "libraries"}), the tool tip, the download animation, the usable-after-failure flag
// and the text with its translation context. Every call returns a fresh set-up.
class TIRVANEADJUST_EXPORT AdjustDownloadRecipes
{
public:
    // The keys of the table.
    static constexpr int AUTO_ADJUST = 0;
    static constexpr int HDR_LIGHTING = 1;
    // The animation both buttons show while their models download.
    static const char* const MOVIE_PATH;

    // The set-up of the first entry with the key; std::out_of_range for a key the table lacks.
    static DownloadableResourceButton::Initializer Create(int key);
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
