/*
 * Encodes short clips, muxes them through MediaMux and reads the files back to compare streams,
 * packet counts, metadata and layout with what went in. MuxAll drives the muxer in the order it
 * needs: streams, header, packets, close. Muxing may change the packets, so the sources are
 * encoded anew for each case. The tests cover a range of containers, the effect of MP4 flags on
 * the file, and output paths that resemble URLs or number patterns.
 */
#include <MediaMux/MediaMux.h>

#include "MuxTestSupport.h"

#include <BaseRuntime/DataIO/DataOutputFile.h>
#include <BaseRuntime/DataIO/DataOutputString.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <functional>
#include <set>

namespace Zelbor {
namespace Proc {
namespace {

using namespace MuxTest;
using F = IFormatFile;

// One input stream for MuxAll. With dropDts its packets lose their decoding times before muxing,
// so the muxer has to work them out from the presentation times.
struct Source
{
    EncodedStream stream;
    bool dropDts = false;
};

// Adds the streams, writes the header, the packets of all streams in decoding order (stream by stream
// when the times are equal) and closes the muxer.
void MuxAll(IMuxer& muxer, std::vector<Source>& sources)
{
    struct Entry
    {
        std::int64_t time;
        std::size_t source;
        std::size_t packet;
    };
    std::vector<Entry> order;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        // Packets are later written under their position in sources, so the index the muxer gives
        // must equal it.
        EXPECT_EQ(muxer.AddStream(sources[s].stream.codec), s);
        for (std::size_t p = 0; p < sources[s].stream.packets.size(); ++p)
            order.push_back({sources[s].stream.packets[p]->GetDts(), s, p});
    }
    // Entries go in stream by stream, so a stable sort keeps the lower stream first on equal
    // times. With video at 0 and 40000 and audio at 0 and 21333 the order is video 0, audio 0,
    // audio 21333, video 40000.
    std::stable_sort(order.begin(), order.end(),
                     [](const Entry& a, const Entry& b) { return a.time < b.time; });
    // Only after the times are collected and sorted; dropping them earlier would leave every entry
    // of the stream with NO_TIME.
    for (Source& source : sources)
        if (source.dropDts)
            for (const SP<DataPacket>& packet : source.stream.packets)
                packet->SetDts(IDataPacket::NO_TIME);
    muxer.WriteHeader(1);
    for (const Entry& entry : order)
        muxer.Write(static_cast<Index>(entry.source), sources[entry.source].stream.packets[entry.packet]);
    muxer.Close();
}

// Packets are stored in decoding order, so a PTS lower than the one before it means reordering.
// PTS 0, 3, 1 gives true at the third packet; fewer than two packets give false.
bool HasReorderedPackets(const EncodedStream& stream)
{
    for (std::size_t i = 1; i < stream.packets.size(); ++i)
        if (stream.packets[i]->GetPts() < stream.packets[i - 1]->GetPts())
            return true;
    return false;
}

EncodedStream H264(bool globalHeader, int frames = 24)
{
    VideoSettings settings;
    settings.encoder = "libx264";
    settings.frames = frames;
    settings.bFrames = 2;
    settings.globalHeader = globalHeader;
    // The ultrafast preset of x264 turns B-frames off, so they are asked for explicitly. b-adapt=0
    // fixes their pattern instead of leaving it to the content, and b-pyramid=none keeps them from
    // serving as references, which makes the reordering predictable.
    settings.options = {
        {"preset", "ultrafast"}, {"bf", "2"}, {"x264-params", "log=-1:b-adapt=0:b-pyramid=none"}};
    return EncodeVideo(settings);
}

EncodedStream Video(const std::string& encoder, AVPixelFormat format, bool globalHeader, int frames,
                    AVRational fps = {25, 1}, std::map<std::string, std::string> options = {})
{
    VideoSettings settings;
    settings.encoder = encoder;
    settings.pixelFormat = format;
    settings.globalHeader = globalHeader;
    settings.frames = frames;
    settings.fps = fps;
    settings.options = std::move(options);
    return EncodeVideo(settings);
}

EncodedStream Audio(const std::string& encoder, AVSampleFormat format, bool globalHeader)
{
    AudioSettings settings;
    settings.encoder = encoder;
    settings.sampleFormat = format;
    settings.globalHeader = globalHeader;
    return EncodeAudio(settings);
}

// One container round trip. The sources come from a function, so encoding runs only when the case
// is reached and inside its trace. codecs lists the expected codecs in the order of the sources,
// and toSink collects the output in memory instead of a file.
struct EndToEndCase
{
    std::string name;
    std::string container;
    std::function<std::vector<Source>()> sources;
    std::string demuxer;
    std::vector<AVCodecID> codecs;
    bool toSink = false;
};

TEST(MediaMuxEndToEndTest, FilesReadBackWithEveryPacket)
{
    const EndToEndCase cases[] = {
        {"MP4, H.264 with B-frames and AAC",
         F::FORMAT_MP4,
         [] {
             return std::vector<Source>{{H264(true)}, {Audio("aac", AV_SAMPLE_FMT_FLTP, true)}};
         },
         "mov,mp4,m4a,3gp,3g2,mj2",
         {AV_CODEC_ID_H264, AV_CODEC_ID_AAC}},
        {"MP4, H.264 with B-frames without decoding times",
         F::FORMAT_MP4,
         [] {
             // dropDts is set: the packets arrive in decoding order but with PTS alone, so the
             // muxer must find increasing DTS that fit the B-frames.
             return std::vector<Source>{{H264(true), true}};
         },
         "mov,mp4,m4a,3gp,3g2,mj2",
         {AV_CODEC_ID_H264}},
        {"MOV, MPEG-4 and PCM",
         F::FORMAT_MOV,
         [] {
             return std::vector<Source>{{Video("mpeg4", AV_PIX_FMT_YUV420P, true, 12)},
                                        {Audio("pcm_s16le", AV_SAMPLE_FMT_S16, false)}};
         },
         "mov,mp4,m4a,3gp,3g2,mj2",
         {AV_CODEC_ID_MPEG4, AV_CODEC_ID_PCM_S16LE}},
        {"MOV into a sink, lossless UT Video",
         F::FORMAT_MOV,
         [] {
             std::vector<Source> sources{{Video("utvideo", AV_PIX_FMT_YUV420P, true, 5)}};
             sources[0].stream.codec->SetTag(IFormatCodec::TAG_LOSSLESS, true);
             return sources;
         },
         "mov,mp4,m4a,3gp,3g2,mj2",
         {AV_CODEC_ID_UTVIDEO},
         true},
        {"MP4, H.265",
         F::FORMAT_MP4,
         [] {
             return std::vector<Source>{{Video("libx265", AV_PIX_FMT_YUV420P, true, 6, {25, 1},
                                               {{"x265-params", "log-level=none"}})}};
         },
         "mov,mp4,m4a,3gp,3g2,mj2",
         {AV_CODEC_ID_HEVC}},
        {"MPEG program stream",
         F::FORMAT_MPEG,
         [] { return std::vector<Source>{{Video("mpeg4", AV_PIX_FMT_YUV420P, false, 12)}}; },
         "mpeg",
         {AV_CODEC_ID_MPEG4}},
        {"MPEG transport stream, H.264 and AAC",
         F::FORMAT_MPEG2TS,
         [] {
             return std::vector<Source>{{H264(false)}, {Audio("aac", AV_SAMPLE_FMT_FLTP, true)}};
         },
         "mpegts",
         {AV_CODEC_ID_H264, AV_CODEC_ID_AAC}},
        {"GIF",
         F::FORMAT_GIF,
         [] {
             return std::vector<Source>{{Video("gif", AV_PIX_FMT_RGB8, false, 6, {10, 1})}};
         },
         "gif",
         {AV_CODEC_ID_GIF}},
        {"PNG by path",
         F::FORMAT_PNG,
         [] { return std::vector<Source>{{Video("png", AV_PIX_FMT_RGB24, false, 1)}}; },
         "png_pipe",
         {AV_CODEC_ID_PNG}},
        {"JPEG into a sink",
         F::FORMAT_JPEG,
         [] { return std::vector<Source>{{Video("mjpeg", AV_PIX_FMT_YUVJ420P, false, 1)}}; },
         "jpeg_pipe",
         {AV_CODEC_ID_MJPEG},
         true},
    };
    TempDir dir;
    for (const EndToEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Source> sources = c.sources();
        const SP<IFormatFile> format = IFormatFile::Create(c.container);
        format->SetTag(F::TAG_TITLE, "Holiday");
        const std::string path = dir / (c.name + ".out");
        const SP<Core::DataOutputString> sink(new Core::DataOutputString);
        const SP<Core::IDataOutput> output =
            c.toSink ? SP<Core::IDataOutput>(sink) : Core::DataOutputFile::Create(path);
        const SP<IMuxer> muxer = MediaMux::Create(format, output);
        ASSERT_NO_THROW(MuxAll(*muxer, sources));
        // ReadBack takes a path, so the bytes collected in memory go to the file a direct output
        // would have used.
        if (c.toSink)
            WriteBytes(path, sink->GetString());

        const ReadFile file = ReadBack(path);
        EXPECT_EQ(file.format, c.demuxer);
        ASSERT_EQ(file.streams.size(), c.codecs.size());
        for (std::size_t s = 0; s < c.codecs.size(); ++s) {
            SCOPED_TRACE(s);
            const ReadStream& stream = file.streams[s];
            EXPECT_EQ(stream.codec, c.codecs[s]);
            EXPECT_EQ(stream.dts.size(), sources[s].stream.packets.size());
            // Looks for neighbours where the first DTS is not below the second; finding none means
            // strictly increasing times. 0, 512, 512 would fail on the last pair.
            EXPECT_TRUE(std::adjacent_find(stream.dts.begin(), stream.dts.end(),
                                           std::greater_equal<std::int64_t>()) == stream.dts.end());
        }
        if (c.container == F::FORMAT_MP4 || c.container == F::FORMAT_MOV) {
            EXPECT_EQ(file.metadata.count("title") ? file.metadata.at("title") : "", "Holiday");
        }
        // Makes sure the encoder did reorder; without B-frames the H.264 cases would pass without
        // exercising reordered times.
        if (c.codecs[0] == AV_CODEC_ID_H264) {
            EXPECT_TRUE(HasReorderedPackets(sources[0].stream)) << "no B-frames";
        }
        if (c.codecs[0] == AV_CODEC_ID_HEVC) {
            // FFmpeg by default tags HEVC in MP4 as hev1, so hvc1 shows that the muxer picked the
            // tag itself.
            EXPECT_EQ(file.streams[0].tag, MKTAG('h', 'v', 'c', '1'));
        }
    }
}

// Each flag shows in the raw bytes or the metadata: progressive reading puts moov, the index,
// before mdat, the media data, while the iTunes mode leaves moov behind mdat and drops the Zelbor
// metadata.
TEST(MediaMuxEndToEndTest, Mp4FlagsShowInTheFile)
{
    struct Case
    {
        std::string name;
        std::vector<std::pair<std::string, bool>> tags;
        bool moovFirst;
        bool ownMetadata;
    };
    const Case cases[] = {
        {"progressive", {{F::TAG_PROGRESSIVE_READ, true}}, true, true},
        {"iTunes", {{F::TAG_MP4_ITUNES_COMPATIBLE_MODE, true}}, false, false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Source> sources{{Video("mpeg4", AV_PIX_FMT_YUV420P, true, 5)}};
        const SP<IFormatFile> format = IFormatFile::Create(F::FORMAT_MP4);
        for (const auto& tag : c.tags)
            format->SetTag(tag.first, tag.second);
        format->SetZelborSpecificMetadata("{\"edits\":1}");
        const std::string path = dir / (c.name + ".mp4");
        MuxAll(*MediaMux::Create(format, new PathOutput(path)), sources);

        const std::string bytes = ReadBytes(path);
        // npos is the largest value, so without these two checks a missing mdat would count as
        // moov coming first.
        ASSERT_NE(bytes.find("moov"), std::string::npos);
        ASSERT_NE(bytes.find("mdat"), std::string::npos);
        EXPECT_EQ(bytes.find("moov") < bytes.find("mdat"), c.moovFirst);
        const ReadFile file = ReadBack(path);
        EXPECT_EQ(file.metadata.count("zelborMetadata") == 1, c.ownMetadata);
        EXPECT_EQ(file.streams.at(0).dts.size(), 5u);
    }
}

// Runs in a folder of its own, as the current folder, for relative paths.
class CurrentFolder
{
public:
    explicit CurrentFolder(const std::filesystem::path& folder) : m_old(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(m_old); }

private:
    std::filesystem::path m_old;
};

// FFmpeg would read these names as an image number pattern, a pipe to standard output and a URL.
// The muxer must instead create a file with exactly that name in the current folder.
TEST(MediaMuxEndToEndTest, PathsAreLocalFilesWhateverTheyLookLike)
{
    struct Case
    {
        std::string path;
        std::string container;
        std::vector<std::pair<std::string, bool>> tags;
        std::function<EncodedStream()> stream;
        // Goes to ReadBack. The PNG case names png_pipe because FFmpeg's image2 demuxer would
        // expand %03d itself.
        const char* demuxer;
    };
    const Case cases[] = {
        {"frame%03d.png",
         F::FORMAT_PNG,
         {},
         [] { return Video("png", AV_PIX_FMT_RGB24, false, 1); },
         "png_pipe"},
        {"pipe:1",
         F::FORMAT_MPEGTS,
         {},
         [] { return Video("mpeg4", AV_PIX_FMT_YUV420P, false, 3); },
         nullptr},
        // Fast start reads the file back through the same local name.
        {"http:clip.mp4",
         F::FORMAT_MP4,
         {{F::TAG_PROGRESSIVE_READ, true}},
         [] { return Video("mpeg4", AV_PIX_FMT_YUV420P, true, 3); },
         nullptr},
    };
    TempDir dir;
    // Declared after dir, so it is destroyed first and the old folder is current again before dir
    // goes away.
    CurrentFolder current(dir.Path());
    std::set<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<Source> sources{{c.stream()}};
        const SP<IFormatFile> format = IFormatFile::Create(c.container);
        for (const auto& tag : c.tags)
            format->SetTag(tag.first, tag.second);
        ASSERT_NO_THROW(MuxAll(*MediaMux::Create(format, new PathOutput(c.path)), sources));
        expected.insert(c.path);
        const std::vector<std::string> files = dir.Files();
        // The set grows by one name a case, so an extra file, or one under a changed name, fails
        // here.
        EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), expected);
        // The file: prefix makes FFmpeg treat the rest as a local name; a bare pipe:1 would be
        // opened as a pipe.
        EXPECT_EQ(ReadBack("file:" + c.path, c.demuxer).streams.at(0).dts.size(),
                  sources[0].stream.packets.size());
    }
    const std::string mp4 = ReadBytes("http:clip.mp4");
    EXPECT_LT(mp4.find("moov"), mp4.find("mdat"));
}

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
