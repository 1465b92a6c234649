/*
 * Holds a block of bytes in a vector that it takes over or copies from a raw range or QByteArray,
 * and gives out as a read-only pointer and size.
 */
#include <MediaCore/Frames/Blob.h>

#include <utility>

namespace Zelbor {
namespace Proc {

Blob::Blob(std::vector<std::uint8_t> data) : m_data(std::move(data)) {}

Blob::Blob(const void* data, std::size_t size)
    : m_data(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size)
{
}

Blob::Blob(const QByteArray& data) : Blob(data.constData(), static_cast<std::size_t>(data.size())) {}

Blob::~Blob() = default;

const std::uint8_t* Blob::GetData() const
{
    return m_data.data();
}

std::size_t Blob::GetSize() const
{
    return m_data.size();
}

}  // namespace Proc
}  // namespace Zelbor
