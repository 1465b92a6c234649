// The TIFF module of the runtime's effects: the entry point that hands out its table.
#include "VideoIO/TiffModule.h"

extern "C" __attribute__((visibility("default"))) const Zelbor::RuntimeFx::TiffModuleEntries*
RuntimeFxTiffEntries()
{
    using namespace Zelbor::RuntimeFx;
    static const TiffModuleEntries entries = {&VideoIO::DecodeCmykTiff};
    return &entries;
}
