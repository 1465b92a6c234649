#pragma once

#include "VideoIO/PictureDecoder.h"
#include "VideoIO/PictureSource.h"

#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <string>

struct SwsContext;

namespace Zelbor {
namespace RuntimeFx {

// What this plug-in's FFmpeg module (libRuntimeFxAv) does for it: decoding pictures of the formats
// libjpeg, libtiff and Qt do not read, and pixel-format conversions through libswscale. The module is
// opened from the library folder the first time one of them is needed, so that FFmpeg is not mapped
// before; it hands out one table of these through its entry point.
struct AvModuleEntries
{
    // As PictureDecoder::Decode.
    VideoIO::DecodedPicture (*decodePicture)(VideoIO::PictureSource& source, const std::string& containerName,
                                             const SP<const Proc::IFactoryDataVideo>& frames);
    // A libswscale context converting pictures of width x height from one runtime pixel format to another
    // of the same size (fullRange: full-range YUV target; dither: error diffusion). Throws
    // EffectException when libswscale cannot convert between the formats.
    SwsContext* (*openScaler)(int width, int height, int from, int to, bool fullRange, bool dither);
    // Converts all height rows; false when libswscale failed.
    bool (*scale)(SwsContext* scaler, std::uint8_t* const source[], const std::int32_t sourceStrides[],
                  std::uint8_t* const target[], const std::int32_t targetStrides[], int height);
    void (*closeScaler)(SwsContext* scaler);
};

// The module's entry point.
using AvModuleEntryPoint = const AvModuleEntries*();

class AvModule
{
public:
    static const char* const NAME;
    static const char* const ENTRY_POINT;

    // The module's table, opened once. Throws EffectException when the module cannot be opened.
    static const AvModuleEntries& Get();
};

}  // namespace RuntimeFx
}  // namespace Zelbor
