// The RAW module of the runtime's effects: the entry point that hands out its table.
#include "VideoIO/RawModule.h"

extern "C" __attribute__((visibility("default"))) const Zelbor::RuntimeFx::RawModuleEntries*
RuntimeFxRawEntries()
{
    using namespace Zelbor::RuntimeFx;
    static const RawModuleEntries entries = {&VideoIO::ReadRawPreviewFromFile,
                                             &VideoIO::ReadRawPreviewFromBlob};
    return &entries;
}
