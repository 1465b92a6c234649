#pragma once

#include <MediaMux/MediaMuxExport.h>

#include <MediaCore/Effects/IEffectRegistry.h>
#include <MediaCore/Media/IMuxerCreator.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <string>
#include <vector>

// Makes FFmpeg muxers (MediaMux) of one container; its implementation name is
// Conf::IFormatFile::MUXER_FFMPEG_IMPL and it is never preferred.
class MEDIAMUX_EXPORT MuxerCreator : public Zelbor::Proc::IMuxerCreator
{
public:
    explicit MuxerCreator(const std::string& container);
    // Registers one creator per container, in the given order.
    static void RegisterAll(Zelbor::Proc::IEffectRegistry& registry,
                            const std::vector<std::string>& containers);

    ~MuxerCreator() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    bool IsExist() const override { return true; }
    // MediaMux::Create; its exceptions pass through.
    Zelbor::SP<Zelbor::Proc::IMuxer> Create(const Zelbor::SP<const Zelbor::Conf::IFormatFile>& format,
                                            const Zelbor::SP<Zelbor::Core::IDataOutput>& output) override;

private:
    Zelbor::RefCountImpl m_refCount;
};
