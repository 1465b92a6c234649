// The runtime's FFmpeg module: media streams opened with libavformat and decoded with libavcodec, and
// the installed FFmpeg's codecs. The runtime opens it by name the first time it needs one of them.
#include <Streams/AvRuntimeEntries.h>

#include "StreamRawFFmpeg.h"
#include "StreamReaderFFmpeg.h"

#include <MediaCore/AvHelpers/AvError.h>
#include <MediaCore/AvHelpers/AvLog.h>
#include <MediaCore/AvHelpers/AvPointers.h>
#include <MediaCore/Settings/ImplNames.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/ProcException.h>

#include <glog/logging.h>

#include <algorithm>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace Zelbor {
namespace MediaRuntimeAv {
namespace {

// The file name goes along as an error tag, so the descriptions passed in need not repeat it.
[[noreturn]] void ThrowStreamError(const std::string& description, const ioPath& path)
{
    BOOST_THROW_EXCEPTION(AddStack(Proc::ProcException(description) << TagFilename(path.utf8string())));
}

// FFmpeg files text and bitmap subtitles under one media type, and just the codec descriptor tells
// them apart: SubRip has the text property, DVD subtitles do not. A codec id without a descriptor
// counts as not text.
bool IsTextSubtitles(const AVStream& stream)
{
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(stream.codecpar->codec_id);
    return descriptor && (descriptor->props & AV_CODEC_PROP_TEXT_SUB);
}

// The index of the stream to open; negative when there is none.
int FindStream(AVFormatContext& context, Proc::MediaType type)
{
    switch (type) {
        case Proc::MEDIA_TYPE_VIDEO:
            // The two -1 values ask for no particular stream and no related one. No decoder is
            // requested either, so a stream whose codec has no decoder is still found, and that
            // lack shows up later, when the reader opens. A missing stream comes back as a
            // negative AVERROR code, not necessarily -1, so callers must test for index < 0.
            return av_find_best_stream(&context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        case Proc::MEDIA_TYPE_AUDIO:
            return av_find_best_stream(&context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        case Proc::MEDIA_TYPE_TEXT_SUBTITLES:
            // av_find_best_stream could pick a bitmap subtitle stream, so the streams are searched
            // here and the first text one in file order wins.
            for (unsigned i = 0; i < context.nb_streams; ++i) {
                const AVStream& stream = *context.streams[i];
                if (stream.codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE && IsTextSubtitles(stream))
                    return static_cast<int>(i);
            }
            return -1;
    }
    return -1;
}

// One codec of the installed FFmpeg.
struct CodecRecord
{
    std::string codec;
    std::string implementation;
    int mediaType = 0;
    bool encoder = false;
    bool decoder = false;
    bool experimental = false;
    bool hardware = false;
};

// Returns 0 for a codec that the records leave out, bitmap subtitles among them. This works as
// long as no MediaType constant has the value 0.
int ToMediaType(const AVCodec& codec)
{
    switch (codec.type) {
        case AVMEDIA_TYPE_VIDEO:
            return Proc::MEDIA_TYPE_VIDEO;
        case AVMEDIA_TYPE_AUDIO:
            return Proc::MEDIA_TYPE_AUDIO;
        case AVMEDIA_TYPE_SUBTITLE: {
            const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec.id);
            return descriptor && (descriptor->props & AV_CODEC_PROP_TEXT_SUB)
                       ? Proc::MEDIA_TYPE_TEXT_SUBTITLES
                       : 0;
        }
        default:
            return 0;
    }
}

// The codecs of the three media types, in FFmpeg's order (its preferred implementation first).
const std::vector<CodecRecord>& GetCodecRecords()
{
    // Built on the first call, which C++ makes safe against concurrent first calls, and unchanged
    // afterwards, so the returned reference stays valid and can be read without a lock.
    static const std::vector<CodecRecord> records = [] {
        std::vector<CodecRecord> result;
        void* iterator = nullptr;
        while (const AVCodec* codec = av_codec_iterate(&iterator)) {
            const int type = ToMediaType(*codec);
            if (type == 0)
                continue;
            CodecRecord record;
            record.codec = avcodec_get_name(codec->id);
            // FFmpeg sets wrapper_name for codecs that wrap another library or API, such as
            // "libx264". Its native codecs leave it null and are all grouped under the one FFMPEG
            // name.
            record.implementation = codec->wrapper_name ? codec->wrapper_name : Proc::ImplNames::FFMPEG;
            record.mediaType = type;
            record.encoder = av_codec_is_encoder(codec) != 0;
            record.decoder = av_codec_is_decoder(codec) != 0;
            record.experimental = (codec->capabilities & AV_CODEC_CAP_EXPERIMENTAL) != 0;
            // Hybrid codecs may fall back to software, but they count as hardware here and are
            // filtered out along with the pure hardware ones.
            record.hardware = (codec->capabilities & (AV_CODEC_CAP_HARDWARE | AV_CODEC_CAP_HYBRID)) != 0;
            result.push_back(std::move(record));
        }
        return result;
    }();
    return records;
}

Proc::ICodecFactory::CodecImplementations GetCodecs(Proc::MediaType type, bool encoders)
{
    Proc::ICodecFactory::CodecImplementations result;
    for (const CodecRecord& record : GetCodecRecords()) {
        if (record.mediaType != type || (encoders ? !record.encoder : !record.decoder))
            continue;
        // Two codecs can share both the codec name and the implementation: the native decoders
        // "aac" and "aac_fixed" would both add FFMPEG under "aac". The linear search drops the
        // repeat and, unlike a sorted set, keeps FFmpeg's order of preference.
        std::vector<std::string>& implementations = result[record.codec];
        if (std::find(implementations.begin(), implementations.end(), record.implementation) ==
            implementations.end())
            implementations.push_back(record.implementation);
    }
    return result;
}

std::vector<std::string> GetImplementationCodecs(const std::string& implName, bool encoders,
                                                 bool withExperimental, bool withHardware)
{
    std::vector<std::string> result;
    for (const CodecRecord& record : GetCodecRecords()) {
        if (record.implementation != implName || (encoders ? !record.encoder : !record.decoder))
            continue;
        // The two flags only widen the result: with withHardware set, software codecs are still
        // listed. A codec that is both experimental and hardware needs both flags.
        if ((record.experimental && !withExperimental) || (record.hardware && !withHardware))
            continue;
        result.push_back(record.codec);
    }
    // std::unique removes only neighbouring duplicates, so the sort has to come first. The result
    // is therefore alphabetical, not in order of preference as in GetCodecs.
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

SP<Proc::IStreamReader> CreateStreamReader(const SP<Proc::IStreamRaw>& stream,
                                           const SP<const Proc::IFactoryDataVideo>& frameFactory)
{
    return SP<Proc::IStreamReader>(new Proc::StreamReaderFFmpeg(stream, frameFactory));
}

}  // namespace

SP<Proc::IStreamRaw> OpenStreamRaw(const ioPath& path, Proc::MediaType type)
{
    VLOG(30) << "Opening stream of type " << static_cast<int>(type) << " in " << path.utf8string();
    // Checked before the file is touched. After this, a negative index from FindStream means that
    // the file lacks such a stream, not that the type was unknown.
    if (type != Proc::MEDIA_TYPE_VIDEO && type != Proc::MEDIA_TYPE_AUDIO &&
        type != Proc::MEDIA_TYPE_TEXT_SUBTITLES)
        ThrowStreamError("Unknown media type " + std::to_string(static_cast<int>(type)), path);
    const Proc::AvLogSource logSource(path.utf8string());
    AVFormatContext* opened = nullptr;
    AVDictionary* options = nullptr;
    // File names are names, not patterns of numbered images.
    av_dict_set(&options, "pattern_type", "none", 0);
    // The call replaces the dictionary with the options the demuxer did not recognise, so it must
    // be freed on success and on failure alike, hence before the error check. On failure FFmpeg
    // frees the context itself, and nothing is left to release when this throws.
    const int error = avformat_open_input(&opened, path.utf8string().c_str(), nullptr, &options);
    av_dict_free(&options);
    if (error < 0)
        ThrowStreamError("Cannot open media file: " + Proc::GetErrorDescriptionFFMPEG(error), path);
    Proc::FFmpeg::FormatContextPtr context(opened);

    // Some formats give codec parameters such as the picture size only in the stream data. Probing
    // reads ahead to fill them in, so it must come before the stream choice and the size check.
    // The packets it reads are buffered and are still delivered to the reader.
    const int infoError = avformat_find_stream_info(context.get(), nullptr);
    if (infoError < 0)
        ThrowStreamError("Cannot read media file: " + Proc::GetErrorDescriptionFFMPEG(infoError), path);

    const int index = FindStream(*context, type);
    if (index < 0)
        return {};
    const AVCodecParameters& parameters = *context->streams[index]->codecpar;
    // A video stream is handed out only with a positive width and height; one described as 0 x 0
    // ends here with an exception instead of a null result.
    if (type == Proc::MEDIA_TYPE_VIDEO && (parameters.width <= 0 || parameters.height <= 0))
        ThrowStreamError("Cannot read media file: no picture size", path);
    // Lets the demuxer skip the packets of the other streams. This waits until probing is done,
    // since the choice of stream depends on what was learned about each of them.
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        if (static_cast<int>(i) != index)
            context->streams[i]->discard = AVDISCARD_ALL;
    }
    return SP<Proc::IStreamRaw>(new Proc::StreamRawFFmpeg(path, type, std::move(context), index));
}

}  // namespace MediaRuntimeAv
}  // namespace Zelbor

// C linkage keeps the symbol name unmangled and the visibility attribute exports it, so the entry
// point can be looked up by name in the loaded module.
extern "C" __attribute__((visibility("default"))) const Zelbor::Proc::AvRuntimeEntries*
MediaRuntimeAvEntries()
{
    // Runs before the table is returned, so the log is set up before a caller can reach FFmpeg
    // through these entries.
    Zelbor::Proc::InstallAvLog();
    // The initialisers are matched by position, so their order must follow the members of
    // AvRuntimeEntries. The table is static because callers receive a pointer to it.
    static const Zelbor::Proc::AvRuntimeEntries entries = {
        &Zelbor::MediaRuntimeAv::OpenStreamRaw,
        &Zelbor::MediaRuntimeAv::GetCodecs,
        &Zelbor::MediaRuntimeAv::GetImplementationCodecs,
        &Zelbor::MediaRuntimeAv::CreateStreamReader,
    };
    return &entries;
}
