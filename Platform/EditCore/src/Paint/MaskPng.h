#pragma once

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// Selection masks (GRAY8 frames) as 8-bit grey PNG pictures, through Qt's PNG reader and writer.
class MaskPng
{
public:
    // The PNG picture of the mask; false when it cannot be encoded.
    static bool Encode(const Proc::IDataVideo& mask, std::vector<std::uint8_t>& bytes);
    // A new GRAY8 frame with the pixels of a grey PNG picture; null when the bytes do not decode.
    static SP<Proc::IDataVideo> Decode(const QByteArray& bytes);
};

}  // namespace DovizIded
}  // namespace Zelbor
