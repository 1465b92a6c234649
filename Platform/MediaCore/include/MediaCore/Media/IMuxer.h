#pragma once

#include <MediaCore/Frames/IData.h>
#include <MediaCore/Media/Index.h>
#include <MediaCore/MediaCoreExport.h>

#include <BaseRuntime/DataIO/IDataOutput.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/RefCount/SP.h>

#include <string>

namespace Zelbor {
namespace Conf {
class IFormatCodec;
class IFormatFile;
}  // namespace Conf

namespace Proc {

// Writes the encoded packets of one or more streams, interleaved, into a media container. Used in
// this order: AddStream for every stream, WriteHeader(1), Write for every packet, Close.
class MEDIACORE_EXPORT IMuxer : public virtual IRefCountable
{
public:
    // Adds a stream described by the codec; answers its index (0, 1, 2, ... in call order).
    virtual Index AddStream(SP<const Conf::IFormatCodec> codec) = 0;
    // Opens the output and writes the container header when the argument is 1; other values do nothing.
    virtual void WriteHeader(int write) = 0;
    // Writes one packet (an IDataPacket, times in the runtime's global unit) of the stream.
    virtual void Write(Index stream, SP<IData> data) = 0;
    // Writes what is left and the trailer and frees the container; later calls do nothing.
    virtual void Close() = 0;

    // Null after Close.
    virtual SP<Core::IDataOutput> GetDataOutput() const = 0;
    // Statistics of what was written (Core::MakeStatistics under a root item).
    virtual Core::Property GetStatistic() const = 0;
    // Null after Close.
    virtual SP<const Conf::IFormatFile> GetFormatFile() const = 0;
    // The name of the FFmpeg muxer in use; std::logic_error after Close.
    virtual std::string GetOutputFormatName() const = 0;

    ~IMuxer() override;
};

}  // namespace Proc
}  // namespace Zelbor
