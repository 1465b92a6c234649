#pragma once

#include <AvHelpers/AvHelpersExport.h>
#include <MediaCore/AvHelpers/AvPointers.h>

#include <BaseRuntime/RefCount/SP.h>

struct AVCodecParameters;

namespace Zelbor {
namespace Conf {
class IFormatCodec;
}  // namespace Conf

namespace Proc {

// Fresh codec parameters (avcodec_parameters_alloc); Core::MemoryException when FFmpeg cannot allocate.
AVHELPERS_EXPORT FFmpeg::CodecParametersPtr AllocateCodecParameters();

// Replaces the FFmpeg codec parameters by what the codec description tells: media type, codec id
// (AV_CODEC_ID_NONE for a missing or unknown codec name), codec tag, bit rate and private data as
// extradata; for video the frame size, pixel format and pixel aspect; for audio the sample rate,
// channel count, sample format and frame size. Throws Core::MemoryException when FFmpeg cannot
// allocate, Zelbor::Exception for a null description or parameters.
AVHELPERS_EXPORT void FormatCodecToCodecParameters(const Conf::IFormatCodec& codec,
                                                   AVCodecParameters* parameters);
AVHELPERS_EXPORT void FormatCodecToCodecParameters(const SP<const Conf::IFormatCodec>& codec,
                                                   AVCodecParameters* parameters);

// The codec description of FFmpeg codec parameters: a Conf::IFormatCodecVideo or
// Conf::IFormatCodecAudio with the fields above; null for other media types.
AVHELPERS_EXPORT SP<Conf::IFormatCodec> CodecParametersToFormatCodec(const AVCodecParameters& parameters);

}  // namespace Proc
}  // namespace Zelbor
