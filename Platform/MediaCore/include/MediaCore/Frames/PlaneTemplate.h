#pragma once

#include <cstdint>
#include <type_traits>

namespace Zelbor {
namespace Proc {
namespace Details {

// A view of one plane of a frame: rows of widthBytes bytes, stride bytes apart. Writable when
// IsConst is false. A view does not own the pixels; it is valid while its frame lives.
template <bool IsConst>
struct PlaneTemplate
{
    using Byte = std::conditional_t<IsConst, const std::uint8_t, std::uint8_t>;

    Byte* data = nullptr;
    std::int32_t stride = 0;       // bytes from one row to the next
    std::uint32_t widthBytes = 0;  // bytes of one row that hold pixels
    std::uint32_t rows = 0;

    PlaneTemplate() = default;
    PlaneTemplate(Byte* planeData, std::int32_t planeStride, std::uint32_t planeWidthBytes,
                  std::uint32_t planeRows)
        : data(planeData), stride(planeStride), widthBytes(planeWidthBytes), rows(planeRows)
    {
    }
    // A writable view can be read through a read-only one.
    template <bool OtherConst, typename = std::enable_if_t<IsConst && !OtherConst>>
    PlaneTemplate(const PlaneTemplate<OtherConst>& other)  // NOLINT(google-explicit-constructor)
        : data(other.data), stride(other.stride), widthBytes(other.widthBytes), rows(other.rows)
    {
    }

    bool IsEmpty() const { return data == nullptr || widthBytes == 0 || rows == 0; }

    // The byte at column xBytes of row y.
    Byte* GetOffsetPtr(std::uint32_t xBytes, std::uint32_t y) const
    {
        return data + static_cast<std::intptr_t>(y) * stride + xBytes;
    }

    // The part of the plane from (xBytes, y), widthBytes wide and rows high, clipped to the plane.
    PlaneTemplate MakeSubplane(std::uint32_t xBytes, std::uint32_t y, std::uint32_t subWidthBytes,
                               std::uint32_t subRows) const
    {
        if (xBytes >= widthBytes || y >= rows)
            return PlaneTemplate(GetOffsetPtr(0, 0), stride, 0, 0);
        const std::uint32_t w = subWidthBytes < widthBytes - xBytes ? subWidthBytes : widthBytes - xBytes;
        const std::uint32_t h = subRows < rows - y ? subRows : rows - y;
        return PlaneTemplate(GetOffsetPtr(xBytes, y), stride, w, h);
    }
};

}  // namespace Details

using Plane = Details::PlaneTemplate<false>;
using ConstPlane = Details::PlaneTemplate<true>;

}  // namespace Proc
}  // namespace Zelbor
