#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <PictureParams/Face.h>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// How the face picker sees a face item: its detection state, its faces and the chosen one.
class TIRVANERETOUCH_EXPORT IFaceSetting
{
public:
    enum Status : int
    {
        Ready = 0,
        Detecting = 1,
        NoFaces = 2,
        OneFace = 3,
        SeveralFaces = 4,
        Inactive = 5,
        ResourceCorrupted = 6,
        LibraryDownloading = 7,  // the face recognition library is still being downloaded
        LibraryMissing = 8,      // its download failed
    };

    enum UserAction : int
    {
        PickerClosed = 0,    // the face picker is destroyed
        PointerInside = 1,   // the pointer moves over the image
        PointerOutside = 2,  // the pointer is outside the image or left the view
    };

    virtual ~IFaceSetting();

    virtual Status GetStatus() const = 0;
    // An index outside the face list is ignored.
    virtual void SetActiveFace(int face) = 0;
    virtual int GetActiveFace() const = 0;
    virtual const std::vector<Proc::Face>& GetFaces() const = 0;
    virtual void UserActionChanged(UserAction action) = 0;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
