#include <MediaRuntime/Streams/StreamAccess.h>

#include <Streams/StreamRawFFmpeg.h>

#include <MediaCore/AvHelpers/AvError.h>
#include <MediaCore/AvHelpers/AvPointers.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/ProcException.h>

#include <glog/logging.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace Zelbor {
namespace StreamAccess {
namespace {

[[noreturn]] void ThrowStreamError(const std::string& description, const ioPath& path)
{
    BOOST_THROW_EXCEPTION(AddStack(Proc::ProcException(description) << TagFilename(path.utf8string())));
}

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
            return av_find_best_stream(&context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        case Proc::MEDIA_TYPE_AUDIO:
            return av_find_best_stream(&context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        case Proc::MEDIA_TYPE_TEXT_SUBTITLES:
            for (unsigned i = 0; i < context.nb_streams; ++i) {
                const AVStream& stream = *context.streams[i];
                if (stream.codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE && IsTextSubtitles(stream))
                    return static_cast<int>(i);
            }
            return -1;
    }
    return -1;
}

}  // namespace

SP<Proc::IStreamRaw> OpenStreamRaw(const ioPath& path, Proc::MediaType type)
{
    VLOG(30) << "Opening stream of type " << static_cast<int>(type) << " in " << path.utf8string();
    if (type != Proc::MEDIA_TYPE_VIDEO && type != Proc::MEDIA_TYPE_AUDIO &&
        type != Proc::MEDIA_TYPE_TEXT_SUBTITLES)
        ThrowStreamError("Unknown media type " + std::to_string(static_cast<int>(type)), path);
    AVFormatContext* opened = nullptr;
    AVDictionary* options = nullptr;
    // File names are names, not patterns of numbered images.
    av_dict_set(&options, "pattern_type", "none", 0);
    const int error = avformat_open_input(&opened, path.utf8string().c_str(), nullptr, &options);
    av_dict_free(&options);
    if (error < 0)
        ThrowStreamError("Cannot open media file: " + Proc::GetErrorDescriptionFFMPEG(error), path);
    Proc::FFmpeg::FormatContextPtr context(opened);

    const int infoError = avformat_find_stream_info(context.get(), nullptr);
    if (infoError < 0)
        ThrowStreamError("Cannot read media file: " + Proc::GetErrorDescriptionFFMPEG(infoError), path);

    const int index = FindStream(*context, type);
    if (index < 0)
        return {};
    const AVCodecParameters& parameters = *context->streams[index]->codecpar;
    if (type == Proc::MEDIA_TYPE_VIDEO && (parameters.width <= 0 || parameters.height <= 0))
        ThrowStreamError("Cannot read media file: no picture size", path);
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        if (static_cast<int>(i) != index)
            context->streams[i]->discard = AVDISCARD_ALL;
    }
    return SP<Proc::IStreamRaw>(new Proc::StreamRawFFmpeg(path, type, std::move(context), index));
}

}  // namespace StreamAccess
}  // namespace Zelbor
