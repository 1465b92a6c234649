/*
 * Answers codec queries and makes stream readers by passing each call on to the function table
 * from AvRuntime::Get, which is fetched anew every time. When there is no table, the four queries
 * return an empty result, so callers see an installation without codecs, whereas
 * CreateStreamReader throws.
 */
#include <Codecs/CodecFactory.h>

#include <MediaRuntime/Streams/IStreamReader.h>
#include <Streams/AvRuntime.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/ProcException.h>

#include <utility>

namespace Zelbor {
namespace Proc {

CodecFactory::CodecFactory(SP<const IFactoryDataVideo> frameFactory) : m_frameFactory(std::move(frameFactory))
{
}

CodecFactory::~CodecFactory() = default;

ICodecFactory::CodecImplementations CodecFactory::GetEncoders(MediaType type) const
{
    const AvRuntimeEntries* av = AvRuntime::Get();
    return av ? av->getCodecs(type, true) : CodecImplementations();
}

ICodecFactory::CodecImplementations CodecFactory::GetDecoders(MediaType type) const
{
    const AvRuntimeEntries* av = AvRuntime::Get();
    return av ? av->getCodecs(type, false) : CodecImplementations();
}

std::vector<std::string> CodecFactory::GetEncoderCodecs(const std::string& implName, bool withExperimental,
                                                        bool withHardware) const
{
    const AvRuntimeEntries* av = AvRuntime::Get();
    // The second argument chooses encoders or decoders and the last two are the filters. All three
    // are bool, so the compiler would not notice a swap.
    return av ? av->getImplementationCodecs(implName, true, withExperimental, withHardware)
              : std::vector<std::string>();
}

std::vector<std::string> CodecFactory::GetDecoderCodecs(const std::string& implName, bool withExperimental,
                                                        bool withHardware) const
{
    const AvRuntimeEntries* av = AvRuntime::Get();
    return av ? av->getImplementationCodecs(implName, false, withExperimental, withHardware)
              : std::vector<std::string>();
}

SP<IStreamReader> CodecFactory::CreateStreamReader(const SP<IStreamRaw>& stream) const
{
    const AvRuntimeEntries* av = AvRuntime::Get();
    if (!av)
        BOOST_THROW_EXCEPTION(AddStack(ProcException("Cannot read the stream: the media module is missing")));
    // The readers share this object's frame factory. The stream is checked on the other side, and
    // the ProcException for an unsuitable one passes through to the caller.
    return av->createStreamReader(stream, m_frameFactory);
}

}  // namespace Proc
}  // namespace Zelbor
