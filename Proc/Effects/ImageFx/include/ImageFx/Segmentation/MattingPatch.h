#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/Settings/CropInfo.h>
#include <MediaCore/Settings/Point.h>

#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Matting {

// The trimap bytes of the known and uncertain regions.
constexpr std::uint8_t TRIMAP_BACKGROUND = 0;
constexpr std::uint8_t TRIMAP_UNCERTAIN = 128;
constexpr std::uint8_t TRIMAP_FOREGROUND = 255;

// Counts and bounding boxes of the uncertain, background and foreground pixels of a trimap region (boxes
// empty where the count is 0).
struct PatchInfo
{
    std::uint64_t uncertain = 0;
    std::uint64_t background = 0;
    std::uint64_t foreground = 0;
    CropInfo uncertainBox = CropInfo::Empty();
    CropInfo backgroundBox = CropInfo::Empty();
    CropInfo foregroundBox = CropInfo::Empty();
};

// The PatchInfo of plane 0 of a grey frame.
IMAGEFX_EXPORT PatchInfo GetPatchInfo(const IDataVideo& trimap);

// The pixels of the trimap equal to value, at least one pixel away from its border, with a neighbour
// (above, below, left or right) equal to neighbour; row by row, left to right.
IMAGEFX_EXPORT std::vector<Geometry::Point<int>> FindBoundaryPixels(
    const IDataVideo& trimap, std::uint8_t value, std::uint8_t neighbour = TRIMAP_UNCERTAIN);

// The patches the matting works on: rectangles around the uncertain band holding enough background and
// foreground to sample from, found by recursive quadrant subdivision of the trimap, in the order decided.
IMAGEFX_EXPORT std::vector<CropInfo> FindPatches(const IDataVideo& trimap);

// The raw alpha of one patch by global sampling: for every uncertain pixel the pair of a known foreground
// and background colour of the patch that explains its colour best, improved over ten rounds of
// propagation and random search. On success trimap is replaced by a new grey frame of the patch's size
// (0 and 255 where the trimap is known, trunc(alpha * 255) elsewhere) and the result is true; eleven
// IncProgress steps are spent. False, trimap untouched, when a boundary sample list is empty or the
// controller asks to stop (asked before the rounds and after each).
IMAGEFX_EXPORT bool ProcessMatting(const IFactoryDataVideo& frames, Core::IProgressController& progress,
                                   SP<IDataVideo>& trimap, const IDataVideo& image);

}  // namespace Matting
}  // namespace Proc
}  // namespace Zelbor
