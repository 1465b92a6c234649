/*
 * Checks the helpers that translate between the runtime's own types and FFmpeg's: output
 * callbacks, error texts, logging, time units, metadata, codec parameters, packets and decoded
 * pictures. The tests feed a helper known values and compare the outcome with the fields or bytes
 * expected, and the codec parameter tests also convert back again. FaultyOutput plays a failing
 * device, while MakeDecoded supplies the random pictures that the frame tests copy or convert.
 * Objects from FFmpeg's C API sit in smart pointers or are freed by hand at the end of a test.
 */
#include <MediaCore/AvHelpers/AvCodecParameters.h>
#include <MediaCore/AvHelpers/AvError.h>
#include <MediaCore/AvHelpers/AvFrames.h>
#include <MediaCore/AvHelpers/AvIO.h>
#include <MediaCore/AvHelpers/AvLog.h>
#include <MediaCore/AvHelpers/AvMetadata.h>
#include <MediaCore/AvHelpers/AvPixelFormats.h>
#include <MediaCore/AvHelpers/AvTime.h>
#include <MediaCore/Codecs/IFormatCodecAudio.h>
#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Frames/Blob.h>
#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/Media/DataPacket.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/DataIO/DataOutputString.h>
#include <BaseRuntime/Exceptions/Exception.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <Testing/LogCapture.h>
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
}

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

using Conf::IFormatCodec;
using Conf::IFormatCodecAudio;
using Conf::IFormatCodecVideo;

// The same value as FFmpeg's AV_NOPTS_VALUE, which marks a missing time.
constexpr std::int64_t NONE = std::numeric_limits<std::int64_t>::min();

// An output that takes at most `limit` bytes per write, or throws.
class FaultyOutput : public virtual Core::IDataOutput
{
public:
    explicit FaultyOutput(std::size_t limit, bool throws = false) : m_limit(limit), m_throws(throws) {}
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    ioPath GetPath() const override { return ioPath(); }
    // The limit applies to each call by itself, so a write after a short one is again accepted up
    // to the limit.
    std::size_t Write(const void*, std::size_t size) override
    {
        if (m_throws)
            throw std::runtime_error("device gone");
        return size < m_limit ? size : m_limit;
    }
    std::int64_t Seek(std::int64_t, int) override
    {
        if (m_throws)
            throw std::runtime_error("device gone");
        return -1;
    }

private:
    RefCountImpl m_refCount;
    std::size_t m_limit;
    bool m_throws;
};

int Write(Core::IDataOutput* output, const std::string& bytes)
{
    // FFWriteCallback takes a non-const buffer, so the bytes are copied. For an empty string
    // &copy[0] is the terminator, which keeps the pointer valid for a size of 0.
    std::string copy = bytes;
    return FFWriteCallback(output, reinterpret_cast<unsigned char*>(&copy[0]), static_cast<int>(copy.size()));
}

TEST(AvIOTest, CallbacksWriteAndSeekThroughTheOutput)
{
    const SP<Core::DataOutputString> sink(new Core::DataOutputString());
    Core::IDataOutput* output = sink.get();

    EXPECT_EQ(Write(output, "hello"), 5);
    EXPECT_EQ(FFSeekWCallback(output, 0, SEEK_SET), 0);
    EXPECT_EQ(Write(output, "J"), 1);
    // The size leaves the position where it was.
    EXPECT_EQ(FFSeekWCallback(output, 0, AVSEEK_SIZE), 5);
    // At position 1 this replaces the e; had the query left the output at 5, the E would follow
    // the o.
    EXPECT_EQ(Write(output, "E"), 1);
    EXPECT_EQ(FFSeekWCallback(output, 1, SEEK_CUR), 3);
    // Two past the end of 5 is allowed and gives 7; AVSEEK_FORCE is a flag added to the origin and
    // must not change the result.
    EXPECT_EQ(FFSeekWCallback(output, 2, SEEK_END | AVSEEK_FORCE), 7);
    EXPECT_EQ(Write(output, "!"), 1);
    // The gap at positions 5 and 6 is filled with zeros. The length is given because a plain C
    // string would end at the first zero byte.
    EXPECT_EQ(sink->GetString(), std::string("JEllo\0\0!", 8));

    // A negative position and an origin that does not exist are refused, and the SEEK_CUR check
    // after them shows that both left the position at 8.
    EXPECT_LT(FFSeekWCallback(output, -1, SEEK_SET), 0);
    EXPECT_LT(FFSeekWCallback(output, 0, 7), 0);
    EXPECT_EQ(FFSeekWCallback(output, 0, SEEK_CUR), 8);
    EXPECT_EQ(Write(output, ""), 0);
}

TEST(AvIOTest, CallbacksReportOutputFailuresAsFFmpegErrors)
{
    // Takes 3 bytes per write, so 3 succeed and the 4-byte write comes back short, which the
    // callback reports as a full device.
    const SP<FaultyOutput> full(new FaultyOutput(3));
    EXPECT_EQ(Write(full.get(), "abc"), 3);
    EXPECT_EQ(Write(full.get(), "abcd"), AVERROR(ENOSPC));
    EXPECT_LT(FFSeekWCallback(full.get(), 0, SEEK_SET), 0);
    EXPECT_LT(FFSeekWCallback(full.get(), 0, AVSEEK_SIZE), 0);

    // The limit of 100 plays no part here, as both methods throw first. The exception must end in
    // the callback as AVERROR(EIO), because it cannot pass through FFmpeg's C code.
    const SP<FaultyOutput> broken(new FaultyOutput(100, true));
    EXPECT_EQ(Write(broken.get(), "abc"), AVERROR(EIO));
    EXPECT_EQ(FFSeekWCallback(broken.get(), 0, SEEK_SET), AVERROR(EIO));
}

// A WAV muxer goes back to the header to write the sizes: the file is right only when writing and
// seeking both reach the output.
TEST(AvIOTest, MuxerWritesAWaveFileThroughTheCallbacks)
{
    const SP<Core::DataOutputString> sink(new Core::DataOutputString());
    const int bufferSize = 4096;
    // Allocated with av_malloc because libavformat may free or replace the buffer itself.
    auto* buffer = static_cast<unsigned char*>(av_malloc(bufferSize));
    // The cast to IDataOutput* comes before the pointer becomes a void*, since a base class can
    // sit at another address than the whole object. The 1 makes the context writable.
    AVIOContext* io = avio_alloc_context(buffer, bufferSize, 1, static_cast<Core::IDataOutput*>(sink.get()),
                                         nullptr, &FFWriteCallback, &FFSeekWCallback);
    ASSERT_NE(io, nullptr);
    AVFormatContext* context = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&context, nullptr, "wav", nullptr), 0);
    context->pb = io;

    const SP<IFormatCodecAudio> codec = IFormatCodecAudio::Create();
    codec->SetTag(IFormatCodec::TAG_CODEC_ID, IFormatCodecAudio::CODEC_ID_PCM_S16LE);
    codec->SetTag(IFormatCodecAudio::TAG_SAMPLE_RATE, 8000);
    codec->SetTag(IFormatCodecAudio::TAG_CHANNELS, 1);
    codec->SetTag(IFormatCodecAudio::TAG_SAMPLE_FORMAT, std::string("s16"));
    AVStream* stream = avformat_new_stream(context, nullptr);
    ASSERT_NE(stream, nullptr);
    FormatCodecToCodecParameters(*codec, stream->codecpar);
    stream->time_base = {1, 8000};

    ASSERT_GE(avformat_write_header(context, nullptr), 0);
    // 200 bytes of 16-bit mono are 100 samples, which is the duration of 100 set below in units of
    // 1/8000 s.
    const std::vector<std::uint8_t> samples(200, 0x11);
    const SP<DataPacket> packet = DataPacket::Create(samples.data(), samples.size());
    AVPacket* raw = packet->GetAVPacket();
    // The muxer reads the times from the AVPacket, so they are set there and not through
    // DataPacket's setters, which leave these fields alone.
    raw->pts = raw->dts = 0;
    raw->duration = 100;
    // Takes over the packet's reference, so raw is blank after this call.
    EXPECT_GE(av_interleaved_write_frame(context, raw), 0);
    EXPECT_GE(av_write_trailer(context), 0);
    // The format context goes first, as it still points to io. The buffer is then freed through
    // io->buffer, since the local pointer may be out of date by now.
    avformat_free_context(context);
    av_freep(&io->buffer);
    avio_context_free(&io);

    const std::string& file = sink->GetString();
    // 44 bytes is the size of a plain WAV header: 12 for RIFF, 24 for the format chunk and 8 for
    // the start of the data chunk.
    ASSERT_GT(file.size(), 44u);
    EXPECT_EQ(file.substr(0, 4), "RIFF");
    std::uint32_t riffSize = 0;
    // The field counts the bytes after the first 8, hence the subtraction. It is stored
    // little-endian and read here in host order.
    std::memcpy(&riffSize, file.data() + 4, 4);
    EXPECT_EQ(riffSize, file.size() - 8);
    EXPECT_EQ(file.substr(file.size() - 200), std::string(200, '\x11'));
}

TEST(AvErrorTest, DescriptionsAreFFmpegTexts)
{
    EXPECT_EQ(GetErrorDescriptionFFMPEG(AVERROR(ENOSPC)), "No space left on device");
    EXPECT_EQ(GetErrorDescriptionFFMPEG(AVERROR_EOF), "End of file");
    // A code without a text of its own still has to give something that is not empty.
    EXPECT_FALSE(GetErrorDescriptionFFMPEG(-123456789).empty());
}

TEST(AvLogTest, AMessageIsLoggedOncePerFileWithItsName)
{
    InstallAvLog();
    Testing::LogCapture log;
    // FFmpeg's own check, as its decoders run it on a picture too large for them.
    const auto check = [](unsigned height) { EXPECT_LT(av_image_check_size(40000, height, 0, nullptr), 0); };
    // a.png comes round again to show that its message is remembered after b.png: 15 failing calls
    // in this loop give three lines.
    for (const char* name : {"/photos/a.png", "/photos/b.png", "/photos/a.png"}) {
        const AvLogSource source(name);
        for (int look = 0; look < 3; ++look)
            check(40000);
        {
            // A nested source names its own file, and the outer one comes back after it.
            const AvLogSource inner("/photos/inner.png");
            check(40000);
        }
        // Runs under the outer name again; if that name were lost, an extra line without a file
        // would show up in the log.
        check(40000);
    }
    // No source is active, so the line has no file name, and the second identical call adds
    // nothing.
    check(40001);
    check(40001);
    EXPECT_EQ(log.Lines(google::GLOG_ERROR),
              (std::vector<std::string>{"FFmpeg: Picture size 40000x40000 is invalid (/photos/a.png)",
                                        "FFmpeg: Picture size 40000x40000 is invalid (/photos/inner.png)",
                                        "FFmpeg: Picture size 40000x40000 is invalid (/photos/b.png)",
                                        "FFmpeg: Picture size 40000x40001 is invalid"}));
}

TEST(AvTimeTest, GlobalTimesRoundToTheNearestStreamUnit)
{
    struct Case
    {
        std::int64_t time;
        AVRational timeBase;
        std::int64_t expected;
    };
    // Global times are in microseconds, so one unit of 1/25 s is 40000. At 1/90000, 5 gives 0.45
    // and rounds to 0 while 6 gives 0.54 and rounds to 1. A time base with a zero on either side
    // has no answer and gives NONE.
    const Case cases[] = {
        {40000, {1, 25}, 1},
        {20000, {1, 25}, 1},  // halves away from zero
        {19999, {1, 25}, 0},
        {-20000, {1, 25}, -1},
        {-19999, {1, 25}, 0},
        {1000000, {1001, 30000}, 30},
        {1000000, {1, 90000}, 90000},
        {5, {1, 90000}, 0},
        {6, {1, 90000}, 1},
        {1000000, {1, 44100}, 44100},
        {3600000000LL * 24 * 365, {1, 90000}, 90000LL * 3600 * 24 * 365},
        {NONE, {1, 25}, NONE},
        {1000, {0, 1}, NONE},
        {1000, {1, 0}, NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(global_to_stream(c.time, c.timeBase), c.expected)
            << c.time << " in " << c.timeBase.num << "/" << c.timeBase.den;

    // 1/90000 s is 11.1 microseconds and 1001/30000 s is 33366.7, so this direction rounds to the
    // nearest too.
    EXPECT_EQ(stream_to_global(1, {1, 25}), 40000);
    EXPECT_EQ(stream_to_global(1, {1, 90000}), 11);
    EXPECT_EQ(stream_to_global(1001, {1, 30000}), 33367);
    EXPECT_EQ(stream_to_global(NONE, {1, 25}), NONE);
}

TEST(AvMetadataTest, PutMetadataStoresReplacesAndRemoves)
{
    AVDictionary* dictionary = nullptr;
    PutMetadata(&dictionary, "title", "Holiday");
    PutMetadata(&dictionary, std::string("year"), std::string("2024"));
    PutMetadata(&dictionary, "tyer", std::string("2024"));
    PutMetadata(&dictionary, "title", "Summer");
    ASSERT_NE(dictionary, nullptr);
    // Four calls leave three entries, since the second title replaced the first.
    EXPECT_EQ(av_dict_count(dictionary), 3);
    EXPECT_STREQ(av_dict_get(dictionary, "title", nullptr, 0)->value, "Summer");
    EXPECT_STREQ(av_dict_get(dictionary, "tyer", nullptr, 0)->value, "2024");

    PutMetadata(&dictionary, "year", nullptr);
    EXPECT_EQ(av_dict_get(dictionary, "year", nullptr, 0), nullptr);
    EXPECT_THROW(PutMetadata(&dictionary, nullptr, "x"), Exception);
    EXPECT_THROW(PutMetadata(nullptr, "key", "x"), Exception);
    // Three less the removed year; the two calls that threw changed nothing.
    EXPECT_EQ(av_dict_count(dictionary), 2);
    av_dict_free(&dictionary);
}

struct FreeParameters
{
    // avcodec_parameters_free takes the address of a pointer and sets it to null; here that is the
    // deleter's own copy.
    void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
using ParametersPtr = std::unique_ptr<AVCodecParameters, FreeParameters>;

TEST(AvCodecParametersTest, VideoDescriptionFillsParametersAndComesBack)
{
    const std::vector<std::uint8_t> header = {0x01, 0x64, 0x00, 0x1f, 0xff};
    const SP<IFormatCodecVideo> codec = IFormatCodecVideo::Create();
    codec->SetTag(IFormatCodec::TAG_CODEC_ID, IFormatCodecVideo::CODEC_ID_H264);
    // 16:15 pixels show 720x576 as 4:3, since 720 * 16 / (576 * 15) is 1.333.
    codec->InitByPixelAspect(720, 576, 16, 15);
    codec->SetPixelFormat(PIX_FMT_YUV420P);
    codec->SetTag(IFormatCodec::TAG_FOURCC, std::int64_t{MKTAG('a', 'v', 'c', '1')});
    codec->SetTag(IFormatCodec::TAG_BITRATE, std::int64_t{4000000});
    codec->SetPrivateData(SP<const IBlob>(new Blob(header)));

    const ParametersPtr parameters(avcodec_parameters_alloc());
    FormatCodecToCodecParameters(SP<const IFormatCodec>(codec), parameters.get());
    EXPECT_EQ(parameters->codec_type, AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(parameters->codec_id, AV_CODEC_ID_H264);
    EXPECT_EQ(parameters->width, 720);
    EXPECT_EQ(parameters->height, 576);
    EXPECT_EQ(parameters->format, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(parameters->sample_aspect_ratio.num, 16);
    EXPECT_EQ(parameters->sample_aspect_ratio.den, 15);
    EXPECT_EQ(parameters->codec_tag, MKTAG('a', 'v', 'c', '1'));
    EXPECT_EQ(parameters->bit_rate, 4000000);
    ASSERT_EQ(parameters->extradata_size, 5);
    EXPECT_EQ(std::vector<std::uint8_t>(parameters->extradata, parameters->extradata + 5), header);
    // FFmpeg's parsers may read past the end of extradata, so zeroed padding must follow it, and
    // extradata_size does not count it.
    EXPECT_EQ(parameters->extradata[5], 0);  // padding

    const SP<IFormatCodec> back = CodecParametersToFormatCodec(*parameters);
    const auto* video = dynamic_cast<const IFormatCodecVideo*>(back.get());
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->GetCodecId(), IFormatCodecVideo::CODEC_ID_H264);
    EXPECT_EQ(video->GetFrameInfo(), (Conf::FrameInfo{720, 576, 16, 15}));
    EXPECT_EQ(video->GetPixelFormat(), PIX_FMT_YUV420P);
    EXPECT_EQ(video->GetProperty()[IFormatCodec::TAG_FOURCC].GetInt(), MKTAG('a', 'v', 'c', '1'));
    EXPECT_EQ(video->GetProperty()[IFormatCodec::TAG_BITRATE].GetInt(), 4000000);
    ASSERT_TRUE(video->GetPrivateData());
    EXPECT_EQ(
        std::vector<std::uint8_t>(video->GetPrivateData()->GetData(), video->GetPrivateData()->GetData() + 5),
        header);
}

TEST(AvCodecParametersTest, AudioDescriptionReplacesWhatTheParametersHeld)
{
    const SP<IFormatCodecVideo> video = IFormatCodecVideo::Create();
    video->SetTag(IFormatCodec::TAG_CODEC_ID, IFormatCodecVideo::CODEC_ID_PNG);
    video->InitByPixelAspect(64, 32, 1, 1);
    video->SetPrivateData(SP<const IBlob>(new Blob(std::vector<std::uint8_t>{1, 2, 3})));
    const ParametersPtr parameters(avcodec_parameters_alloc());
    // Leaves a size and 3 bytes of private data in the parameters, which the audio description
    // below has to clear away.
    FormatCodecToCodecParameters(*video, parameters.get());

    const SP<IFormatCodecAudio> audio = IFormatCodecAudio::Create();
    audio->SetTag(IFormatCodec::TAG_CODEC_ID, IFormatCodecAudio::CODEC_ID_AAC);
    audio->SetTag(IFormatCodecAudio::TAG_SAMPLE_RATE, 44100);
    audio->SetTag(IFormatCodecAudio::TAG_CHANNELS, 2);
    audio->SetTag(IFormatCodecAudio::TAG_SAMPLE_FORMAT, std::string("fltp"));
    audio->SetTag(IFormatCodecAudio::TAG_FRAME_SIZE, 1024);
    FormatCodecToCodecParameters(*audio, parameters.get());
    EXPECT_EQ(parameters->codec_type, AVMEDIA_TYPE_AUDIO);
    EXPECT_EQ(parameters->codec_id, AV_CODEC_ID_AAC);
    EXPECT_EQ(parameters->width, 0);
    EXPECT_EQ(parameters->extradata, nullptr);
    EXPECT_EQ(parameters->extradata_size, 0);
    EXPECT_EQ(parameters->sample_rate, 44100);
    EXPECT_EQ(parameters->ch_layout.nb_channels, 2);
    EXPECT_EQ(parameters->format, AV_SAMPLE_FMT_FLTP);
    EXPECT_EQ(parameters->frame_size, 1024);

    const SP<IFormatCodec> back = CodecParametersToFormatCodec(*parameters);
    ASSERT_NE(dynamic_cast<const IFormatCodecAudio*>(back.get()), nullptr);
    const Core::Property& tags = back->GetProperty();
    EXPECT_EQ(back->GetCodecId(), IFormatCodecAudio::CODEC_ID_AAC);
    EXPECT_EQ(tags[IFormatCodecAudio::TAG_SAMPLE_RATE].GetInt(), 44100);
    EXPECT_EQ(tags[IFormatCodecAudio::TAG_CHANNELS].GetInt(), 2);
    EXPECT_EQ(tags[IFormatCodecAudio::TAG_SAMPLE_FORMAT].GetString(), "fltp");
    EXPECT_EQ(tags[IFormatCodecAudio::TAG_FRAME_SIZE].GetInt(), 1024);
    EXPECT_FALSE(back->GetPrivateData());
}

TEST(AvCodecParametersTest, UnknownAndMissingCodecs)
{
    const ParametersPtr parameters(avcodec_parameters_alloc());
    const SP<IFormatCodecVideo> unnamed = IFormatCodecVideo::Create();
    // The description's class decides the codec type, so it is video even though no codec is
    // named.
    FormatCodecToCodecParameters(*unnamed, parameters.get());
    EXPECT_EQ(parameters->codec_type, AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(parameters->codec_id, AV_CODEC_ID_NONE);
    EXPECT_EQ(parameters->format, AV_PIX_FMT_NONE);
    EXPECT_EQ(CodecParametersToFormatCodec(*parameters)->GetCodecId(), IFormatCodec::CODEC_ID_NONE);

    // An unknown name gives AV_CODEC_ID_NONE and no exception, unlike the null arguments below.
    unnamed->SetTag(IFormatCodec::TAG_CODEC_ID, std::string("no such codec"));
    FormatCodecToCodecParameters(*unnamed, parameters.get());
    EXPECT_EQ(parameters->codec_id, AV_CODEC_ID_NONE);

    EXPECT_THROW(FormatCodecToCodecParameters(*unnamed, nullptr), Exception);
    EXPECT_THROW(FormatCodecToCodecParameters(SP<const IFormatCodec>(), parameters.get()), Exception);

    // A subtitle stream yields a null pointer and not an exception, so callers have to test the
    // result.
    parameters->codec_type = AVMEDIA_TYPE_SUBTITLE;
    EXPECT_FALSE(CodecParametersToFormatCodec(*parameters));
}

TEST(DataPacketTest, PacketsOwnOrShareTheirBytesAndKeepTheirOwnTimes)
{
    const SP<DataPacket> empty = DataPacket::Create();
    EXPECT_EQ(empty->GetSize(), 0u);
    EXPECT_EQ(empty->GetPts(), IDataPacket::NO_TIME);
    EXPECT_EQ(empty->GetDts(), IDataPacket::NO_TIME);
    // The time is 0 and not NO_TIME when unset; CreateRef below takes it from the packet's
    // duration.
    EXPECT_EQ(empty->GetTime(), 0);

    const std::string bytes = "encoded";
    const SP<DataPacket> packet = DataPacket::Create(bytes.data(), bytes.size());
    ASSERT_EQ(packet->GetSize(), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(packet->GetData()), packet->GetSize()), bytes);
    // Create copies the bytes, so the packet does not depend on the caller's buffer.
    EXPECT_NE(static_cast<const void*>(packet->GetData()), static_cast<const void*>(bytes.data()));
    packet->SetKeyFrame(true);
    packet->SetStreamIndex(2);
    EXPECT_TRUE(packet->GetAVPacket()->flags & AV_PKT_FLAG_KEY);
    EXPECT_EQ(packet->GetAVPacket()->stream_index, 2);
    packet->SetKeyFrame(false);
    EXPECT_FALSE(packet->IsKeyFrame());

    // The object's times are its own; the AVPacket's fields stay as they were.
    packet->SetPts(100);
    packet->SetDts(90);
    packet->SetTime(40);
    EXPECT_EQ(packet->GetAVPacket()->pts, AV_NOPTS_VALUE);

    AVPacket* source = packet->GetAVPacket();
    // Written straight into the AVPacket, with values that differ from the 100, 90 and 40 set
    // above, so the checks below show which set CreateRef reads.
    source->pts = 7;
    source->dts = 6;
    source->duration = 1;
    source->flags |= AV_PKT_FLAG_KEY;
    const SP<DataPacket> shared = DataPacket::CreateRef(source);
    // The same address: the reference shares the buffer and copies no bytes.
    EXPECT_EQ(shared->GetData(), packet->GetData());
    EXPECT_EQ(shared->GetPts(), 7);
    EXPECT_EQ(shared->GetDts(), 6);
    EXPECT_EQ(shared->GetTime(), 1);
    EXPECT_EQ(shared->GetStreamIndex(), 2);
    EXPECT_TRUE(shared->IsKeyFrame());
}

// A decoded picture of FFmpeg's own buffers (rows padded to 64 bytes) filled with random bytes.
FFmpeg::FramePtr MakeDecoded(AVPixelFormat format, int width, int height, std::uint32_t seed)
{
    FFmpeg::FramePtr decoded(av_frame_alloc());
    decoded->format = format;
    decoded->width = width;
    decoded->height = height;
    // EXPECT and not ASSERT, because an ASSERT needs a function that returns void.
    EXPECT_EQ(av_frame_get_buffer(decoded.get(), 64), 0);
    std::mt19937 random(seed);
    for (int i = 0; i < AV_NUM_DATA_POINTERS && decoded->buf[i]; ++i) {
        // Fills whole buffers, padding included, so a copy that took padding for pixels would not
        // match.
        for (std::size_t b = 0; b < decoded->buf[i]->size; ++b)
            decoded->buf[i]->data[b] = static_cast<std::uint8_t>(random());
    }
    return decoded;
}

TEST(AvFramesTest, FrameInfoTakesTheSizeAndTheReducedPixelAspect)
{
    struct Case
    {
        AVRational aspect;
        std::int32_t num;
        std::int32_t den;
    };
    // A common factor is divided out, as in 4/6 to 2/3, and an aspect that is zero, infinite or
    // negative becomes 1:1.
    const Case cases[] = {
        {{3937, 3937}, 1, 1}, {{4, 6}, 2, 3}, {{0, 1}, 1, 1}, {{1, 0}, 1, 1}, {{-2, 3}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.aspect.num) + "/" + std::to_string(c.aspect.den));
        // No pixel buffers are allocated, since the size and the aspect are enough for this call.
        const FFmpeg::FramePtr decoded(av_frame_alloc());
        decoded->width = 7;
        decoded->height = 5;
        decoded->sample_aspect_ratio = c.aspect;
        const Conf::FrameInfo info = FrameInfoOfDecoded(*decoded);
        EXPECT_EQ(info.width, 7u);
        EXPECT_EQ(info.height, 5u);
        EXPECT_EQ(info.aspectNum, c.num);
        EXPECT_EQ(info.aspectDen, c.den);
    }
}

// Formats the runtime knows keep their format and no converter is made; every row of every plane comes
// over from FFmpeg's padded rows, and PAL8 brings its palette.
TEST(AvFramesTest, KnownFormatsAreCopiedRowByRow)
{
    const FactoryDataVideo factory;
    for (const AVPixelFormat format : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_BGR24, AV_PIX_FMT_GRAY8,
                                       AV_PIX_FMT_PAL8, AV_PIX_FMT_BGRA, AV_PIX_FMT_YUV422P}) {
        SCOPED_TRACE(av_get_pix_fmt_name(format));
        // The odd 13x7 size makes the halved chroma planes round up, to 7x4 for YUV420P, and
        // leaves padding at the end of the rows. The format number serves as the seed.
        const FFmpeg::FramePtr decoded = MakeDecoded(format, 13, 7, static_cast<std::uint32_t>(format));
        decoded->sample_aspect_ratio = AVRational{2, 4};
        FFmpeg::ScalerPtr scaler;
        const SP<IDataVideo> frame = FrameFromDecoded(*decoded, factory, scaler);
        ASSERT_TRUE(frame);
        EXPECT_FALSE(scaler);
        ASSERT_EQ(ToFFmpegPixelFormat(frame->GetPixelFormat()), format);
        EXPECT_EQ(*frame->GetFrameInfo(), FrameInfoOfDecoded(*decoded));
        const PixFmtDescription& description = *PixFmtDescription::Find(frame->GetPixelFormat());
        for (int p = 0; p < description.planes; ++p) {
            const ConstPlane plane = static_cast<const IDataVideo&>(*frame).GetPlane(p);
            // The palette plane is 256 entries of 4 bytes, which is not a picture row, so its size
            // does not come from the format's line size.
            const bool palette = (description.flags & PixFmtDescription::FLAG_PALETTE) != 0 && p == 1;
            const std::size_t rowBytes =
                palette ? AVPALETTE_SIZE : static_cast<std::size_t>(av_image_get_linesize(format, 13, p));
            ASSERT_EQ(plane.widthBytes, rowBytes) << "plane " << p;
            for (std::uint32_t y = 0; y < plane.rows; ++y) {
                // The step between rows is linesize, which includes the padding and so can be
                // larger than rowBytes.
                const std::uint8_t* source =
                    decoded->data[p] + static_cast<std::ptrdiff_t>(y) * decoded->linesize[p];
                ASSERT_EQ(std::memcmp(plane.GetOffsetPtr(0, y), source, rowBytes), 0)
                    << "plane " << p << " row " << y;
            }
        }
    }
}

// Formats the runtime does not know become BGRA when they carry alpha and RGB24 when not; the converter
// is kept and follows a picture of another size and format.
TEST(AvFramesTest, UnknownFormatsAreConvertedWithOrWithoutAlpha)
{
    const FactoryDataVideo factory;
    FFmpeg::ScalerPtr scaler;

    // If the runtime learned this format, the picture would be copied and the test would prove
    // nothing, so that is checked first.
    ASSERT_EQ(FromFFmpegPixelFormat(AV_PIX_FMT_GRAY16LE), PIX_FMT_NONE);
    const FFmpeg::FramePtr grey = MakeDecoded(AV_PIX_FMT_GRAY16LE, 9, 4, 1);
    for (int y = 0; y < 4; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(grey->data[0] + y * grey->linesize[0]);
        std::fill(row, row + 9, std::uint16_t{0xFFFF});
    }
    const SP<IDataVideo> rgb = FrameFromDecoded(*grey, factory, scaler);
    ASSERT_TRUE(rgb);
    EXPECT_TRUE(scaler);
    EXPECT_EQ(rgb->GetPixelFormat(), PIX_FMT_RGB24);
    EXPECT_EQ(rgb->GetFrameInfo()->width, 9u);
    for (std::uint32_t y = 0; y < 4; ++y) {
        // RGB24 has 3 bytes per pixel. White may come out as 254 because of rounding in the
        // converter.
        for (std::uint32_t x = 0; x < 9 * 3; ++x)
            ASSERT_GE(static_cast<const IDataVideo&>(*rgb).GetPlane(0).GetOffsetPtr(0, y)[x], 254)
                << x << "," << y;
    }

    ASSERT_EQ(FromFFmpegPixelFormat(AV_PIX_FMT_RGBA64LE), PIX_FMT_NONE);
    const FFmpeg::FramePtr red = MakeDecoded(AV_PIX_FMT_RGBA64LE, 6, 3, 2);
    for (int y = 0; y < 3; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(red->data[0] + y * red->linesize[0]);
        for (int x = 0; x < 6; ++x) {
            row[x * 4] = 0xFFFF;
            row[x * 4 + 1] = 0;
            row[x * 4 + 2] = 0;
            row[x * 4 + 3] = 0x8080;
        }
    }
    // The scaler set up for 9x4 grey is passed on, so one that kept its old setup would fail here.
    const SP<IDataVideo> bgra = FrameFromDecoded(*red, factory, scaler);
    ASSERT_TRUE(bgra);
    EXPECT_EQ(bgra->GetPixelFormat(), PIX_FMT_BGRA);
    EXPECT_EQ(bgra->GetFrameInfo()->height, 3u);
    for (std::uint32_t y = 0; y < 3; ++y) {
        const std::uint8_t* row = static_cast<const IDataVideo&>(*bgra).GetPlane(0).GetOffsetPtr(0, y);
        for (int x = 0; x < 6; ++x) {
            // BGRA puts blue first, so the source's red moves from place 0 to place 2, while alpha
            // stays at 3 and shrinks from 0x8080 to 0x80.
            EXPECT_LE(row[x * 4], 1);
            EXPECT_LE(row[x * 4 + 1], 1);
            EXPECT_GE(row[x * 4 + 2], 254);
            EXPECT_NEAR(row[x * 4 + 3], 0x80, 1);
        }
    }
}

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
