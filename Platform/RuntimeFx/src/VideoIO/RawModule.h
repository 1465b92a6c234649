#pragma once

#include <MediaCore/Frames/IBlob.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace RuntimeFx {

// What this plug-in's RAW module (libRuntimeFxRaw) does for it: finding the embedded pictures of camera RAW
// files with exiv2. The module is opened from the library folder the first time a RAW file is read, so
// that exiv2 and the libraries behind it are not mapped before; it hands out one table of these through
// its entry point.
struct RawModuleEntries
{
    // As RawPreview::FromFile and RawPreview::FromBlob.
    SP<Proc::IBlob> (*fromFile)(const ioPath& path);
    SP<Proc::IBlob> (*fromBlob)(const SP<Proc::IBlob>& data);
};

// The module's entry point.
using RawModuleEntryPoint = const RawModuleEntries*();

class RawModule
{
public:
    static const char* const NAME;
    static const char* const ENTRY_POINT;

    // The module's table, opened once. Throws EffectException when the module cannot be opened.
    static const RawModuleEntries& Get();
};

namespace VideoIO {

// The module's readers (RawPreview::FromFile and RawPreview::FromBlob).
SP<Proc::IBlob> ReadRawPreviewFromFile(const ioPath& path);
SP<Proc::IBlob> ReadRawPreviewFromBlob(const SP<Proc::IBlob>& data);

}  // namespace VideoIO

}  // namespace RuntimeFx
}  // namespace Zelbor
