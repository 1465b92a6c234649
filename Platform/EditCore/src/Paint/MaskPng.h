#pragma once

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// Selection masks (GRAY8 frames) as 8-bit grey PNG pictures: written by a streaming encoder of its own
// (each row's difference to its left neighbour, deflated at a fast level, so that a mask of a camera's
// size takes tens of milliseconds), read through Qt's PNG reader.
class EDITCORE_EXPORT MaskPng
{
public:
    // The PNG picture of the mask; false when it cannot be encoded.
    static bool Encode(const Proc::IDataVideo& mask, std::vector<std::uint8_t>& bytes);
    // A new GRAY8 frame with the pixels of a grey PNG picture; null when the bytes do not decode.
    static SP<Proc::IDataVideo> Decode(const QByteArray& bytes);
};

}  // namespace DovizIded
}  // namespace Zelbor
