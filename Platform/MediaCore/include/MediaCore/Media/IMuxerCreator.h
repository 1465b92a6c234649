#pragma once

#include <MediaCore/Media/IImplInfo.h>
#include <MediaCore/Media/IMuxer.h>
#include <MediaCore/MediaCoreExport.h>

#include <BaseRuntime/DataIO/IDataOutput.h>
#include <BaseRuntime/RefCount/SP.h>

#include <string>

namespace Zelbor {
namespace Conf {
class IFormatFile;
}  // namespace Conf

namespace Proc {

// Makes muxers of one container (GetName) with one implementation (GetImplName); muxer plug-ins
// register one creator per container with the effect registry.
class MEDIACORE_EXPORT IMuxerCreator : public IImplInfo
{
public:
    // A muxer that writes a container of the format into the output; throws MuxerException or
    // Core::MemoryException when it cannot be set up.
    virtual SP<IMuxer> Create(const SP<const Conf::IFormatFile>& format,
                              const SP<Core::IDataOutput>& output) = 0;

    ~IMuxerCreator() override;

protected:
    IMuxerCreator(bool preferred, std::string name, std::string implName);
};

}  // namespace Proc
}  // namespace Zelbor
