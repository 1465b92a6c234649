#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Settings/ImageSource.h>

#include <MediaCore/Metadata/IImageMetadata.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The document's input and output: where the document came from, its session and its saved state. One
// object for the document's whole life.
class EDITCORE_EXPORT IDovizIdedIOEngine
{
public:
    // The session the document works in (the name of its session folder).
    virtual const std::string& GetSessionId() const = 0;
    // The folder of the session; its text ends with a separator.
    virtual ioPath GetSessionFolder() const = 0;
    // The file the document was opened from; for a picture, the name it was given.
    virtual const ioPath& GetSourcePath() const = 0;
    // The file the document is known by (its frame descriptions report it); at first the source path.
    virtual ioPath GetFileName() const = 0;
    virtual void SetFileName(const ioPath& path) = 0;
    // Whether the document shows what was last saved (as opened counts as saved).
    virtual bool IsSaved() const = 0;
    // Where the picture came from.
    virtual ImageSource GetImageSource() const = 0;
    // The metadata of the opened file; an empty metadata object for a picture.
    virtual SP<Proc::IImageMetadata> GetImageMetadata() const = 0;

    virtual ~IDovizIdedIOEngine();
};

}  // namespace DovizIded
}  // namespace Zelbor
