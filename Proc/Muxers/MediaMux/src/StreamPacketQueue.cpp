#include <MediaMux/MediaMux.h>

#include <glog/logging.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {

namespace {

constexpr std::int64_t NO_TIME = IDataPacket::NO_TIME;

// Decoding times for packets that came, in decoding order, without any: strictly increasing and none
// above its packet's presentation time. For packets in presentation order these are their own
// presentation times; reordered packets (B-frames) take the sorted presentation times, moved down as
// far as the most reordered packet needs. Packets without presentation times get none.
std::vector<std::int64_t> DecodingTimesOf(const std::vector<SP<IDataPacket>>& packets)
{
    std::vector<std::int64_t> pts;
    for (const SP<IDataPacket>& packet : packets)
        pts.push_back(packet->GetPts());
    if (std::find(pts.begin(), pts.end(), NO_TIME) != pts.end())
        return pts;

    std::vector<std::int64_t> dts = pts;
    std::sort(dts.begin(), dts.end());
    for (std::size_t i = 1; i < dts.size(); ++i)
        dts[i] = std::max(dts[i], dts[i - 1] + 1);
    std::int64_t shift = 0;
    for (std::size_t i = 0; i < dts.size(); ++i)
        shift = std::max(shift, dts[i] - pts[i]);
    for (std::int64_t& time : dts)
        time -= shift;
    return dts;
}

}  // namespace

void MediaMux::StreamPacketQueue::Push(const SP<IDataPacket>& packet)
{
    if (packet->GetPts() == NO_TIME) {
        VLOG(20) << "Changing pts from " << packet->GetPts() << " to " << packet->GetDts() << " for stream "
                 << packet->GetStreamIndex();
        packet->SetPts(packet->GetDts());
    }
    const std::int64_t dts = packet->GetDts();
    if (dts == NO_TIME) {
        if (m_lastDts != NO_TIME) {
            PushQueueDTS(packet, m_lastDts + 1);
            return;
        }
        m_waiting.push_back(packet);
        if (m_waiting.size() >= MAX_WAITING) {
            const std::vector<std::int64_t> times = DecodingTimesOf(m_waiting);
            const std::vector<SP<IDataPacket>> waiting = std::move(m_waiting);
            m_waiting.clear();
            for (std::size_t i = 0; i < waiting.size(); ++i)
                PushQueueDTS(waiting[i], times[i]);
        }
        return;
    }
    if (m_lastDts == NO_TIME)
        QueueWaiting(dts);
    PushQueueDTS(packet, dts);
}

void MediaMux::StreamPacketQueue::QueueWaiting(std::int64_t nextDts)
{
    const std::vector<SP<IDataPacket>> waiting = std::move(m_waiting);
    m_waiting.clear();
    const std::int64_t count = static_cast<std::int64_t>(waiting.size());
    for (std::int64_t i = 0; i < count; ++i)
        PushQueueDTS(waiting[static_cast<std::size_t>(i)], nextDts - count + i);
}

void MediaMux::StreamPacketQueue::PushQueueDTS(const SP<IDataPacket>& packet, std::int64_t dts)
{
    if (packet->GetDts() != dts) {
        VLOG(20) << "Changing dts from " << packet->GetDts() << " to " << dts << " for stream "
                 << packet->GetStreamIndex();
        packet->SetDts(dts);
    }
    if (packet->GetPts() < dts) {
        VLOG(20) << "Changing pts from " << packet->GetPts() << " to " << dts << " for stream "
                 << packet->GetStreamIndex();
        packet->SetPts(dts);
    }
    m_queue.push_back(packet);
    m_lastDts = dts;
}

SP<IDataPacket> MediaMux::StreamPacketQueue::Pop()
{
    if (m_queue.empty())
        return {};
    SP<IDataPacket> packet = std::move(m_queue.front());
    m_queue.pop_front();
    return packet;
}

}  // namespace Proc
}  // namespace Zelbor
