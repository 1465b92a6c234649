// The FFmpeg module of the runtime's effects: the entry point that hands out its table.
#include "FFmpegEntries.h"

#include <MediaCore/AvHelpers/AvLog.h>

extern "C" __attribute__((visibility("default"))) const Zelbor::RuntimeFx::AvModuleEntries*
RuntimeFxAvEntries()
{
    using namespace Zelbor::RuntimeFx;
    Zelbor::Proc::InstallAvLog();
    static const AvModuleEntries entries = {&DecodeWithFFmpeg, &OpenScaler, &Scale, &CloseScaler};
    return &entries;
}
