#pragma once

#include <MediaMux/MediaMuxExport.h>

#include <MediaCore/AvHelpers/AvPointers.h>
#include <MediaCore/Codecs/IFormatCodec.h>
#include <MediaCore/Formats/IFormatFile.h>
#include <MediaCore/Media/IDataPacket.h>
#include <MediaCore/Media/IMuxer.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

struct AVDictionary;
struct AVFormatContext;

namespace Zelbor {
namespace Proc {

// A muxer over FFmpeg's libavformat. It maps the format's container to an FFmpeg muxer with its
// options and metadata, writes into a local file named by the output's path (opened by the muxer
// itself, never as a URL) or through the output when it has no path, repairs missing decoding times
// per stream and hands the packets to FFmpeg's interleaving writer.
class MEDIAMUX_EXPORT MediaMux : public virtual IMuxer
{
public:
    // The packets of one stream on their way to FFmpeg: packets get their final decoding and
    // presentation times here (in the stream's time base) and wait in arrival order to be written.
    class MEDIAMUX_EXPORT StreamPacketQueue
    {
    public:
        // How many packets without decoding time wait, at most, for one to be known.
        static constexpr std::size_t MAX_WAITING = 10;

        // Gives the packet its final times and queues it, or lets it wait while no decoding time is
        // known yet (up to MAX_WAITING packets, which are then queued together).
        void Push(const SP<IDataPacket>& packet);
        // Sets the packet's decoding time (raising its presentation time to it when lower) and queues it.
        void PushQueueDTS(const SP<IDataPacket>& packet, std::int64_t dts);
        // The front packet, taken out of the queue; null when the queue is empty.
        SP<IDataPacket> Pop();

        std::size_t WaitingCount() const { return m_waiting.size(); }
        std::size_t QueuedCount() const { return m_queue.size(); }

    private:
        void QueueWaiting(std::int64_t nextDts);

        std::int64_t m_lastDts = IDataPacket::NO_TIME;
        std::vector<SP<IDataPacket>> m_waiting;
        std::list<SP<IDataPacket>> m_queue;
    };

    // A muxer of the format's container into the output. Throws MuxerException for a null argument,
    // Core::MemoryException ("Can't allocate output context") for a container it does not offer.
    static SP<IMuxer> Create(const SP<const Conf::IFormatFile>& format, const SP<Core::IDataOutput>& output);

    MediaMux(SP<const Conf::IFormatFile> format, SP<Core::IDataOutput> output);
    MediaMux(const MediaMux&) = delete;
    MediaMux& operator=(const MediaMux&) = delete;
    // Closes the muxer; a failure of Close is logged.
    ~MediaMux() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    Index AddStream(SP<const Conf::IFormatCodec> codec) override;
    void WriteHeader(int write) override;
    void Write(Index stream, SP<IData> data) override;
    // Writes the queued packets and the trailer, closes the file and frees the FFmpeg objects, then
    // throws MuxerException (or the std::bad_cast of a packet) for the first of these steps that failed.
    void Close() override;

    SP<Core::IDataOutput> GetDataOutput() const override { return m_output; }
    Core::Property GetStatistic() const override;
    SP<const Conf::IFormatFile> GetFormatFile() const override { return m_format; }
    std::string GetOutputFormatName() const override;

    // For tests: the FFmpeg context (null after Close), the muxer options not yet handed to FFmpeg,
    // the codec of every stream and the packet queues (one per stream once the header is written).
    const AVFormatContext* GetContext() const { return m_context.get(); }
    const AVDictionary* GetOptions() const { return m_options.get(); }
    const std::vector<SP<const Conf::IFormatCodec>>& GetCodecs() const { return m_codecs; }
    const std::vector<StreamPacketQueue>& GetQueues() const { return m_queues; }

private:
    void CreateContext(std::string container);
    void AddContainerMetadata();
    void OpenFile();
    void WriteInternal(Index stream, const SP<IDataPacket>& packet);

    RefCountImpl m_refCount;
    FFmpeg::OutputContextPtr m_context;
    SP<const Conf::IFormatFile> m_format;
    SP<Core::IDataOutput> m_output;
    std::vector<SP<const Conf::IFormatCodec>> m_codecs;
    FFmpeg::DictionaryPtr m_options;
    std::int64_t m_statisticTime = 0;
    std::uint64_t m_packetsWritten = 0;
    std::string m_destination;
    std::vector<StreamPacketQueue> m_queues;
    bool m_headerWritten = false;
    FFmpeg::IOContextPtr m_customIO;
};

}  // namespace Proc
}  // namespace Zelbor
