/*
 * Small helpers for the face effects: a filter for the detection folder, a completeness test for
 * landmarks, and pixel helpers that measure, box and cut frames. They keep no state between calls.
 */
#include "Face/FaceSupport.h"

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Path/LibrariesFolders.h>

#include <glog/logging.h>

namespace Zelbor {
namespace Proc {
namespace FaceEffects {

std::string DetectionFolder(const std::string& parameter)
{
    if (parameter.empty())
        return parameter;
    if (Core::LibrariesFolders::Resolve(parameter, Core::LibrariesFolders::Entry::Folder).place ==
        Core::LibrariesFolders::Place::Inside)
        return parameter;
    LOG(WARNING) << "Face models folder \"" << parameter
                 << "\" is not a downloaded-libraries folder; the detection chooses its own";
    return std::string();
}

// Asks for one point per list and no more; code that indexes further, such as MarkFaceRegion,
// checks the sizes itself.
bool HasAllLists(const Face& face)
{
    return !face.outline.points.empty() && !face.eyebrows.first.empty() && !face.eyebrows.second.empty() &&
           !face.nose.first.empty() && !face.nose.second.empty() && !face.eyes.first.points.empty() &&
           !face.eyes.second.points.empty() && !face.mouth.first.empty() && !face.mouth.second.empty();
}

int BytesPerPixel(const IDataVideo& frame)
{
    const PixFmtDescription* description = PixFmtDescription::Find(frame.GetPixelFormat());
    // The byte width of a row one pixel wide is the size of the pixel.
    return description ? static_cast<int>(description->GetPlanWidthSize(1, 0)) : 0;
}

CropInfo NonZeroBox(const IDataVideo& mask)
{
    CropInfo box = CropInfo::Empty();
    const ConstPlane plane = mask.GetPlane(0);
    if (plane.IsEmpty())
        return box;
    for (std::uint32_t y = 0; y < plane.rows; ++y) {
        const std::uint8_t* row = plane.GetOffsetPtr(0, y);
        for (std::uint32_t x = 0; x < plane.widthBytes; ++x) {
            // The box starts empty and grows with each marked byte, so marks at (3, 2) and (7, 5)
            // give a box spanning both.
            if (row[x] != 0)
                box.Apart(x, y);
        }
    }
    return box;
}

SP<IDataVideo> Narrowed(const IDataVideo& frame, const CropInfo& box, IDataVideo::CloneMode mode)
{
    // The region is set on a sharing clone because the frame itself must keep its own. A copy is
    // then cloned from the narrowed view.
    SP<IDataVideo> view = frame.Clone(IDataVideo::ShareData);
    view->SetRegion(box.left, box.top, box.Width(), box.Height());
    return mode == IDataVideo::ShareData ? view : view->Clone(mode);
}

}  // namespace FaceEffects
}  // namespace Proc
}  // namespace Zelbor
