#pragma once

#include <BaseRuntime/RefCount/IRefCountable.h>

#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// An item setting whose work needs a downloaded library (the face-recognition model): the item button
// downloads it and tells the setting where it lies.
class IDownloadableSetting : public virtual IRefCountable
{
public:
    virtual bool IsDownloadable() const = 0;
    // The downloaded library's file; empty while it is not there.
    virtual void SetDownloadedLibPath(const std::string& path) = 0;
    // Whether the library's last download failed (it stays missing until a later one succeeds).
    virtual void SetDownloadFailed(bool failed) = 0;
    // The library's name in the downloadable-resources folder "libraries".
    virtual std::string GetDownloadableLibName() const = 0;
    virtual bool GetIsAvailable() const = 0;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
