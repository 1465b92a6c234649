#include <MediaMux/MuxerCreator.h>

#include <MediaMux/MediaMux.h>

#include <MediaCore/Formats/IFormatFile.h>

MuxerCreator::MuxerCreator(const std::string& container)
    : IMuxerCreator(false, container, Zelbor::Conf::IFormatFile::MUXER_FFMPEG_IMPL)
{
}

MuxerCreator::~MuxerCreator() = default;

void MuxerCreator::RegisterAll(Zelbor::Proc::IEffectRegistry& registry,
                               const std::vector<std::string>& containers)
{
    for (const std::string& container : containers)
        registry.RegisterMuxerCreator(Zelbor::SP<Zelbor::Proc::IMuxerCreator>(new MuxerCreator(container)));
}

Zelbor::SP<Zelbor::Proc::IMuxer> MuxerCreator::Create(
    const Zelbor::SP<const Zelbor::Conf::IFormatFile>& format,
    const Zelbor::SP<Zelbor::Core::IDataOutput>& output)
{
    return Zelbor::Proc::MediaMux::Create(format, output);
}
