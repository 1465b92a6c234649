/*
 * Tests MediaMux packet by packet, from the repair of decoding times to failing outputs. The first
 * test drives StreamPacketQueue alone with hand-made times; the others put one encoded stream into
 * real muxers and watch queues, statistics, context and output. Packets with a DTS go straight
 * through, those without wait in the queue until ten are there, and Close writes what is left and
 * lets go of the output. Write rescales the times of the caller's packets in place, so packets
 * once written do not suit a second muxer.
 */
#include <MediaMux/MediaMux.h>

#include "MuxTestSupport.h"

#include <BaseRuntime/DataIO/DataOutputString.h>
#include <BaseRuntime/Exceptions/MuxerException.h>
#include <BaseRuntime/Exceptions/TranscodingErrors.h>

#include <Testing/CatchAs.h>
#include <Testing/LogCapture.h>

#include <gtest/gtest.h>

#include <boost/exception/get_error_info.hpp>

#include <limits>

namespace Zelbor {
namespace Proc {
namespace {

using namespace MuxTest;
using F = IFormatFile;
using Times = std::vector<std::pair<std::int64_t, std::int64_t>>;  // PTS, DTS

constexpr std::int64_t N = IDataPacket::NO_TIME;
const std::string NO_PACKETS = "There are no packets have been written into output container";

SP<IDataPacket> Packet(std::int64_t pts, std::int64_t dts)
{
    const SP<DataPacket> packet = DataPacket::Create();
    packet->SetPts(pts);
    packet->SetDts(dts);
    return packet;
}

// Each case pushes its input into a queue, then pops until nothing comes. Waiting packets are
// those without a DTS for which none can be chosen yet; the rest must come out with a DTS that
// strictly increases and is not above the PTS.
TEST(StreamPacketQueueTest, DecodingTimesAreRepairedInOrder)
{
    struct Case
    {
        std::string name;
        Times in;
        Times out;
        std::size_t waiting;
    };
    Times ten, tenIn;
    for (std::int64_t i = 0; i < 10; ++i) {
        tenIn.emplace_back(i * 3, N);
        ten.emplace_back(i * 3, i * 3);
    }
    const Times nine(tenIn.begin(), tenIn.end() - 1);
    // A DTS that arrives settles the packets waiting before it: three ahead of DTS 100 get 97, 98
    // and 99, and a PTS of 5 is raised to 97. Ten packets without any DTS settle among themselves.
    // In the B-frame case the sorted PTS 0, 1, 2 would give the third packet DTS 2 with PTS 1, so
    // all the times sit one lower, at -1, 0, 1 and on to 8.
    const Case cases[] = {
        {"both times pass unchanged",
         {{0, -1}, {3, 0}, {1, 1}, {2, 2}},
         {{0, -1}, {3, 0}, {1, 1}, {2, 2}},
         0},
        {"nine wait", nine, {}, 9},
        {"the tenth queues all with their own PTS", tenIn, ten, 0},
        {"waiting packets take the times just below the first DTS",
         {{200, N}, {201, N}, {202, N}, {300, 100}},
         {{200, 97}, {201, 98}, {202, 99}, {300, 100}},
         0},
        {"and raise their PTS to it",
         {{5, N}, {6, N}, {7, N}, {100, 100}},
         {{97, 97}, {98, 98}, {99, 99}, {100, 100}},
         0},
        {"after a DTS the next ones follow it",
         {{100, 100}, {150, N}, {160, N}},
         {{100, 100}, {150, 101}, {160, 102}},
         0},
        {"a PTS below its DTS is raised", {{5, 7}}, {{7, 7}}, 0},
        {"no PTS takes the DTS", {{N, 7}}, {{7, 7}}, 0},
        // Reordered (B-frame) packets: strictly increasing DTS, none above its PTS, PTS kept.
        {"B-frames",
         {{0, N}, {3, N}, {1, N}, {2, N}, {6, N}, {4, N}, {5, N}, {9, N}, {7, N}, {8, N}},
         {{0, -1}, {3, 0}, {1, 1}, {2, 2}, {6, 3}, {4, 4}, {5, 5}, {9, 6}, {7, 7}, {8, 8}},
         0},
        {"repeated PTS",
         {{0, N}, {0, N}, {1, N}, {1, N}, {2, N}, {2, N}, {3, N}, {3, N}, {4, N}, {4, N}},
         {{0, -5}, {0, -4}, {1, -3}, {1, -2}, {2, -1}, {2, 0}, {3, 1}, {3, 2}, {4, 3}, {4, 4}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A queue continues from the last DTS it gave out, so each case starts with a new one.
        MediaMux::StreamPacketQueue queue;
        std::vector<SP<IDataPacket>> packets;
        for (const auto& times : c.in) {
            packets.push_back(Packet(times.first, times.second));
            queue.Push(packets.back());
        }
        EXPECT_EQ(queue.WaitingCount(), c.waiting);
        Times out;
        std::size_t index = 0;
        // Pop gives null when no packet is ready, even if some still wait, so the case of nine
        // ends at once with an empty out.
        while (const SP<IDataPacket> packet = queue.Pop()) {
            // In arrival order, the same objects.
            EXPECT_EQ(packet, packets.at(index++));
            out.emplace_back(packet->GetPts(), packet->GetDts());
        }
        EXPECT_EQ(out, c.out);
    }
}

// An output that takes the first `limit` bytes and no more.
class LimitedOutput : public Core::DataOutputString
{
public:
    explicit LimitedOutput(std::size_t limit) : limit(limit) {}
    std::size_t Write(const void* data, std::size_t size) override
    {
        // Compares first because limit may be lowered during a test, and the unsigned difference
        // would wrap instead of going below zero. With limit 100 and 90 bytes held, a write of 20
        // passes on 10.
        const std::size_t room = GetString().size() < limit ? limit - GetString().size() : 0;
        return Core::DataOutputString::Write(data, std::min(size, room));
    }

    // Public so that a test can fill the disk midway: setting it to the current size refuses every
    // further byte.
    std::size_t limit;
};

class NotAPacket : public virtual IData
{
public:
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    RefCountImpl m_refCount;
};

std::uint64_t WrittenCount(const IMuxer& muxer)
{
    return muxer.GetStatistic()[0]["count"].GetUInt();
}

// Global headers for MOV, in-band ones for MPEG-TS.
EncodedStream Mpeg4(int frames, bool globalHeader, int size = 64)
{
    VideoSettings settings;
    settings.encoder = "mpeg4";
    settings.frames = frames;
    settings.width = settings.height = size;
    settings.globalHeader = globalHeader;
    return EncodeVideo(settings);
}

class MediaMuxPacketTest : public ::testing::Test
{
protected:
    // Leaves the muxer ready for Write with one stream, index 0. It returns MediaMux rather than
    // IMuxer, as the tests look at its queues and context.
    SP<MediaMux> Open(const std::string& container, const EncodedStream& stream,
                      const SP<Core::IDataOutput>& output)
    {
        const SP<MediaMux> muxer(new MediaMux(IFormatFile::Create(container), output));
        muxer->AddStream(stream.codec);
        muxer->WriteHeader(1);
        return muxer;
    }

    TempDir dir;
};

TEST_F(MediaMuxPacketTest, PacketsWithBothTimesAreWrittenAsTheyComeInStreamUnits)
{
    const EncodedStream stream = Mpeg4(12, false);
    const std::string path = dir / "clip.ts";
    const SP<MediaMux> muxer = Open(F::FORMAT_MPEGTS, stream, new PathOutput(path));
    for (std::size_t i = 0; i < stream.packets.size(); ++i) {
        const SP<DataPacket>& packet = stream.packets[i];
        // Read before Write, which converts the packet's times in place from microseconds to the
        // stream's units: 40000 * 90000 / 1000000 = 3600 ticks.
        const std::int64_t pts = packet->GetPts();
        muxer->Write(0, packet);
        EXPECT_EQ(WrittenCount(*muxer), i + 1);
        EXPECT_EQ(muxer->GetQueues()[0].QueuedCount(), 0u);
        EXPECT_EQ(muxer->GetQueues()[0].WaitingCount(), 0u);
        // 40 ms a frame, 90 kHz in MPEG-TS.
        EXPECT_EQ(pts, static_cast<std::int64_t>(i) * 40000);
        EXPECT_EQ(packet->GetPts(), static_cast<std::int64_t>(i) * 3600);
        EXPECT_EQ(packet->GetDts(), packet->GetPts());
        EXPECT_EQ(packet->GetTime(), 3600);
    }
    muxer->Close();
    EXPECT_EQ(ReadBack(path).streams.at(0).dts.size(), 12u);
}

// Nine packets are held back; the tenth makes all ten ready and one is written, leaving nine
// queued. From then on each Write adds one and writes one, so a delay of nine packets stays until
// Close.
TEST_F(MediaMuxPacketTest, PacketsWithoutDecodingTimesWaitForTenThenGoOneInOneOut)
{
    const EncodedStream stream = Mpeg4(14, false);
    const std::string path = dir / "clip.ts";
    const SP<MediaMux> muxer = Open(F::FORMAT_MPEGTS, stream, new PathOutput(path));
    for (std::size_t i = 0; i < stream.packets.size(); ++i) {
        SCOPED_TRACE(i);
        stream.packets[i]->SetDts(N);
        muxer->Write(0, stream.packets[i]);
        const MediaMux::StreamPacketQueue& queue = muxer->GetQueues()[0];
        if (i < 9) {
            EXPECT_EQ(WrittenCount(*muxer), 0u);
            EXPECT_EQ(queue.WaitingCount(), i + 1);
        } else {
            EXPECT_EQ(WrittenCount(*muxer), i - 8);
            EXPECT_EQ(queue.WaitingCount(), 0u);
            EXPECT_EQ(queue.QueuedCount(), 9u);
        }
    }
    // The first ten take their own PTS, the later ones follow the last DTS.
    for (std::size_t i = 0; i < stream.packets.size(); ++i)
        EXPECT_EQ(stream.packets[i]->GetDts(),
                  i < 10 ? stream.packets[i]->GetPts() : stream.packets[i - 1]->GetDts() + 1);
    // Five packets are written by now; Close drains the nine still queued, which makes 14. The DTS
    // run 0, 3600 and on to 32400 for the tenth packet, then 32401, 32402 and so on.
    muxer->Close();
    EXPECT_EQ(muxer->GetStatistic()[0]["count"].GetUInt(), 14u);

    const ReadFile file = ReadBack(path);
    ASSERT_EQ(file.streams.size(), 1u);
    const std::vector<std::int64_t>& dts = file.streams[0].dts;
    EXPECT_EQ(dts.size(), 14u);
    EXPECT_TRUE(std::adjacent_find(dts.begin(), dts.end(), std::greater_equal<std::int64_t>()) == dts.end());
}

// A refused Write must leave no trace: nothing queued, nothing counted, times untouched. The cases
// use a muxer before its header, an open one and a closed one.
TEST_F(MediaMuxPacketTest, RefusedPacketsQueueNothing)
{
    const EncodedStream stream = Mpeg4(2, false);
    const SP<MediaMux> before(
        new MediaMux(IFormatFile::Create(F::FORMAT_MPEGTS), new Core::DataOutputString));
    before->AddStream(stream.codec);
    const SP<MediaMux> muxer = Open(F::FORMAT_MPEGTS, stream, new Core::DataOutputString);
    const SP<MediaMux> closed = Open(F::FORMAT_MPEGTS, stream, new Core::DataOutputString);
    closed->Close();

    struct Case
    {
        std::string name;
        SP<MediaMux> muxer;
        Index stream;
        SP<IData> data;
        std::string description;
    };
    // An index is valid only between WriteHeader and Close, so the first three cases give the same
    // message, though stream 0 was added in the last two of them.
    const Case cases[] = {
        {"index past the streams", muxer, 1, stream.packets[0], "Invalid stream index"},
        {"before the header", before, 0, stream.packets[0], "Invalid stream index"},
        {"after Close", closed, 0, stream.packets[0], "Invalid stream index"},
        {"no data", muxer, 0, nullptr, "Input data is not instance of IDataPacket."},
        {"not a packet", muxer, 0, new NotAPacket, "Input data is not instance of IDataPacket."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MuxerException error =
            Testing::CatchAs<MuxerException>([&] { c.muxer->Write(c.stream, c.data); });
        EXPECT_STREQ(error.what(), c.description.c_str());
        EXPECT_EQ(WrittenCount(*c.muxer), 0u);
        for (const MediaMux::StreamPacketQueue& queue : c.muxer->GetQueues())
            EXPECT_EQ(queue.QueuedCount() + queue.WaitingCount(), 0u);
    }
    // The refused packet still has its own times.
    EXPECT_EQ(stream.packets[0]->GetPts(), 0);
    EXPECT_EQ(stream.packets[1]->GetPts(), 40000);
}

// A codec description may lack its frame size when the header is written. The muxer looks at it
// again on the first packet, so it has to keep the description itself, not a copy made in
// AddStream.
TEST_F(MediaMuxPacketTest, AudioWithoutFrameSizeTakesItOnTheFirstPacket)
{
    AudioSettings settings;
    settings.encoder = "aac";
    settings.frames = 3;
    settings.sampleFormat = AV_SAMPLE_FMT_FLTP;
    settings.globalHeader = true;
    const EncodedStream aac = EncodeAudio(settings);
    ASSERT_EQ(aac.codec->GetProperty()[IFormatCodecAudio::TAG_FRAME_SIZE].GetInt(), 1024);

    const SP<IFormatCodecAudio> described = IFormatCodecAudio::Create();
    for (const std::string* tag : {&IFormatCodec::TAG_CODEC_ID, &IFormatCodecAudio::TAG_SAMPLE_RATE,
                                   &IFormatCodecAudio::TAG_CHANNELS, &IFormatCodecAudio::TAG_SAMPLE_FORMAT})
        described->GetProperty().Add(aac.codec->GetProperty()[*tag]);
    described->SetPrivateData(aac.codec->GetPrivateData());

    const SP<MediaMux> muxer(new MediaMux(IFormatFile::Create(F::FORMAT_MPEGTS), new Core::DataOutputString));
    muxer->AddStream(described);
    muxer->WriteHeader(1);
    // Owned by the muxer's context, so the pointer is good only until Close.
    const AVCodecParameters* parameters = muxer->GetContext()->streams[0]->codecpar;
    EXPECT_EQ(parameters->frame_size, 0);
    // The description learns its frame size later.
    described->SetTag(IFormatCodecAudio::TAG_FRAME_SIZE, 1024);
    muxer->Write(0, aac.packets[0]);
    EXPECT_EQ(parameters->frame_size, 1024);
}

TEST_F(MediaMuxPacketTest, StatisticsCountWrittenPackets)
{
    const EncodedStream stream = Mpeg4(42, false);
    const std::string path = dir / "clip.ts";
    const SP<MediaMux> muxer = Open(F::FORMAT_MPEGTS, stream, new PathOutput(path));
    for (const SP<DataPacket>& packet : stream.packets)
        muxer->Write(0, packet);
    const Core::Property statistic = muxer->GetStatistic();
    ASSERT_EQ(statistic.Count(), 1u);
    const Core::Property& node = statistic[0];
    EXPECT_EQ(node.GetName(), "virtual Core::Property Zelbor::Proc::MediaMux::GetStatistic() const");
    EXPECT_EQ(node["count"].GetUInt(), 42u);
    EXPECT_EQ(node["time"].GetInt(), 0);
    EXPECT_EQ(node["Destination"].GetString(), path);
}

// A file without packets is still finished, and the lack of them is only logged as an error.
// Afterwards the muxer holds no context, output or format; a second Close does nothing and logs no
// error.
TEST_F(MediaMuxPacketTest, CloseFinishesOnceAndReleasesEverything)
{
    const EncodedStream stream = Mpeg4(1, true);
    const std::string path = dir / "clip.mov";
    const SP<Core::IDataOutput> output(new PathOutput(path));
    const SP<MediaMux> muxer = Open(F::FORMAT_MOV, stream, output);
    {
        Testing::LogCapture log;
        muxer->Close();
        EXPECT_TRUE(log.Has(google::GLOG_ERROR, NO_PACKETS));
    }
    // The trailer is written: the file has its index.
    EXPECT_NE(ReadBytes(path).find("moov"), std::string::npos);
    EXPECT_EQ(muxer->GetContext(), nullptr);
    EXPECT_EQ(muxer->GetDataOutput(), nullptr);
    EXPECT_EQ(muxer->GetFormatFile(), nullptr);
    EXPECT_EQ(output->GetRefCount(), 1);
    try {
        muxer->GetOutputFormatName();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        // rfind from position 0 can match only at the start, so this tests the beginning of the
        // message and allows more text after it.
        EXPECT_EQ(std::string(e.what()).rfind("Muxer is not opened\n", 0), 0u) << e.what();
    }
    Testing::LogCapture log;
    EXPECT_NO_THROW(muxer->Close());
    EXPECT_TRUE(log.Lines(google::GLOG_ERROR).empty());

    // Without a header there is no trailer and nothing to complain about.
    const std::string unopened = dir / "unopened.mov";
    // With no header the output is not opened, which is why no file appears.
    const SP<MediaMux> idle(new MediaMux(IFormatFile::Create(F::FORMAT_MOV), new PathOutput(unopened)));
    idle->AddStream(stream.codec);
    idle->Close();
    EXPECT_FALSE(log.Has(google::GLOG_ERROR, NO_PACKETS));
    EXPECT_FALSE(std::filesystem::exists(unopened));
}

TEST_F(MediaMuxPacketTest, WriteFailuresAreReported)
{
    // A full disk while writing packets.
    const EncodedStream big = Mpeg4(12, true, 256);
    const SP<MediaMux> full = Open(F::FORMAT_MOV, big, new LimitedOutput(100));
    const MuxerException noSpace = Testing::CatchAs<MuxerException>([&] {
        // FFmpeg may buffer output, so the error can surface on a later packet than the one that
        // went past the limit; the whole loop is therefore inside the catch.
        for (const SP<DataPacket>& packet : big.packets)
            full->Write(0, packet);
    });
    EXPECT_STREQ(noSpace.what(), "No space left on device");
    const TranscodingErrors* code = boost::get_error_info<TagTranscodingErrorCode>(noSpace);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, NoSpaceLeftWhileWriting);
    EXPECT_THROW(full->Close(), MuxerException);

    // FFmpeg refuses a packet: decoding times going back.
    const EncodedStream stream = Mpeg4(3, false);
    const SP<MediaMux> muxer = Open(F::FORMAT_MPEGTS, stream, new Core::DataOutputString);
    // Both packets have a DTS, so the queue does not repair them: 7200 goes out first, then 3600
    // comes and FFmpeg answers with EINVAL. The refused packet is not counted.
    muxer->Write(0, stream.packets[2]);
    const MuxerException refused =
        Testing::CatchAs<MuxerException>([&] { muxer->Write(0, stream.packets[1]); });
    EXPECT_STREQ(refused.what(), "Can't write packet (Invalid argument)");
    EXPECT_EQ(WrittenCount(*muxer), 1u);
}

TEST_F(MediaMuxPacketTest, CloseReportsAnUnfinishedFileAfterCleaningUp)
{
    // The disk fills up after the packets: the trailer does not fit.
    const EncodedStream stream = Mpeg4(3, true);
    // No limit at first; it drops to the current size after the last packet, so whatever Close
    // adds is refused.
    const SP<LimitedOutput> output(new LimitedOutput(std::numeric_limits<std::size_t>::max()));
    const SP<MediaMux> muxer = Open(F::FORMAT_MOV, stream, output);
    for (const SP<DataPacket>& packet : stream.packets)
        muxer->Write(0, packet);
    output->limit = output->GetString().size();
    const MuxerException error = Testing::CatchAs<MuxerException>([&] { muxer->Close(); });
    EXPECT_STREQ(error.what(), "No space left on device");
    const TranscodingErrors* code = boost::get_error_info<TagTranscodingErrorCode>(error);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, NoSpaceLeftWhileWriting);
    // Close throws only after it has freed the context and dropped the output, so a failed Close
    // leaves nothing to release and the next one is quiet.
    EXPECT_EQ(muxer->GetContext(), nullptr);
    EXPECT_EQ(output->GetRefCount(), 1);
    EXPECT_NO_THROW(muxer->Close());

    // Released without Close: the destructor closes and logs the failure.
    const EncodedStream again = Mpeg4(3, true);
    const SP<LimitedOutput> second(new LimitedOutput(std::numeric_limits<std::size_t>::max()));
    Testing::LogCapture log;
    {
        // Leaves the scope without Close. An exception must not escape a destructor, so the
        // failure goes to the log instead.
        const SP<MediaMux> dropped = Open(F::FORMAT_MOV, again, second);
        for (const SP<DataPacket>& packet : again.packets)
            dropped->Write(0, packet);
        second->limit = second->GetString().size();
    }
    EXPECT_EQ(second->GetRefCount(), 1);
    EXPECT_TRUE(log.Has(google::GLOG_ERROR, "Closing the muxer failed: No space left on device"));
}

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
