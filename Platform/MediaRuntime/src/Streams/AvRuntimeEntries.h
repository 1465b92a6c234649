#pragma once

#include <MediaRuntime/Codecs/ICodecFactory.h>
#include <MediaRuntime/Codecs/MediaType.h>
#include <MediaRuntime/Streams/IStreamRaw.h>
#include <MediaRuntime/Streams/IStreamReader.h>

#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {

// What the runtime's FFmpeg module (libMediaRuntimeAv) does for it: media streams and the installed
// FFmpeg's codecs. The module hands out one table of these through its entry point.
struct AvRuntimeEntries
{
    // As StreamAccess::OpenStreamRaw.
    SP<IStreamRaw> (*openStreamRaw)(const ioPath& path, MediaType type);
    // As ICodecFactory::GetEncoders (encoders true) and GetDecoders.
    ICodecFactory::CodecImplementations (*getCodecs)(MediaType type, bool encoders);
    // As ICodecFactory::GetEncoderCodecs (encoders true) and GetDecoderCodecs.
    std::vector<std::string> (*getImplementationCodecs)(const std::string& implName, bool encoders,
                                                        bool withExperimental, bool withHardware);
    // As ICodecFactory::CreateStreamReader.
    SP<IStreamReader> (*createStreamReader)(const SP<IStreamRaw>& stream,
                                            const SP<const IFactoryDataVideo>& frameFactory);
};

// The module's entry point.
using AvRuntimeEntryPoint = const AvRuntimeEntries*();

}  // namespace Proc
}  // namespace Zelbor
