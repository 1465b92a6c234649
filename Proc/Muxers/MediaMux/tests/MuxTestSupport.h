/*
 * Supplies the muxer tests with a temporary folder, outputs with special behaviour, encoded
 * streams and a way to read files back. EncodeVideo and EncodeAudio open a libavcodec encoder,
 * push synthetic frames through Drain and return the packets with a description taken from the
 * encoder. ToPacket converts packet times from the encoder's time base to the runtime's unit.
 * ReadBack demuxes a file and keeps dts in each stream's own time base, so its numbers can't be
 * compared directly with those of the encoded packets.
 */
#pragma once

#include <MediaCore/AvHelpers/AvCodecParameters.h>
#include <MediaCore/AvHelpers/AvPointers.h>
#include <MediaCore/AvHelpers/AvTime.h>
#include <MediaCore/Codecs/IFormatCodecAudio.h>
#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Formats/IFormatFile.h>
#include <MediaCore/Media/DataPacket.h>

#include <BaseRuntime/DataIO/IDataOutput.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace MuxTest {

using Conf::IFormatCodec;
using Conf::IFormatCodecAudio;
using Conf::IFormatCodecVideo;
using Conf::IFormatFile;

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempDir
{
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "MediaMuxTest-XXXXXX").string();
        // mkdtemp creates the folder and replaces the six X in the string itself, so it needs a
        // writable buffer, and m_path can be set only afterwards.
        if (!mkdtemp(&pattern[0]))
            throw std::runtime_error("no temporary folder");
        m_path = pattern;
    }
    ~TempDir()
    {
        // With an error code remove_all reports a failure without a filesystem exception, which
        // must not leave a destructor. A folder that can't be removed simply stays.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // Only joins the names; the file need not exist.
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Path() const { return m_path; }
    // The names of the files in the folder.
    std::vector<std::string> Files() const
    {
        // Directory order is unspecified, so sort the result before comparing it with a list.
        // Subfolders are named too, but not entered.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::filesystem::path m_path;
};

// An output without a path that stands for a path given by the test (GetPath), writing nothing.
class PathOutput : public virtual Core::IDataOutput
{
public:
    // Only stores the path; opening it is left to the muxer.
    explicit PathOutput(std::string path) : m_path(std::move(path)) {}
    ZELBOR_REFCOUNT_FORWARD(m_refCount)
    ioPath GetPath() const override { return ioPath(m_path); }
    std::size_t Write(const void*, std::size_t) override { return 0; }
    std::int64_t Seek(std::int64_t, int) override { return -1; }

private:
    RefCountImpl m_refCount;
    std::string m_path;
};

// A sink that takes no bytes at all, as a full disk does.
class FullOutput : public virtual Core::IDataOutput
{
public:
    ZELBOR_REFCOUNT_FORWARD(m_refCount)
    ioPath GetPath() const override { return ioPath(); }
    // With an empty path there is no file for the muxer to open, so its bytes have to come through
    // here, where zero accepted bytes acts as the write failure.
    std::size_t Write(const void*, std::size_t) override { return 0; }
    std::int64_t Seek(std::int64_t, int) override { return -1; }

private:
    RefCountImpl m_refCount;
};

// Encoded packets of one stream with their description, times in the runtime's unit.
struct EncodedStream
{
    SP<IFormatCodec> codec;
    // In the order the encoder gave them, which is decoding order: with B-frames the pts values go
    // back and forth.
    std::vector<SP<DataPacket>> packets;
};

inline SP<DataPacket> ToPacket(const AVPacket& encoded, AVRational timeBase)
{
    // Drain unreferences the AVPacket right after this conversion, so the new packet must not
    // depend on the encoder's buffer.
    const SP<DataPacket> packet = DataPacket::Create(encoded.data, static_cast<std::size_t>(encoded.size));
    packet->SetKeyFrame((encoded.flags & AV_PKT_FLAG_KEY) != 0);
    packet->SetPts(stream_to_global(encoded.pts, timeBase));
    packet->SetDts(stream_to_global(encoded.dts, timeBase));
    packet->SetTime(stream_to_global(encoded.duration, timeBase));
    return packet;
}

// Encoders that leave the duration out get one frame's (or one audio frame's) duration.
inline void Drain(AVCodecContext* context, AVFrame* frame, EncodedStream& stream)
{
    // A null frame starts the flush; after it the encoder takes no more frames.
    if (avcodec_send_frame(context, frame) < 0)
        throw std::runtime_error("encoder refused a frame");
    FFmpeg::PacketPtr packet(av_packet_alloc());
    // Ends when the encoder wants more input or, after a flush, has nothing left. Emptying it
    // after every frame keeps the next avcodec_send_frame from being refused because output is
    // waiting.
    while (avcodec_receive_packet(context, packet.get()) == 0) {
        // Counted in the context's time base. For video one tick is one frame, so 1 means 1/25 s
        // at 25 fps. For audio one tick is one sample, so a frame of 1024 samples lasts 1024
        // ticks.
        if (packet->duration == 0)
            packet->duration = context->codec_type == AVMEDIA_TYPE_AUDIO ? context->frame_size : 1;
        stream.packets.push_back(ToPacket(*packet, context->time_base));
        av_packet_unref(packet.get());
    }
}

// Looks up by encoder name, not by codec id, as one codec may have several encoders. The context
// is returned unopened for the caller to fill in; it is already tied to the encoder, which is why
// avcodec_open2 gets a null codec later.
inline FFmpeg::CodecContextPtr CreateEncoder(const std::string& name)
{
    const AVCodec* encoder = avcodec_find_encoder_by_name(name.c_str());
    if (!encoder)
        throw std::runtime_error("no encoder " + name);
    return FFmpeg::CodecContextPtr(avcodec_alloc_context3(encoder));
}

// The description of what an opened encoder gives.
inline SP<IFormatCodec> Describe(const AVCodecContext& encoder)
{
    FFmpeg::CodecParametersPtr parameters = AllocateCodecParameters();
    // Valid only after avcodec_open2, since the encoder may fill in fields such as the extradata
    // while opening.
    avcodec_parameters_from_context(parameters.get(), &encoder);
    return CodecParametersToFormatCodec(*parameters);
}

struct VideoSettings
{
    std::string encoder;
    // Two more than the gop_size of 10, so the stream runs past its first group of pictures.
    int frames = 12;
    AVPixelFormat pixelFormat = AV_PIX_FMT_YUV420P;
    AVRational fps{25, 1};
    // Asks the encoder to put its headers into the extradata instead of the packets, as containers
    // such as MP4 expect.
    bool globalHeader = false;
    int bFrames = 0;
    int width = 64;
    int height = 64;
    // Passed to avcodec_open2 by name. Entries that it doesn't recognise are dropped without an
    // error.
    std::map<std::string, std::string> options;
};

// Frames of a moving pattern encoded with one of the system's FFmpeg encoders.
inline EncodedStream EncodeVideo(const VideoSettings& settings)
{
    FFmpeg::CodecContextPtr context = CreateEncoder(settings.encoder);
    context->width = settings.width;
    context->height = settings.height;
    context->pix_fmt = settings.pixelFormat;
    // The inverse of the rate, so a frame's pts is simply its index: at 25 fps frame 3 is at 3/25
    // s.
    context->time_base = AVRational{settings.fps.den, settings.fps.num};
    context->framerate = settings.fps;
    context->gop_size = 10;
    context->max_b_frames = settings.bFrames;
    // Has to be set before the encoder is opened, which is when the extradata is made.
    if (settings.globalHeader)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    for (const auto& option : settings.options)
        av_dict_set(&options, option.first.c_str(), option.second.c_str(), 0);
    const int opened = avcodec_open2(context.get(), nullptr, &options);
    // avcodec_open2 leaves the unused entries in the dictionary, so it is freed before the result
    // is checked and the throw can't leak it.
    av_dict_free(&options);
    if (opened < 0)
        throw std::runtime_error("cannot open encoder " + settings.encoder);

    EncodedStream stream;
    FFmpeg::FramePtr frame(av_frame_alloc());
    // av_frame_get_buffer works out the planes from the format and size, so these come first.
    frame->format = context->pix_fmt;
    frame->width = context->width;
    frame->height = context->height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        throw std::runtime_error("no frame");
    for (int i = 0; i < settings.frames; ++i) {
        // The encoder may still hold a reference to the previous picture. This gives the frame its
        // own buffer in that case, so the new pattern doesn't overwrite a picture waiting to be
        // encoded.
        av_frame_make_writable(frame.get());
        for (int plane = 0; plane < 4 && frame->data[plane]; ++plane) {
            // Planes after the first have half the rows, rounded up, as in 4:2:0: a height of 64
            // gives 32.
            const int rows = plane == 0 ? frame->height : (frame->height + 1) / 2;
            // The i * 7 term changes the picture from frame to frame. For plane 1, x = 10, y = 4
            // and i = 2 the byte is 30 + 8 + 14 + 50 = 102.
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < frame->linesize[plane]; ++x)
                    frame->data[plane][y * frame->linesize[plane] + x] =
                        static_cast<std::uint8_t>((x * 3 + y * 2 + i * 7 + plane * 50) & 0xff);
        }
        frame->pts = i;
        Drain(context.get(), frame.get(), stream);
    }
    // Fetches the packets the encoder held back, for example for B-frames; without it the end of
    // the stream would be missing.
    Drain(context.get(), nullptr, stream);

    stream.codec = Describe(*context);
    // The rate comes from the settings because the muxer derives the stream's time base from this
    // tag.
    stream.codec->SetTag(IFormatCodecVideo::TAG_FPS,
                         Core::Property::RatioType(settings.fps.num, settings.fps.den));
    return stream;
}

struct AudioSettings
{
    std::string encoder;
    int frames = 10;
    int sampleRate = 44100;
    // Must be a format the encoder accepts; FFmpeg's own aac encoder, for instance, takes planar
    // float and fails to open with this default.
    AVSampleFormat sampleFormat = AV_SAMPLE_FMT_S16;
    bool globalHeader = false;
};

inline EncodedStream EncodeAudio(const AudioSettings& settings)
{
    FFmpeg::CodecContextPtr context = CreateEncoder(settings.encoder);
    context->sample_rate = settings.sampleRate;
    context->sample_fmt = settings.sampleFormat;
    av_channel_layout_default(&context->ch_layout, 2);
    // One tick per sample, so pts counts samples: frame 3 with 1024 samples each starts at 3072.
    context->time_base = AVRational{1, settings.sampleRate};
    if (settings.globalHeader)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(context.get(), nullptr, nullptr) < 0)
        throw std::runtime_error("cannot open encoder " + settings.encoder);

    EncodedStream stream;
    // Known only after opening. PCM encoders report 0 because they take any length, and then 1024
    // is used.
    const int samples = context->frame_size > 0 ? context->frame_size : 1024;
    FFmpeg::FramePtr frame(av_frame_alloc());
    frame->format = context->sample_fmt;
    frame->nb_samples = samples;
    frame->sample_rate = context->sample_rate;
    av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        throw std::runtime_error("no frame");
    for (int i = 0; i < settings.frames; ++i) {
        av_frame_make_writable(frame.get());
        // Planar formats have one plane per channel, packed ones a single plane; audio fills in
        // only linesize[0], which holds for each plane. The mask keeps every byte at 0x3f or
        // below, so s16 samples reach at most 16191 and float samples stay finite and below 1.
        for (int plane = 0; plane < 8 && frame->data[plane]; ++plane)
            for (int b = 0; b < frame->linesize[0]; ++b)
                frame->data[plane][b] = static_cast<std::uint8_t>((b * 13 + i) & 0x3f);
        // Widened before multiplying so that the product is not computed in int.
        frame->pts = static_cast<std::int64_t>(i) * samples;
        Drain(context.get(), frame.get(), stream);
    }
    Drain(context.get(), nullptr, stream);

    stream.codec = Describe(*context);
    return stream;
}

// What libavformat reads back from a file.
struct ReadStream
{
    AVCodecID codec = AV_CODEC_ID_NONE;
    std::uint32_t tag = 0;
    AVRational timeBase{0, 1};
    int disposition = 0;
    std::map<std::string, std::string> metadata;
    // In file order, counted in timeBase.
    std::vector<std::int64_t> dts;
};

struct ReadFile
{
    // The demuxer's name, which can be a list, such as "mov,mp4,m4a,3gp,3g2,mj2" for MP4 files.
    std::string format;
    std::map<std::string, std::string> metadata;
    std::vector<ReadStream> streams;
};

// The empty key with AV_DICT_IGNORE_SUFFIX matches every entry, and passing the last entry back
// continues after it. A null dictionary gives an empty map; of two entries with the same key the
// later one wins.
inline std::map<std::string, std::string> ToMap(const AVDictionary* dictionary)
{
    std::map<std::string, std::string> entries;
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(dictionary, "", entry, AV_DICT_IGNORE_SUFFIX)))
        entries[entry->key] = entry->value;
    return entries;
}

// Keeps the order and repeated keys, both of which ToMap loses.
inline std::vector<std::pair<std::string, std::string>> ToList(const AVDictionary* dictionary)
{
    std::vector<std::pair<std::string, std::string>> entries;
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(dictionary, "", entry, AV_DICT_IGNORE_SUFFIX)))
        entries.emplace_back(entry->key, entry->value);
    return entries;
}

// demuxer: the name of the demuxer to read with; guessed when null.
inline ReadFile ReadBack(const std::string& path, const char* demuxer = nullptr)
{
    AVFormatContext* raw = nullptr;
    const AVInputFormat* input = demuxer ? av_find_input_format(demuxer) : nullptr;
    // On failure libavformat frees the context itself, so the owning pointer takes it only after
    // this check.
    if (avformat_open_input(&raw, path.c_str(), input, nullptr) < 0)
        throw std::runtime_error("cannot open " + path);
    FFmpeg::FormatContextPtr context(raw);
    // Packets read here for probing are buffered, so the loop below still starts with the first
    // one.
    if (avformat_find_stream_info(context.get(), nullptr) < 0)
        throw std::runtime_error("no stream info in " + path);
    ReadFile file;
    file.format = context->iformat->name;
    file.metadata = ToMap(context->metadata);
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        ReadStream read;
        read.codec = stream->codecpar->codec_id;
        read.tag = stream->codecpar->codec_tag;
        read.timeBase = stream->time_base;
        read.disposition = stream->disposition;
        read.metadata = ToMap(stream->metadata);
        file.streams.push_back(read);
    }
    FFmpeg::PacketPtr packet(av_packet_alloc());
    while (av_read_frame(context.get(), packet.get()) >= 0) {
        // The stream list was built before reading; at() throws if a packet belongs to a stream
        // the demuxer found later.
        file.streams.at(static_cast<std::size_t>(packet->stream_index)).dts.push_back(packet->dts);
        av_packet_unref(packet.get());
    }
    return file;
}

// A file that can't be opened gives an empty string, not an error.
inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces existing content. The temporary stream closes at the end of the statement, so the bytes
// can be read back at once.
inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace MuxTest
}  // namespace Proc
}  // namespace Zelbor
