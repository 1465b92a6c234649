// The metadata module: the entry point that makes exiv2's metadata objects for ImageMetadata.
#include "Exiv2ImageMetadata.h"

// A new empty metadata object; the caller takes the first reference.
extern "C" __attribute__((visibility("default"))) Zelbor::Proc::IImageMetadata* MediaCoreMetadataCreate()
{
    return new Zelbor::Proc::Exiv2ImageMetadata();
}
