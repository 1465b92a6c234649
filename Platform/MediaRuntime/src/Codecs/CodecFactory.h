#pragma once

#include <MediaRuntime/Codecs/ICodecFactory.h>

#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {

// The codec factory over the installed FFmpeg, through the runtime's media module (opened on first
// use; without it there are no codecs, and asking for a stream reader throws ProcException). Its
// stream readers make their frames with the frame factory given.
class CodecFactory : public virtual ICodecFactory
{
public:
    explicit CodecFactory(SP<const IFactoryDataVideo> frameFactory);
    ~CodecFactory() override;

    CodecImplementations GetEncoders(MediaType type) const override;
    CodecImplementations GetDecoders(MediaType type) const override;
    std::vector<std::string> GetEncoderCodecs(const std::string& implName, bool withExperimental,
                                              bool withHardware) const override;
    std::vector<std::string> GetDecoderCodecs(const std::string& implName, bool withExperimental,
                                              bool withHardware) const override;
    SP<IStreamReader> CreateStreamReader(const SP<IStreamRaw>& stream) const override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    SP<const IFactoryDataVideo> m_frameFactory;
    RefCountImpl m_refCount;
};

}  // namespace Proc
}  // namespace Zelbor
