#pragma once

#include <Tirvane/TirvaneExport.h>

#include <BaseRuntime/RefCount/SP.h>
#include <MediaRuntime/Codecs/MediaType.h>

#include <ostream>
#include <string>

namespace Zelbor {
namespace Proc {
class ICodecFactory;
}  // namespace Proc

namespace Utils {

// Writes the codec implementations of the running processing runtime to the file: six sections
// (encoders, then decoders; video, audio, text subtitles), each a heading line and one line per codec
// implementation. False, after an error line, when the file cannot be opened or written in full.
TIRVANE_EXPORT bool DumpCodecImplsInfo(const std::string& path);

// One section's lines: "codec\t\timplementation\t\tavailable" (or "unavailable" when the implementation
// does not offer the codec on that side), codecs in byte-wise order.
TIRVANE_EXPORT void TraceCodec(Proc::MediaType type, bool encoders, const SP<Proc::ICodecFactory>& factory,
                               std::ostream& stream);

}  // namespace Utils
}  // namespace Zelbor
