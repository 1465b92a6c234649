#pragma once

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Frames/FrameInfo.h>

#include <BaseRuntime/Path/ioPath.h>

namespace Zelbor {
namespace DovizIded {

// The description of one frame of the document: its size and pixel aspect (as a Conf::FrameInfo), the
// resolution of the image and the file the document shows. Usable wherever a Conf::FrameInfo is asked
// for.
struct EDITCORE_EXPORT DocumentFrameInfo : public Conf::FrameInfo
{
    // Dots per inch; -1 when the image gives none.
    double resolution = -1.0;
    // The document's file (its save path); empty, or a bare file name, for a picture without a file.
    ioPath filePath;

    bool operator==(const DocumentFrameInfo& other) const
    {
        return Conf::FrameInfo::operator==(other) && resolution == other.resolution &&
               filePath == other.filePath;
    }
    bool operator!=(const DocumentFrameInfo& other) const { return !(*this == other); }
};

}  // namespace DovizIded
}  // namespace Zelbor
