#include <MediaMux/MediaMux.h>

#include "AddMetadata.h"

#include <MediaCore/AvHelpers/AvCodecParameters.h>
#include <MediaCore/AvHelpers/AvError.h>
#include <MediaCore/AvHelpers/AvIO.h>
#include <MediaCore/AvHelpers/AvMetadata.h>
#include <MediaCore/AvHelpers/AvTime.h>
#include <MediaCore/Codecs/IFormatCodecAudio.h>
#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Formats/FormatList.h>
#include <MediaCore/Formats/GlobalHeaders.h>
#include <MediaCore/Formats/IFormatFile.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Exceptions/MemoryException.h>
#include <BaseRuntime/Exceptions/MuxerException.h>
#include <BaseRuntime/Exceptions/TranscodingErrors.h>
#include <BaseRuntime/Property/Statistics.h>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libavutil/spherical.h>
}

#include <algorithm>
#include <cerrno>
#include <climits>
#include <exception>
#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace Zelbor {
namespace Proc {

namespace {

using Conf::IFormatCodec;
using Conf::IFormatCodecAudio;
using Conf::IFormatCodecVideo;
using Conf::IFormatFile;

constexpr int IO_BUFFER_SIZE = 4096;
constexpr char NO_SPACE[] = "No space left on device";

struct FreeDeleter
{
    void operator()(void* block) const { av_free(block); }
};

[[noreturn]] void ThrowMuxerError(const std::string& description)
{
    BOOST_THROW_EXCEPTION(AddStack(MuxerException(description)));
}

// The container metadata: the tag of the format and the key it is stored under, in storing order.
const std::pair<const std::string*, const char*> CONTAINER_METADATA[] = {
    {&IFormatFile::TAG_TITLE, "title"},
    {&IFormatFile::TAG_ARTIST, "artist"},
    {&IFormatFile::TAG_ALBUM, "album"},
    {&IFormatFile::TAG_ALBUM_ARTIST, "album_artist"},
    {&IFormatFile::TAG_COMMENT, "comment"},
    {&IFormatFile::TAG_COMPOSER, "composer"},
    {&IFormatFile::TAG_COPYRIGHT, "copyright"},
    {&IFormatFile::TAG_CREATION_TIME, "creation_time"},
    {&IFormatFile::TAG_DATE, "date"},
    {&IFormatFile::TAG_DISC, "disc"},
    {&IFormatFile::TAG_ENCODER, "encoder"},
    {&IFormatFile::TAG_ENCODED_BY, "encoded_by"},
    {&IFormatFile::TAG_GENRE, "genre"},
    {&IFormatFile::TAG_PERFORMER, "performer"},
    {&IFormatFile::TAG_PUBLISHER, "publisher"},
    {&IFormatFile::TAG_TRACK, "track"},
    {&IFormatFile::TAG_YEAR, "year"},
    {&IFormatFile::TAG_ENCRYPTION, "encryption"},
    {&IFormatFile::TAG_SERVICE_NAME, "service_name"},
    {&IFormatFile::TAG_SERVICE_PROVIDER, "service_provider"},
    {&IFormatFile::TAG_VARIANT_BITRATE, "variant_bitrate"},
    {&IFormatFile::TAG_FILENAME, "filename"},
    {&IFormatFile::TAG_FILE_EXTENSION, "fileExtension"},
    {&IFormatFile::TAG_YEAR, "tyer"},
};

bool IsOneOf(const std::string& name, std::initializer_list<const std::string*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const std::string* other) { return name == *other; });
}

// Stores an entry in a dictionary held by an owner.
void Put(FFmpeg::DictionaryPtr& dictionary, const std::string& key, const std::string& value)
{
    AVDictionary* raw = dictionary.release();
    try {
        PutMetadata(&raw, key, value);
    } catch (...) {
        dictionary.reset(raw);
        throw;
    }
    dictionary.reset(raw);
}

// The FFmpeg muxer of the container, with its muxer options put into options. Fast start re-reads
// the finished file, which an output without a path cannot give back, so it is left out there.
std::string MapContainer(const IFormatFile& format, bool toPath, FFmpeg::DictionaryPtr& options)
{
    using F = IFormatFile;
    const std::string container = format.GetContainer();
    if (container == F::FORMAT_MP4) {
        std::string muxer = container;
        std::string flags;
        if (format.IsTagSet(F::TAG_PSP_MODE))
            muxer = F::FORMAT_PSP;
        else if (format.IsTagSet(F::TAG_IPOD_MODE))
            muxer = F::FORMAT_IPOD;
        if (format.IsTagSet(F::TAG_PROGRESSIVE_READ)) {
            if (toPath)
                flags += "+faststart";
            else
                LOG(WARNING) << "Progressive read is left out: the output cannot be read back";
        }
        if (muxer == F::FORMAT_MP4 && !format.IsTagSet(F::TAG_MP4_ITUNES_COMPATIBLE_MODE))
            flags += "+use_metadata_tags";
        if (!flags.empty())
            Put(options, "movflags", flags);
        return muxer;
    }
    if (container == F::FORMAT_MOV) {
        if (!format.IsTagSet(F::TAG_MP4_ITUNES_COMPATIBLE_MODE))
            Put(options, "movflags", "+use_metadata_tags");
        return container;
    }
    if (IsOneOf(container, {&F::FORMAT_WMV, &F::FORMAT_WMA}))
        return F::FORMAT_ASF;
    if (IsOneOf(container, {&F::FORMAT_MPEG1VIDEO, &F::FORMAT_WTV}))
        return F::FORMAT_MPEG;
    if (container == F::FORMAT_MPEG2VIDEO)
        return F::FORMAT_VOB;
    if (container == F::FORMAT_DVD) {
        Put(options, "muxrate", "10080000");
        Put(options, "packetsize", "2048");
        return container;
    }
    if (container == F::FORMAT_VCD) {
        Put(options, "muxrate", "1411200");
        Put(options, "packetsize", "2324");
        return container;
    }
    if (container == F::FORMAT_SVCD) {
        Put(options, "packetsize", "2324");
        return container;
    }
    if (container == F::FORMAT_MPEG2TS) {
        Put(options, "mpegts_copyts", "1");
        return F::FORMAT_MPEGTS;
    }
    if (IsOneOf(container, {&F::FORMAT_M4A, &F::FORMAT_M4B, &F::FORMAT_M4R, &F::FORMAT_M4V, &F::FORMAT_F4A}))
        return F::FORMAT_IPOD;
    // Still images go as one picture into the one file: the image2 muxer would take the path as a
    // pattern of file names and open them itself.
    if (Conf::IsImageContainer(container))
        return F::FORMAT_IMAGE2PIPE;
    return container;
}

[[noreturn]] void ThrowNoContext()
{
    BOOST_THROW_EXCEPTION(
        AddStack(Core::MemoryException("Can't allocate output context", sizeof(AVFormatContext))));
}

FFmpeg::IOContextPtr CreateWriteIO(Core::IDataOutput* output)
{
    unsigned char* buffer = static_cast<unsigned char*>(av_malloc(IO_BUFFER_SIZE));
    if (!buffer)
        BOOST_THROW_EXCEPTION(
            AddStack(Core::MemoryException("Can't allocate IO context buffer", IO_BUFFER_SIZE)));
    AVIOContext* io =
        avio_alloc_context(buffer, IO_BUFFER_SIZE, 1, output, nullptr, &FFWriteCallback, &FFSeekWCallback);
    if (!io) {
        av_free(buffer);
        BOOST_THROW_EXCEPTION(
            AddStack(Core::MemoryException("Can't allocate IO context", sizeof(AVIOContext))));
    }
    return FFmpeg::IOContextPtr(io);
}

// The times of the runtime in a stream's time base.
void ToStreamTimes(IDataPacket& packet, const AVRational& timeBase)
{
    AVPacket* av = packet.GetAVPacket();
    av->pts = global_to_stream(packet.GetPts(), timeBase);
    av->dts = global_to_stream(packet.GetDts(), timeBase);
    av->duration = global_to_stream(packet.GetTime(), timeBase);
    packet.SetPts(av->pts);
    packet.SetDts(av->dts);
    packet.SetTime(av->duration);
}

// A failure of writing into the container: a full disk, or FFmpeg's text for the code.
MuxerException WriteError(int code, const std::string& what, TranscodingErrors noSpaceCode)
{
    if (code == AVERROR(ENOSPC)) {
        MuxerException error(NO_SPACE);
        error << TagTranscodingErrorCode(noSpaceCode);
        return error;
    }
    return MuxerException(what + " (" + GetErrorDescriptionFFMPEG(code) + ")");
}

}  // namespace

SP<IMuxer> MediaMux::Create(const SP<const Conf::IFormatFile>& format, const SP<Core::IDataOutput>& output)
{
    return SP<IMuxer>(new MediaMux(format, output));
}

MediaMux::MediaMux(SP<const Conf::IFormatFile> format, SP<Core::IDataOutput> output)
{
    if (!format)
        ThrowMuxerError("pFormatFile is NULL.");
    if (!output)
        ThrowMuxerError("pOutput is NULL.");
    m_format = std::move(format);
    m_output = std::move(output);
    m_destination = m_output->GetPath().utf8string();

    const std::vector<std::string> offered = Conf::GetFormatList();
    if (std::find(offered.begin(), offered.end(), m_format->GetContainer()) == offered.end())
        ThrowNoContext();
    CreateContext(MapContainer(*m_format, !m_destination.empty(), m_options));
    AddContainerMetadata();
}

MediaMux::~MediaMux()
{
    try {
        Close();
    } catch (...) {
        LOG(ERROR) << "Closing the muxer failed: " << DescribeCurrentException();
    }
}

void MediaMux::CreateContext(std::string container)
{
    // A path is opened as a local file and nothing else: no protocol is guessed from the name.
    const std::string url = m_destination.empty() ? std::string() : "file:" + m_destination;
    if (url.empty())
        m_customIO = CreateWriteIO(m_output.get());

    AVFormatContext* context = nullptr;
    if (avformat_alloc_output_context2(&context, nullptr, container.c_str(),
                                       url.empty() ? nullptr : url.c_str()) < 0 ||
        !context)
        ThrowNoContext();
    m_context.reset(context);
    if (av_opt_set(context, "protocol_whitelist", "file", 0) < 0)
        ThrowNoContext();
    if (m_customIO) {
        context->pb = m_customIO.get();
        context->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
}

void MediaMux::AddContainerMetadata()
{
    const Core::Property& tags = m_format->GetProperty();
    AVDictionary** metadata = &m_context->metadata;
    for (const auto& entry : CONTAINER_METADATA) {
        if (tags.ChildExists(*entry.first))
            PutMetadata(metadata, entry.second, tags[*entry.first].GetString());
    }
    if (m_format->ExistsZelborSpecificMetadata())
        PutMetadata(metadata, "zelborMetadata", m_format->GetZelborSpecificMetadata());
    AddMetadata(m_format->GetMetadata(), metadata);
}

Index MediaMux::AddStream(SP<const Conf::IFormatCodec> codec)
{
    if (!m_context)
        ThrowMuxerError("Can't create new stream: muxer is closed.");
    if (m_headerWritten)
        ThrowMuxerError("Can't create new stream: header is written.");
    if (!codec)
        ThrowMuxerError("Can't create new stream: no codec.");

    // Everything that can fail comes before the stream exists, so that a failure leaves no stream
    // without its codec behind.
    const Core::Property& tags = codec->GetProperty();
    const bool lossless = codec->IsTagSet(IFormatCodec::TAG_LOSSLESS);
    const std::string codecName = tags[IFormatCodec::TAG_CODEC_ID].GetString();

    FFmpeg::CodecParametersPtr parameters = AllocateCodecParameters();
    FormatCodecToCodecParameters(*codec, parameters.get());

    if (lossless && parameters->codec_id != AV_CODEC_ID_NONE) {
        const AVCodecTag* const* table = m_context->oformat->codec_tag;
        unsigned int tag = 0;
        if (!table)
            parameters->codec_tag = 0;
        else if (av_codec_get_tag2(table, parameters->codec_id, &tag))
            parameters->codec_tag = tag;
    }
    if (codecName == IFormatCodecVideo::CODEC_ID_H265)
        parameters->codec_tag = MKTAG('h', 'v', 'c', '1');
    else if (codecName == IFormatCodecVideo::CODEC_ID_UTVIDEO || codecName == IFormatCodecVideo::CODEC_ID_HAP)
        parameters->codec_tag = static_cast<std::uint32_t>(tags[IFormatCodec::TAG_FOURCC].GetInt());

    FFmpeg::DictionaryPtr metadata;
    AVDictionary* rawMetadata = nullptr;
    AddMetadata(codec->GetCodecMetadata(), &rawMetadata);
    metadata.reset(rawMetadata);

    if (!lossless && Conf::FormatHasGlobalHeader(m_format->GetContainer()) &&
        Conf::CodecHasGlobalHeader(codecName) && !codec->GetPrivateData())
        LOG(WARNING) << "Encoder have to provide private data, but there is no any, file may be corrupted";

    AVRational timeBase{0, 0};
    AVRational frameRate{0, 0};
    int disposition = 0;
    std::unique_ptr<AVSphericalMapping, FreeDeleter> mapping;
    std::size_t mappingSize = 0;
    const int mediaType = codec->GetMediaType();
    if (mediaType == IFormatCodec::MEDIA_TYPE_VIDEO) {
        const IFormatCodecVideo& video = dynamic_cast<const IFormatCodecVideo&>(*codec);
        if (video.IsTagSet(IFormatCodecVideo::TAG_COVER_FLAG)) {
            Put(metadata, "disposition", "attached_pic");
            disposition |= AV_DISPOSITION_ATTACHED_PIC;
        }
        const Core::Property::RatioType fps = tags[IFormatCodecVideo::TAG_FPS].GetRatio();
        if (fps.numerator() > INT_MAX || fps.denominator() > INT_MAX || fps.numerator() < INT_MIN)
            ThrowMuxerError("Can't create new stream: frame rate out of range.");
        timeBase = AVRational{static_cast<int>(fps.denominator()), static_cast<int>(fps.numerator())};
        frameRate = AVRational{static_cast<int>(fps.numerator()), static_cast<int>(fps.denominator())};
        if (video.SphericalInfoExist()) {
            const IFormatCodecVideo::SphericalInfo info = video.GetSphericalInfo();
            mapping.reset(av_spherical_alloc(&mappingSize));
            if (!mapping)
                BOOST_THROW_EXCEPTION(
                    AddStack(Core::MemoryException("Unable to allocate memory", sizeof(AVSphericalMapping))));
            mapping->projection = AV_SPHERICAL_EQUIRECTANGULAR;
            mapping->yaw = info.yaw;
            mapping->pitch = info.pitch;
            mapping->roll = info.roll;
        }
    } else if (mediaType == IFormatCodec::MEDIA_TYPE_AUDIO) {
        const IFormatCodecAudio& audio = dynamic_cast<const IFormatCodecAudio&>(*codec);
        const std::int64_t rate = audio.GetProperty()[IFormatCodecAudio::TAG_SAMPLE_RATE].GetInt();
        if (rate > INT_MAX || rate < INT_MIN)
            ThrowMuxerError("Can't create new stream: sample rate out of range.");
        timeBase = AVRational{1, static_cast<int>(rate)};
    }
    if (parameters->codec_id == AV_CODEC_ID_GIF)
        timeBase = AVRational{1, 100};

    AVStream* stream = avformat_new_stream(m_context.get(), nullptr);
    if (!stream)
        ThrowMuxerError("Can't create new stream: unknown error.");
    // From here on nothing fails: the prepared parts are handed over.
    avcodec_parameters_free(&stream->codecpar);
    stream->codecpar = parameters.release();
    stream->start_time = 0;
    av_dict_free(&stream->metadata);
    stream->metadata = metadata.release();
    stream->sample_aspect_ratio = stream->codecpar->sample_aspect_ratio;
    stream->disposition |= disposition;
    if (mapping) {
        // The stream takes the block only when it succeeds.
        if (av_stream_add_side_data(stream, AV_PKT_DATA_SPHERICAL,
                                    reinterpret_cast<std::uint8_t*>(mapping.get()), mappingSize) < 0) {
            VLOG(21) << "Failed to add 360 metainfo!";
        } else {
            mapping.release();
            VLOG(31) << "360 metainfo added succesfully!";
        }
    }
    if (timeBase.num != 0 || timeBase.den != 0)
        stream->time_base = timeBase;
    if (frameRate.num != 0 || frameRate.den != 0)
        stream->avg_frame_rate = frameRate;

    m_codecs.push_back(std::move(codec));
    return static_cast<Index>(stream->index);
}

void MediaMux::OpenFile()
{
    AVDictionary* options = nullptr;
    PutMetadata(&options, "protocol_whitelist", "file");
    const int result =
        avio_open2(&m_context->pb, m_context->url, AVIO_FLAG_WRITE, &m_context->interrupt_callback, &options);
    av_dict_free(&options);
    if (result < 0) {
        MuxerException error("Can't create output file (" + GetErrorDescriptionFFMPEG(result) + ")");
        BOOST_THROW_EXCEPTION(AddStack(error)
                              << TagFilename(m_destination) << TagTranscodingErrorCode(CannotWriteOutput));
    }
}

void MediaMux::WriteHeader(int write)
{
    if (write != 1)
        return;
    if (!m_context)
        ThrowMuxerError("Can't write header: muxer is closed.");
    if (m_headerWritten)
        ThrowMuxerError("Can't write header: header is written.");
    if (!m_customIO && !m_context->pb)
        OpenFile();

    AVDictionary* options = m_options.release();
    int result = avformat_write_header(m_context.get(), &options);
    m_options.reset(options);
    // The header is flushed so that an output that takes no bytes shows here.
    if (result >= 0) {
        avio_flush(m_context->pb);
        if (m_context->pb->error < 0)
            result = m_context->pb->error;
    }
    if (result == AVERROR(ENOSPC)) {
        MuxerException error(NO_SPACE);
        BOOST_THROW_EXCEPTION(AddStack(error) << TagTranscodingErrorCode(CannotWriteOutput));
    }
    if (result < 0) {
        MuxerException error("Can't write header (" + GetErrorDescriptionFFMPEG(result) + ")");
        BOOST_THROW_EXCEPTION(AddStack(error) << TagFilename(m_destination));
    }
    m_queues.assign(m_context->nb_streams, StreamPacketQueue());
    m_headerWritten = true;
}

void MediaMux::Write(Index stream, SP<IData> data)
{
    // Before the header and after Close no stream takes packets.
    if (!m_context || !m_headerWritten || stream >= m_context->nb_streams || stream >= m_queues.size())
        ThrowMuxerError("Invalid stream index");
    const SP<IDataPacket> packet(dynamic_cast<IDataPacket*>(data.get()));
    if (!packet)
        ThrowMuxerError("Input data is not instance of IDataPacket.");

    packet->GetAVPacket()->stream_index = static_cast<int>(stream);
    ToStreamTimes(*packet, m_context->streams[stream]->time_base);

    StreamPacketQueue& queue = m_queues[stream];
    queue.Push(packet);
    if (const SP<IDataPacket> next = queue.Pop())
        WriteInternal(stream, next);
}

void MediaMux::WriteInternal(Index stream, const SP<IDataPacket>& packet)
{
    AVPacket* av = packet->GetAVPacket();
    AVStream* avStream = m_context->streams[stream];
    const SP<const IFormatCodec>& codec = m_codecs.at(stream);

    if (avStream->codecpar->frame_size == 0 && codec->GetMediaType() == IFormatCodec::MEDIA_TYPE_AUDIO) {
        const IFormatCodecAudio& audio = dynamic_cast<const IFormatCodecAudio&>(*codec);
        if (audio.HasTag(IFormatCodecAudio::TAG_FRAME_SIZE))
            avStream->codecpar->frame_size =
                static_cast<int>(audio.GetProperty()[IFormatCodecAudio::TAG_FRAME_SIZE].GetInt());
    }

    av->pos = -1;
    av->pts = packet->GetPts();
    av->dts = packet->GetDts();
    av->duration = packet->GetTime();
    VLOG(4001) << "Stream " << stream << " pts " << av->pts << ", " << av->dts << " [" << av->duration
               << "]\n";

    const int result = av_interleaved_write_frame(m_context.get(), av);
    if (result >= 0) {
        ++m_packetsWritten;
        return;
    }
    if (result == AVERROR(ENOSPC))
        LOG(ERROR) << "Muxer error: No space left on device";
    BOOST_THROW_EXCEPTION(AddStack(WriteError(result, "Can't write packet", NoSpaceLeftWhileWriting))
                          << TagFilename(m_destination));
}

void MediaMux::Close()
{
    if (!m_context)
        return;
    const unsigned int streams = m_context->nb_streams;
    std::exception_ptr failure;

    try {
        for (Index i = 0; i < streams && i < m_queues.size(); ++i) {
            while (const SP<IDataPacket> packet = m_queues[i].Pop())
                WriteInternal(i, packet);
        }
    } catch (const MuxerException& e) {
        VLOG(10) << "Exception occurred: " << boost::diagnostic_information(e, true);
        failure = std::current_exception();
    } catch (const std::bad_cast&) {
        failure = std::current_exception();
    }

    AVIOContext* pb = m_context->pb;
    if (m_headerWritten) {
        const int result = av_write_trailer(m_context.get());
        if (result < 0) {
            LOG(ERROR) << "Failed to write file trailer";
            if (!failure)
                failure = std::make_exception_ptr(
                    AddStack(WriteError(result, "Can't write trailer", NoSpaceLeftWhileWriting))
                    << TagFilename(m_destination));
        }
    }
    if (!m_customIO && pb) {
        // Without a header there is no container to finish: its failure was reported by WriteHeader.
        const int result = avio_closep(&m_context->pb);
        if (result < 0 && m_headerWritten && !failure)
            failure =
                std::make_exception_ptr(AddStack(MuxerException("Can't close output file (" +
                                                                GetErrorDescriptionFFMPEG(result) + ")"))
                                        << TagFilename(m_destination));
    }

    m_context.reset();
    m_options.reset();
    m_customIO.reset();
    m_queues.clear();
    m_output.reset();
    m_format.reset();

    if (streams != 0 && m_headerWritten && m_packetsWritten == 0)
        LOG(ERROR) << "There are no packets have been written into output container";
    if (failure)
        std::rethrow_exception(failure);
}

Core::Property MediaMux::GetStatistic() const
{
    Core::Property node =
        Core::MakeStatistics("virtual Core::Property Zelbor::Proc::MediaMux::GetStatistic() const",
                             m_statisticTime, m_packetsWritten);
    node.SetChildT("Destination", m_destination);
    Core::Property root = Core::GetRootItem();
    root.Add(node);
    return root;
}

std::string MediaMux::GetOutputFormatName() const
{
    if (!m_context)
        BOOST_THROW_EXCEPTION(AddStack(std::logic_error("Muxer is not opened")));
    return m_context->oformat->name;
}

}  // namespace Proc
}  // namespace Zelbor
