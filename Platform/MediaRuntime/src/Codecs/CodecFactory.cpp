#include <Codecs/CodecFactory.h>

#include <MediaRuntime/Streams/IStreamReader.h>
#include <Streams/StreamReaderFFmpeg.h>

#include <MediaCore/Settings/ImplNames.h>

#include <algorithm>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace Zelbor {
namespace Proc {
namespace {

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

int ToMediaType(const AVCodec& codec)
{
    switch (codec.type) {
        case AVMEDIA_TYPE_VIDEO:
            return MEDIA_TYPE_VIDEO;
        case AVMEDIA_TYPE_AUDIO:
            return MEDIA_TYPE_AUDIO;
        case AVMEDIA_TYPE_SUBTITLE: {
            const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec.id);
            return descriptor && (descriptor->props & AV_CODEC_PROP_TEXT_SUB) ? MEDIA_TYPE_TEXT_SUBTITLES : 0;
        }
        default:
            return 0;
    }
}

// The codecs of the three media types, in FFmpeg's order (its preferred implementation first).
const std::vector<CodecRecord>& GetCodecRecords()
{
    static const std::vector<CodecRecord> records = [] {
        std::vector<CodecRecord> result;
        void* iterator = nullptr;
        while (const AVCodec* codec = av_codec_iterate(&iterator)) {
            const int type = ToMediaType(*codec);
            if (type == 0)
                continue;
            CodecRecord record;
            record.codec = avcodec_get_name(codec->id);
            record.implementation = codec->wrapper_name ? codec->wrapper_name : ImplNames::FFMPEG;
            record.mediaType = type;
            record.encoder = av_codec_is_encoder(codec) != 0;
            record.decoder = av_codec_is_decoder(codec) != 0;
            record.experimental = (codec->capabilities & AV_CODEC_CAP_EXPERIMENTAL) != 0;
            record.hardware = (codec->capabilities & (AV_CODEC_CAP_HARDWARE | AV_CODEC_CAP_HYBRID)) != 0;
            result.push_back(std::move(record));
        }
        return result;
    }();
    return records;
}

ICodecFactory::CodecImplementations GetCodecs(MediaType type, bool encoders)
{
    ICodecFactory::CodecImplementations result;
    for (const CodecRecord& record : GetCodecRecords()) {
        if (record.mediaType != type || (encoders ? !record.encoder : !record.decoder))
            continue;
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
        if ((record.experimental && !withExperimental) || (record.hardware && !withHardware))
            continue;
        result.push_back(record.codec);
    }
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

}  // namespace

CodecFactory::CodecFactory(SP<const IFactoryDataVideo> frameFactory) : m_frameFactory(std::move(frameFactory))
{
}

CodecFactory::~CodecFactory() = default;

ICodecFactory::CodecImplementations CodecFactory::GetEncoders(MediaType type) const
{
    return GetCodecs(type, true);
}

ICodecFactory::CodecImplementations CodecFactory::GetDecoders(MediaType type) const
{
    return GetCodecs(type, false);
}

std::vector<std::string> CodecFactory::GetEncoderCodecs(const std::string& implName, bool withExperimental,
                                                        bool withHardware) const
{
    return GetImplementationCodecs(implName, true, withExperimental, withHardware);
}

std::vector<std::string> CodecFactory::GetDecoderCodecs(const std::string& implName, bool withExperimental,
                                                        bool withHardware) const
{
    return GetImplementationCodecs(implName, false, withExperimental, withHardware);
}

SP<IStreamReader> CodecFactory::CreateStreamReader(const SP<IStreamRaw>& stream) const
{
    return SP<IStreamReader>(new StreamReaderFFmpeg(stream, m_frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
