#pragma once

#include "Render/ImageLoader.h"

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/EditCoreExport.h>

namespace Zelbor {
namespace DovizIded {

class ReadAheadJob;

// Reads the picture a new document opens with: the picture given instead of a file (initialFrame) in the
// working format with empty metadata, else the image file through ImageLoader, its early picture going to
// the initializer's preview handler (taken from the read-ahead when one serves the file).
class EDITCORE_EXPORT ImageOpener
{
public:
    // Core::MemoryException when memory runs out; any other failure (no processing runtime, a file that
    // cannot be read, a picture without pixels) is an OpenExceptionTirvane with error code OpenFileError
    // naming the file.
    static ImageLoader::Result Read(const IDovizIded::Initializer& init, ReadAheadJob* readAhead);
};

}  // namespace DovizIded
}  // namespace Zelbor
