/*
 * Runs MediaMux from adding streams to writing the header. The tests build small format codecs,
 * pass them to AddStream and read the results from the libavformat context that the muxer exposes.
 * The header tests then call WriteHeader(1) and compare an output that names a path with one that
 * only takes bytes. Streams have to come before the header, because AddStream throws once it is
 * written. Where a test walks through a table of cases, each row gets a new muxer, so no state
 * passes from one row to the next.
 */
#include <MediaMux/MediaMux.h>

#include "MuxTestSupport.h"

#include <MediaCore/Frames/Blob.h>

#include <BaseRuntime/DataIO/DataOutputString.h>
#include <BaseRuntime/Exceptions/MuxerException.h>
#include <BaseRuntime/Exceptions/TranscodingErrors.h>

#include <Testing/CatchAs.h>
#include <Testing/LogCapture.h>

#include <gtest/gtest.h>

#include <boost/exception/get_error_info.hpp>

extern "C" {
#include <libavutil/spherical.h>
}

namespace Zelbor {
namespace Proc {
namespace {

using namespace MuxTest;
using F = IFormatFile;

// Has to agree with the text the muxer logs, wording included, or the rows that expect a warning
// fail.
const std::string PRIVATE_DATA_WARNING =
    "Encoder have to provide private data, but there is no any, file may be corrupted";

// Without an output the muxer gets one that collects bytes in memory, so tests that stop at
// AddStream need no file.
SP<MediaMux> MakeMuxer(const std::string& container, const SP<Core::IDataOutput>& output = nullptr)
{
    return SP<MediaMux>(new MediaMux(IFormatFile::Create(container),
                                     output ? output : SP<Core::IDataOutput>(new Core::DataOutputString)));
}

// The rate is passed as a ratio and not as a floating-point number, so 30000/1001 reaches the
// muxer exactly.
SP<IFormatCodecVideo> Video(const std::string& codecId, long long fpsNum = 25, long long fpsDen = 1)
{
    const SP<IFormatCodecVideo> video = IFormatCodecVideo::Create();
    video->SetTag(IFormatCodec::TAG_CODEC_ID, codecId);
    video->InitByPixelAspect(64, 48, 1, 1);
    video->SetTag(IFormatCodecVideo::TAG_FPS, Core::Property::RatioType(fpsNum, fpsDen));
    return video;
}

// Rate and codec vary; stereo s16 is fixed, which is enough because nothing is encoded from this
// description.
SP<IFormatCodecAudio> Audio(const std::string& codecId, int sampleRate)
{
    const SP<IFormatCodecAudio> audio = IFormatCodecAudio::Create();
    audio->SetTag(IFormatCodec::TAG_CODEC_ID, codecId);
    audio->SetTag(IFormatCodecAudio::TAG_SAMPLE_RATE, sampleRate);
    audio->SetTag(IFormatCodecAudio::TAG_CHANNELS, 2);
    audio->SetTag(IFormatCodecAudio::TAG_SAMPLE_FORMAT, std::string("s16"));
    return audio;
}

// The content is arbitrary: the warning test depends only on private data being present.
SP<const Proc::IBlob> SomeBytes()
{
    const char bytes[] = {1, 2, 3, 4};
    return SP<const Proc::IBlob>(new Blob(bytes, sizeof bytes));
}

// Compares the fields and not the values: 1/25 and 2/50 count as different. av_cmp_q would call
// those two equal and has no useful answer for 0/0, which the audio case expects.
bool SameRational(AVRational a, AVRational b)
{
    return a.num == b.num && a.den == b.den;
}

TEST(MediaMuxStreamsTest, StreamsAreNumberedInCallOrderWithTheirCodecs)
{
    const SP<MediaMux> muxer = MakeMuxer(F::FORMAT_MOV);
    const SP<IFormatCodec> video = Video("mpeg4");
    const SP<IFormatCodec> audio = Audio("pcm_s16le", 44100);
    EXPECT_EQ(muxer->AddStream(video), 0u);
    EXPECT_EQ(muxer->AddStream(audio), 1u);
    // Fatal on purpose, since the next lines index both entries.
    ASSERT_EQ(muxer->GetCodecs().size(), 2u);
    EXPECT_EQ(muxer->GetCodecs()[0], video);
    EXPECT_EQ(muxer->GetCodecs()[1], audio);
    ASSERT_EQ(muxer->GetContext()->nb_streams, 2u);
    EXPECT_EQ(muxer->GetContext()->streams[0]->codecpar->codec_id, AV_CODEC_ID_MPEG4);
    EXPECT_EQ(muxer->GetContext()->streams[1]->codecpar->codec_id, AV_CODEC_ID_PCM_S16LE);
    // avformat_new_stream leaves start_time at AV_NOPTS_VALUE, so zero shows that the muxer set
    // it.
    EXPECT_EQ(muxer->GetContext()->streams[0]->start_time, 0);
}

TEST(MediaMuxStreamsTest, TimeBasesFollowFrameAndSampleRates)
{
    struct Case
    {
        std::string name;
        SP<IFormatCodec> codec;
        // The inverse of the rate: 25/1 gives 1/25 and 44100 Hz gives 1/44100. GIF is the
        // exception with 1/100, as its frame delays are stored in hundredths of a second.
        AVRational timeBase;
        // For audio this stays 0/0, the value of a stream whose frame rate was not touched. For
        // GIF it keeps 30000/1001 although the time base doesn't follow it.
        AVRational frameRate;
    };
    const Case cases[] = {
        {"25 fps", Video("mpeg4", 25, 1), {1, 25}, {25, 1}},
        {"NTSC", Video("h264", 30000, 1001), {1001, 30000}, {30000, 1001}},
        {"44.1 kHz", Audio("pcm_s16le", 44100), {1, 44100}, {0, 0}},
        {"GIF", Video("gif", 30000, 1001), {1, 100}, {30000, 1001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The GIF case goes into MOV like the others, so its 1/100 comes from the codec and not
        // from the container.
        const SP<MediaMux> muxer = MakeMuxer(F::FORMAT_MOV);
        muxer->AddStream(c.codec);
        // Read before any header is written, because avformat_write_header may replace time_base
        // with one the container prefers.
        const AVStream* stream = muxer->GetContext()->streams[0];
        EXPECT_TRUE(SameRational(stream->time_base, c.timeBase))
            << stream->time_base.num << "/" << stream->time_base.den;
        EXPECT_TRUE(SameRational(stream->avg_frame_rate, c.frameRate))
            << stream->avg_frame_rate.num << "/" << stream->avg_frame_rate.den;
    }
}

TEST(MediaMuxStreamsTest, CodecTags)
{
    // Precondition of the cases: MPEG-TS has no codec-tag table, MOV has one.
    ASSERT_EQ(av_guess_format("mpegts", nullptr, nullptr)->codec_tag, nullptr);
    ASSERT_NE(av_guess_format("mov", nullptr, nullptr)->codec_tag, nullptr);
    // MKTAG puts the first character in the lowest byte, so 'hvc1' is 0x31637668.
    const std::uint32_t hvc1 = MKTAG('h', 'v', 'c', '1');
    const std::uint32_t given = MKTAG('a', 'b', 'c', 'd');
    struct Case
    {
        std::string container;
        std::string codec;
        bool lossless;
        // Zero means that the codec gets no TAG_FOURCC at all.
        std::uint32_t tag;
        std::uint32_t expected;
    };
    // HEVC ends up as hvc1 in each of its rows, even over a given tag. Otherwise a given tag is
    // kept when the stream isn't lossless. A lossless png loses its given tag: MOV supplies 'png '
    // from its table, while MPEG-TS has no table and leaves 0. The utvideo and hap rows keep their
    // given tags although they are lossless.
    const Case cases[] = {
        {F::FORMAT_MP4, "hevc", false, 0, hvc1},
        {F::FORMAT_MPEGTS, "hevc", false, given, hvc1},
        {F::FORMAT_MOV, "hevc", true, 0, hvc1},
        {F::FORMAT_MPEGTS, "hevc", true, 0, hvc1},
        {F::FORMAT_MPEGTS, "png", true, given, 0},
        {F::FORMAT_MPEGTS, "png", false, given, given},
        {F::FORMAT_MOV, "png", true, given, MKTAG('p', 'n', 'g', ' ')},
        {F::FORMAT_MOV, "png", false, given, given},
        {F::FORMAT_MPEGTS, "utvideo", true, MKTAG('U', 'L', 'Y', '0'), MKTAG('U', 'L', 'Y', '0')},
        {F::FORMAT_MOV, "hap", true, MKTAG('H', 'a', 'p', '1'), MKTAG('H', 'a', 'p', '1')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.container + " " + c.codec + (c.lossless ? " lossless" : ""));
        const SP<IFormatCodecVideo> video = Video(c.codec);
        if (c.tag)
            video->SetTag(IFormatCodec::TAG_FOURCC, static_cast<std::int64_t>(c.tag));
        if (c.lossless)
            video->SetTag(IFormatCodec::TAG_LOSSLESS, true);
        const SP<MediaMux> muxer = MakeMuxer(c.container);
        muxer->AddStream(video);
        EXPECT_EQ(muxer->GetContext()->streams[0]->codecpar->codec_tag, c.expected);
    }
}

TEST(MediaMuxStreamsTest, MissingPrivateDataIsWarnedOnlyWhereItMatters)
{
    struct Case
    {
        std::string name;
        std::string container;
        std::string codec;
        bool lossless;
        bool privateData;
        bool warned;
    };
    // The first two rows warn; each later row changes one condition and must be silent. So the
    // warning needs a codec and a container that both use global headers, no private data, and a
    // stream that is not lossless.
    const Case cases[] = {
        {"h264 in mp4", F::FORMAT_MP4, "h264", false, false, true},
        {"h264 in m4v", F::FORMAT_M4V, "h264", false, false, true},
        {"with private data", F::FORMAT_MP4, "h264", false, true, false},
        {"lossless", F::FORMAT_MP4, "h264", true, false, false},
        {"container without global headers", F::FORMAT_MPEGTS, "h264", false, false, false},
        {"codec without global header", F::FORMAT_MP4, "mjpeg", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SP<IFormatCodecVideo> video = Video(c.codec);
        if (c.lossless)
            video->SetTag(IFormatCodec::TAG_LOSSLESS, true);
        if (c.privateData)
            video->SetPrivateData(SomeBytes());
        // Has to exist before the muxer is made and the stream added, as the warning is expected
        // from those calls.
        Testing::LogCapture log;
        // The muxer is a temporary and is gone when this statement ends. No header is written, so
        // the warning can't depend on WriteHeader.
        MakeMuxer(c.container)->AddStream(video);
        EXPECT_EQ(log.Has(google::GLOG_WARNING, PRIVATE_DATA_WARNING), c.warned);
    }
}

TEST(MediaMuxStreamsTest, CoverPictureAndSphericalView)
{
    const SP<MediaMux> muxer = MakeMuxer(F::FORMAT_MP4);
    const SP<IFormatCodecVideo> cover = Video("mjpeg");
    cover->SetTag(IFormatCodecVideo::TAG_COVER_FLAG, true);
    cover->GetMetadata().SetChildT("title", std::string("front"));
    const SP<IFormatCodecVideo> spherical = Video("h264");
    spherical->SetSphericalInfo({90, -10, 5});
    const SP<IFormatCodecVideo> plain = Video("h264");
    // An explicit false must act like a missing flag: the stream keeps disposition 0 and gets no
    // metadata.
    plain->SetTag(IFormatCodecVideo::TAG_COVER_FLAG, false);
    muxer->AddStream(cover);
    muxer->AddStream(spherical);
    muxer->AddStream(plain);

    const AVStream* coverStream = muxer->GetContext()->streams[0];
    // Compares the whole map: the codec's own title must survive next to the disposition entry
    // that the muxer adds.
    EXPECT_EQ(ToMap(coverStream->metadata),
              (std::map<std::string, std::string>{{"title", "front"}, {"disposition", "attached_pic"}}));
    // 0x0400 is AV_DISPOSITION_ATTACHED_PIC; the mask allows other bits to be set as well.
    EXPECT_EQ(coverStream->disposition & 0x0400, 0x0400);
    const AVStream* plainStream = muxer->GetContext()->streams[2];
    EXPECT_EQ(plainStream->disposition, 0);
    EXPECT_TRUE(ToMap(plainStream->metadata).empty());

    for (int i = 0; i < 3; ++i) {
        const AVStream* stream = muxer->GetContext()->streams[i];
        SCOPED_TRACE(i);
        // Only stream 1, the spherical one, may carry side data. The check is fatal because
        // side_data[0] is read below.
        ASSERT_EQ(stream->nb_side_data, i == 1 ? 1 : 0);
        if (i != 1)
            continue;
        EXPECT_EQ(stream->side_data[0].type, AV_PKT_DATA_SPHERICAL);
        // The size of AVSphericalMapping: nine fields of four bytes, namely the projection, three
        // angles, four bounds and the padding.
        ASSERT_EQ(stream->side_data[0].size, 36u);
        const AVSphericalMapping* mapping =
            reinterpret_cast<const AVSphericalMapping*>(stream->side_data[0].data);
        EXPECT_EQ(mapping->projection, AV_SPHERICAL_EQUIRECTANGULAR);
        EXPECT_EQ(mapping->yaw, 90);
        EXPECT_EQ(mapping->pitch, -10);
        EXPECT_EQ(mapping->roll, 5);
        EXPECT_EQ(mapping->bound_left + mapping->bound_top + mapping->bound_right + mapping->bound_bottom,
                  0u);
        EXPECT_EQ(mapping->padding, 0u);
    }
}

TEST(MediaMuxStreamsTest, AFailedStreamLeavesNoStreamBehind)
{
    const SP<MediaMux> muxer = MakeMuxer(F::FORMAT_MOV);
    const SP<IFormatCodecVideo> noRate = Video("mpeg4");
    // Swaps the property tree for an empty one of the same name, which drops the frame rate set by
    // Video. The codec id is put back below, so the codec is still known and the missing values
    // cause the failure.
    noRate->GetProperty() = Core::Property(noRate->GetProperty().GetName());
    noRate->GetProperty().MakeContainer();
    noRate->SetTag(IFormatCodec::TAG_CODEC_ID, std::string("mpeg4"));
    // Video sets no TAG_FOURCC, and for utvideo that alone is expected to make AddStream throw.
    const SP<IFormatCodecVideo> utvideoWithoutTag = Video("utvideo");
    // Created directly because the Audio helper always sets a sample rate.
    const SP<IFormatCodecAudio> noSampleRate = IFormatCodecAudio::Create();
    noSampleRate->SetTag(IFormatCodec::TAG_CODEC_ID, std::string("aac"));

    // One muxer takes all three failures in turn, so anything left by one would show up in the
    // checks after it. The casts give the braced list a single element type.
    for (const SP<IFormatCodec>& codec :
         {SP<IFormatCodec>(noRate), SP<IFormatCodec>(utvideoWithoutTag), SP<IFormatCodec>(noSampleRate)}) {
        EXPECT_ANY_THROW(muxer->AddStream(codec));
        EXPECT_EQ(muxer->GetContext()->nb_streams, 0u);
        EXPECT_TRUE(muxer->GetCodecs().empty());
    }
    // The next good stream still gets number 0, so the failed calls used up no index.
    EXPECT_EQ(muxer->AddStream(Video("mpeg4")), 0u);
    EXPECT_EQ(muxer->GetCodecs().size(), 1u);
}

TEST(MediaMuxHeaderTest, OnlyTheValueOneWritesTheHeader)
{
    TempDir dir;
    const std::string path = dir / "clip.mov";
    const SP<MediaMux> muxer = MakeMuxer(F::FORMAT_MOV, SP<Core::IDataOutput>(new PathOutput(path)));
    muxer->AddStream(Video("mpeg4"));
    // The ignored values come first, on the same muxer, which shows that they leave it able to
    // write its header afterwards.
    for (int value : {0, 2, -1}) {
        muxer->WriteHeader(value);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_TRUE(muxer->GetQueues().empty());
        // With a path output the muxer opens the file itself, so a null pb means that nothing was
        // opened yet.
        EXPECT_EQ(muxer->GetContext()->pb, nullptr);
    }
    muxer->WriteHeader(1);
    EXPECT_TRUE(std::filesystem::exists(path));
    // The packet queues appear with the header, one for the single stream; before it the list was
    // empty.
    EXPECT_EQ(muxer->GetQueues().size(), 1u);
    // The set of streams is fixed once the header is out, and the refused call must not leave a
    // second stream in the context.
    EXPECT_THROW(muxer->AddStream(Video("mpeg4")), MuxerException);
    EXPECT_EQ(muxer->GetContext()->nb_streams, 1u);
}

TEST(MediaMuxHeaderTest, APathIsOpenedByTheMuxerASinkNever)
{
    TempDir dir;
    const std::string path = dir / "clip.mov";
    const SP<MediaMux> toPath = MakeMuxer(F::FORMAT_MOV, SP<Core::IDataOutput>(new PathOutput(path)));
    toPath->AddStream(Video("mpeg4"));
    // PathOutput::Write accepts nothing, so bytes found in the file can only come from the muxer
    // opening the path.
    toPath->WriteHeader(1);
    // The header is on disk already (ftyp first), not in the output object.
    EXPECT_EQ(ReadBytes(path).substr(4, 4), "ftyp");

    const SP<Core::DataOutputString> sink(new Core::DataOutputString);
    const SP<MediaMux> toSink = MakeMuxer(F::FORMAT_MOV, sink);
    // Taken before the header so that the later comparison shows WriteHeader keeping this IO
    // context instead of opening another.
    const AVIOContext* customIO = toSink->GetContext()->pb;
    toSink->AddStream(Video("mpeg4"));
    toSink->WriteHeader(1);
    EXPECT_EQ(toSink->GetContext()->pb, customIO);
    EXPECT_EQ(sink->GetString().substr(4, 4), "ftyp");
}

TEST(MediaMuxHeaderTest, HeaderFailures)
{
    TempDir dir;
    struct Case
    {
        std::string name;
        std::string container;
        SP<Core::IDataOutput> output;
        std::string codec;
        std::string description;
        // Empty when the exception is expected to carry no file name.
        std::string filename;
        // Zero when the exception is expected to carry no error code.
        int code;
    };
    // The folder in this path is never created, so opening the file fails before a byte is
    // written.
    const std::string missing = dir / "no folder/clip.mp4";
    const std::string gif = dir / "clip.gif";
    // The rows fail at different steps. The missing folder stops the open, so the error names the
    // file. /dev/full is a Linux device that opens normally and refuses writes, and FullOutput
    // refuses them without a path; both give the same message and no file name. The GIF row opens
    // its file, but libavformat rejects mpeg4 in that container, which yields a file name without
    // an error code.
    const Case cases[] = {
        {"missing folder", F::FORMAT_MP4, new PathOutput(missing), "mpeg4",
         "Can't create output file (No such file or directory)", missing, CannotWriteOutput},
        {"full disk", F::FORMAT_MP4, new PathOutput("/dev/full"), "mpeg4", "No space left on device", "",
         CannotWriteOutput},
        {"sink taking no bytes", F::FORMAT_MOV, new FullOutput, "mpeg4", "No space left on device", "",
         CannotWriteOutput},
        {"codec the container cannot hold", F::FORMAT_GIF, new PathOutput(gif), "mpeg4",
         "Can't write header (Invalid argument)", gif, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SP<MediaMux> muxer = MakeMuxer(c.container, c.output);
        muxer->AddStream(Video(c.codec));
        const MuxerException error = Testing::CatchAs<MuxerException>([&] { muxer->WriteHeader(1); });
        EXPECT_STREQ(error.what(), c.description.c_str());
        // get_error_info returns null for a tag that isn't attached, which the next line turns
        // into an empty string.
        const std::string* filename = boost::get_error_info<TagFilename>(error);
        EXPECT_EQ(filename ? *filename : std::string(), c.filename);
        const TranscodingErrors* code = boost::get_error_info<TagTranscodingErrorCode>(error);
        EXPECT_EQ(code ? static_cast<int>(*code) : 0, c.code);
        // Queues belong to a muxer whose header was written, so a failed attempt must leave none.
        EXPECT_TRUE(muxer->GetQueues().empty());
        // No trailer follows a failed header, and closing finishes quietly.
        Testing::LogCapture log;
        EXPECT_NO_THROW(muxer->Close());
        EXPECT_TRUE(log.Lines(google::GLOG_ERROR).empty());
    }
}

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
