/*
 * Implements a reference-counted packet around an AVPacket it owns. Stream index, key flag and
 * data live in the AVPacket, while duration, pts and dts are kept in members with their own
 * setters.
 */
#include <MediaCore/Media/DataPacket.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/MemoryException.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <climits>
#include <cstring>

namespace Zelbor {
namespace Proc {

// If this throws, the destructor does not run, but then there is no packet to free either.
DataPacket::DataPacket() : m_packet(av_packet_alloc())
{
    if (!m_packet)
        BOOST_THROW_EXCEPTION(AddStack(Core::MemoryException("Can't allocate packet", sizeof(AVPacket))));
}

DataPacket::~DataPacket()
{
    av_packet_free(&m_packet);
}

SP<DataPacket> DataPacket::Create()
{
    return SP<DataPacket>(new DataPacket());
}

SP<DataPacket> DataPacket::Create(const void* data, std::size_t size)
{
    SP<DataPacket> packet(new DataPacket());
    // Returns before data is touched, so it may be null when size is 0.
    if (size == 0)
        return packet;
    // The limit is tested first, since the cast to int is only valid below it; the padding FFmpeg
    // appends has to fit as well.
    if (size > static_cast<std::size_t>(INT_MAX - AV_INPUT_BUFFER_PADDING_SIZE) ||
        av_new_packet(packet->m_packet, static_cast<int>(size)) < 0)
        BOOST_THROW_EXCEPTION(AddStack(Core::MemoryException("Can't allocate packet data", size)));
    std::memcpy(packet->m_packet->data, data, size);
    return packet;
}

SP<DataPacket> DataPacket::CreateRef(const AVPacket* source)
{
    SP<DataPacket> packet(new DataPacket());
    // Shares the buffer if source is reference-counted; otherwise FFmpeg copies the data.
    if (av_packet_ref(packet->m_packet, source) < 0)
        BOOST_THROW_EXCEPTION(AddStack(
            Core::MemoryException("Can't reference packet data", static_cast<std::size_t>(source->size))));
    // The members are copied here once. Later SetTime, SetPts and SetDts calls change only them,
    // not the fields of the AVPacket.
    packet->m_time = source->duration;
    packet->m_pts = source->pts;
    packet->m_dts = source->dts;
    return packet;
}

int DataPacket::GetStreamIndex() const
{
    return m_packet->stream_index;
}

void DataPacket::SetStreamIndex(int index)
{
    m_packet->stream_index = index;
}

bool DataPacket::IsKeyFrame() const
{
    return (m_packet->flags & AV_PKT_FLAG_KEY) != 0;
}

void DataPacket::SetKeyFrame(bool keyFrame)
{
    // Changes just this bit, so other flags taken over from a source packet survive.
    if (keyFrame)
        m_packet->flags |= AV_PKT_FLAG_KEY;
    else
        m_packet->flags &= ~AV_PKT_FLAG_KEY;
}

const std::uint8_t* DataPacket::GetData() const
{
    return m_packet->data;
}

std::size_t DataPacket::GetSize() const
{
    return static_cast<std::size_t>(m_packet->size);
}

}  // namespace Proc
}  // namespace Zelbor
