/*
 * Translates between the program's codec descriptions (a media type, a codec name, tags and
 * private data) and FFmpeg's AVCodecParameters, in both directions. On the way to FFmpeg, Fill
 * settles the media type first, since that decides whether the video or the audio tags are read,
 * and a missing tag leaves FFmpeg's default in place. The result is built in a parameter set of
 * its own and copied to the caller's at the end. On the way back only video and audio give a
 * description; other types give a null pointer.
 */
#include <MediaCore/AvHelpers/AvCodecParameters.h>

#include <MediaCore/AvHelpers/AvPointers.h>

#include <MediaCore/AvHelpers/AvPixelFormats.h>
#include <MediaCore/Codecs/IFormatCodecAudio.h>
#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Frames/Blob.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/MemoryException.h>

#include <glog/logging.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace Zelbor {
namespace Proc {

namespace {

using Conf::IFormatCodec;
using Conf::IFormatCodecAudio;
using Conf::IFormatCodecVideo;

using FFmpeg::CodecParametersPtr;

// Types without a case become AVMEDIA_TYPE_UNKNOWN, which Fill may still replace with the type of
// the codec itself.
AVMediaType ToAVMediaType(int mediaType)
{
    switch (mediaType) {
        case IFormatCodec::MEDIA_TYPE_VIDEO:
            return AVMEDIA_TYPE_VIDEO;
        case IFormatCodec::MEDIA_TYPE_AUDIO:
            return AVMEDIA_TYPE_AUDIO;
        case IFormatCodec::MEDIA_TYPE_TEXT_SUBTITLES:
            return AVMEDIA_TYPE_SUBTITLE;
        default:
            return AVMEDIA_TYPE_UNKNOWN;
    }
}

// Clamps instead of truncating, because tags hold 64-bit numbers and FFmpeg's fields are int:
// 3000000000 becomes 2147483647, where a plain cast could turn it negative.
int ToInt(const Core::Property& tag)
{
    const std::int64_t value = tag.GetInt();
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Expects parameters without extradata, as it overwrites the pointer without freeing it. The new
// buffer belongs to the parameters and is freed with them.
void FillExtradata(const SP<const Proc::IBlob>& data, AVCodecParameters& parameters)
{
    if (!data || data->GetSize() == 0)
        return;
    const std::size_t size = data->GetSize();
    // The padded size has to stay within int, because extradata_size is an int and FFmpeg adds the
    // padding to it when it copies the data.
    if (size > static_cast<std::size_t>(INT_MAX - AV_INPUT_BUFFER_PADDING_SIZE))
        BOOST_THROW_EXCEPTION(AddStack(Core::MemoryException("Private data too large", size)));
    // FFmpeg's readers may run past the end of the data, so the buffer needs zeroed padding behind
    // it. It has to come from FFmpeg's allocator, which also frees it.
    parameters.extradata = static_cast<std::uint8_t*>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!parameters.extradata)
        BOOST_THROW_EXCEPTION(AddStack(
            Core::MemoryException("Unable to allocate memory", size + AV_INPUT_BUFFER_PADDING_SIZE)));
    std::memcpy(parameters.extradata, data->GetData(), size);
    // The padding is not counted: 40 bytes of private data give an extradata_size of 40 in a
    // larger buffer.
    parameters.extradata_size = static_cast<int>(size);
}

void FillVideo(const IFormatCodec& codec, AVCodecParameters& parameters)
{
    const Core::Property& tags = codec.GetProperty();
    if (tags.ChildExists(IFormatCodecVideo::TAG_WIDTH))
        parameters.width = ToInt(tags[IFormatCodecVideo::TAG_WIDTH]);
    if (tags.ChildExists(IFormatCodecVideo::TAG_HEIGHT))
        parameters.height = ToInt(tags[IFormatCodecVideo::TAG_HEIGHT]);
    // A format without an FFmpeg counterpart gives -1, which is also FFmpeg's value for an unset
    // format.
    if (tags.ChildExists(IFormatCodecVideo::TAG_PIXEL_FORMAT))
        parameters.format = ToFFmpegPixelFormat(ToInt(tags[IFormatCodecVideo::TAG_PIXEL_FORMAT]));
    if (tags.ChildExists(IFormatCodecVideo::TAG_PIXEL_ASPECT)) {
        const Core::Property::RatioType aspect = tags[IFormatCodecVideo::TAG_PIXEL_ASPECT].GetRatio();
        // Cancels common factors and, if a term is still above INT_MAX, takes the nearest ratio
        // that fits AVRational's two ints.
        av_reduce(&parameters.sample_aspect_ratio.num, &parameters.sample_aspect_ratio.den,
                  aspect.numerator(), aspect.denominator(), INT_MAX);
    }
}

void FillAudio(const IFormatCodec& codec, AVCodecParameters& parameters)
{
    const Core::Property& tags = codec.GetProperty();
    if (tags.ChildExists(IFormatCodecAudio::TAG_SAMPLE_RATE))
        parameters.sample_rate = ToInt(tags[IFormatCodecAudio::TAG_SAMPLE_RATE]);
    if (tags.ChildExists(IFormatCodecAudio::TAG_CHANNELS)) {
        const int channels = ToInt(tags[IFormatCodecAudio::TAG_CHANNELS]);
        // Only a count is known here, so FFmpeg picks its usual layout for it: 2 gives stereo, 6
        // gives 5.1. Zero or a negative count leaves the layout unset.
        if (channels > 0)
            av_channel_layout_default(&parameters.ch_layout, channels);
    }
    // An unknown name gives AV_SAMPLE_FMT_NONE, so the format simply stays unset.
    if (tags.ChildExists(IFormatCodecAudio::TAG_SAMPLE_FORMAT))
        parameters.format = av_get_sample_fmt(tags[IFormatCodecAudio::TAG_SAMPLE_FORMAT].GetString().c_str());
    if (tags.ChildExists(IFormatCodecAudio::TAG_FRAME_SIZE))
        parameters.frame_size = ToInt(tags[IFormatCodecAudio::TAG_FRAME_SIZE]);
}

void Fill(const IFormatCodec& codec, AVCodecParameters& parameters)
{
    const Core::Property& tags = codec.GetProperty();
    parameters.codec_type = ToAVMediaType(codec.GetMediaType());
    const std::string name = codec.GetCodecId();
    if (name != IFormatCodec::CODEC_ID_NONE) {
        if (const AVCodecDescriptor* descriptor = avcodec_descriptor_get_by_name(name.c_str())) {
            parameters.codec_id = descriptor->id;
            // The description's own media type wins; the codec's type only fills a gap. With an
            // unknown type and the codec "aac" this gives audio, so the audio tags are read below.
            if (parameters.codec_type == AVMEDIA_TYPE_UNKNOWN)
                parameters.codec_type = descriptor->type;
        } else {
            // Not an error: codec_id stays AV_CODEC_ID_NONE and the remaining fields are still
            // filled.
            LOG(WARNING) << "Unknown codec id '" << name << "'";
        }
    }
    if (tags.ChildExists(IFormatCodec::TAG_FOURCC))
        parameters.codec_tag = static_cast<std::uint32_t>(tags[IFormatCodec::TAG_FOURCC].GetInt());
    if (tags.ChildExists(IFormatCodec::TAG_BITRATE))
        parameters.bit_rate = tags[IFormatCodec::TAG_BITRATE].GetInt();
    FillExtradata(codec.GetPrivateData(), parameters);

    if (parameters.codec_type == AVMEDIA_TYPE_VIDEO)
        FillVideo(codec, parameters);
    else if (parameters.codec_type == AVMEDIA_TYPE_AUDIO)
        FillAudio(codec, parameters);
}

}  // namespace

FFmpeg::CodecParametersPtr AllocateCodecParameters()
{
    FFmpeg::CodecParametersPtr parameters(avcodec_parameters_alloc());
    if (!parameters)
        BOOST_THROW_EXCEPTION(
            AddStack(Core::MemoryException("Unable to allocate memory", sizeof(AVCodecParameters))));
    return parameters;
}

// The target must come from avcodec_parameters_alloc or be in an equally valid state, because the
// copy first frees what it holds, including its extradata.
void FormatCodecToCodecParameters(const IFormatCodec& codec, AVCodecParameters* parameters)
{
    if (!parameters)
        BOOST_THROW_EXCEPTION(AddStack(Exception("No codec parameters to fill")));
    // Fill can throw halfway, for example on private data that is too large. Working on a separate
    // set leaves the caller's parameters untouched then and frees the partial ones.
    CodecParametersPtr filled = AllocateCodecParameters();
    Fill(codec, *filled);
    if (avcodec_parameters_copy(parameters, filled.get()) < 0)
        BOOST_THROW_EXCEPTION(
            AddStack(Core::MemoryException("Unable to allocate memory", sizeof(AVCodecParameters))));
}

void FormatCodecToCodecParameters(const SP<const IFormatCodec>& codec, AVCodecParameters* parameters)
{
    if (!codec)
        BOOST_THROW_EXCEPTION(AddStack(Exception("No codec description")));
    FormatCodecToCodecParameters(*codec, parameters);
}

SP<IFormatCodec> CodecParametersToFormatCodec(const AVCodecParameters& parameters)
{
    SP<IFormatCodec> codec;
    if (parameters.codec_type == AVMEDIA_TYPE_VIDEO) {
        const SP<IFormatCodecVideo> video = IFormatCodecVideo::Create();
        // Negative sizes count as 0, since the cast to unsigned would turn -1 into 4294967295.
        video->InitByPixelAspect(static_cast<std::uint32_t>(std::max(parameters.width, 0)),
                                 static_cast<std::uint32_t>(std::max(parameters.height, 0)),
                                 parameters.sample_aspect_ratio.num, parameters.sample_aspect_ratio.den);
        // A negative format means that none is set. The tag is left out for that and for formats
        // the program has no record of.
        const int format = parameters.format >= 0 ? FromFFmpegPixelFormat(parameters.format) : PIX_FMT_NONE;
        if (format != PIX_FMT_NONE)
            video->SetPixelFormat(format);
        codec = video;
    } else if (parameters.codec_type == AVMEDIA_TYPE_AUDIO) {
        const SP<IFormatCodecAudio> audio = IFormatCodecAudio::Create();
        audio->SetTag(IFormatCodecAudio::TAG_SAMPLE_RATE, parameters.sample_rate);
        audio->SetTag(IFormatCodecAudio::TAG_CHANNELS, parameters.ch_layout.nb_channels);
        // The name is null for a format outside FFmpeg's list, and the tag is then left out.
        if (const char* sampleFormat = av_get_sample_fmt_name(static_cast<AVSampleFormat>(parameters.format)))
            audio->SetTag(IFormatCodecAudio::TAG_SAMPLE_FORMAT, std::string(sampleFormat));
        if (parameters.frame_size > 0)
            audio->SetTag(IFormatCodecAudio::TAG_FRAME_SIZE, parameters.frame_size);
        codec = audio;
    } else {
        return codec;
    }
    // avcodec_get_name never returns null, so the string can be built directly; an id FFmpeg does
    // not know gives a placeholder name.
    codec->SetTag(IFormatCodec::TAG_CODEC_ID, std::string(avcodec_get_name(parameters.codec_id)));
    if (parameters.codec_tag != 0)
        codec->SetTag(IFormatCodec::TAG_FOURCC, static_cast<std::int64_t>(parameters.codec_tag));
    // FFmpeg uses 0 for an unknown bit rate, so no tag is written for it.
    if (parameters.bit_rate > 0)
        codec->SetTag(IFormatCodec::TAG_BITRATE, static_cast<std::int64_t>(parameters.bit_rate));
    if (parameters.extradata && parameters.extradata_size > 0)
        codec->SetPrivateData(SP<const IBlob>(
            new Blob(parameters.extradata, static_cast<std::size_t>(parameters.extradata_size))));
    return codec;
}

}  // namespace Proc
}  // namespace Zelbor
