#pragma once

// What the FFmpeg module of the runtime's effects is made of; its entry point hands them out.

#include "EffectError.h"
#include "VideoIO/AvModule.h"

namespace Zelbor {
namespace RuntimeFx {

// As AvModuleEntries::decodePicture.
VideoIO::DecodedPicture DecodeWithFFmpeg(VideoIO::PictureSource& source, const std::string& containerName,
                                         const SP<const Proc::IFactoryDataVideo>& frames);

// As AvModuleEntries::openScaler, scale and closeScaler.
SwsContext* OpenScaler(int width, int height, int fromFormat, int toFormat, bool fullRange, bool dither);
bool Scale(SwsContext* scaler, std::uint8_t* const source[], const std::int32_t sourceStrides[],
           std::uint8_t* const target[], const std::int32_t targetStrides[], int height);
void CloseScaler(SwsContext* scaler);

}  // namespace RuntimeFx
}  // namespace Zelbor
