#pragma once

#include <MediaCore/Frames/IData.h>
#include <MediaCore/MediaCoreExport.h>

#include <cstddef>
#include <cstdint>
#include <limits>

struct AVPacket;

namespace Zelbor {
namespace Proc {

// One encoded packet: an FFmpeg AVPacket (data, size, flags, stream index) and three times of its own
// (duration, presentation and decoding time stamp). The times are kept apart from the AVPacket's
// fields: whoever hands the packet to FFmpeg copies them over.
class MEDIACORE_EXPORT IDataPacket : public virtual IData
{
public:
    // A time stamp without value (FFmpeg's AV_NOPTS_VALUE).
    static constexpr std::int64_t NO_TIME = std::numeric_limits<std::int64_t>::min();

    // The duration; 0 when unknown.
    virtual std::int64_t GetTime() const = 0;
    virtual void SetTime(std::int64_t duration) = 0;
    // Presentation time stamp, NO_TIME when unknown.
    virtual std::int64_t GetPts() const = 0;
    virtual void SetPts(std::int64_t pts) = 0;
    // Decoding time stamp, NO_TIME when unknown.
    virtual std::int64_t GetDts() const = 0;
    virtual void SetDts(std::int64_t dts) = 0;

    // The wrapped packet; never null.
    virtual AVPacket* GetAVPacket() = 0;
    virtual const AVPacket* GetAVPacket() const = 0;

    // Views of the wrapped packet's fields.
    virtual int GetStreamIndex() const = 0;
    virtual void SetStreamIndex(int index) = 0;
    virtual bool IsKeyFrame() const = 0;
    virtual void SetKeyFrame(bool keyFrame) = 0;
    // The first byte (null for an empty packet) and the byte count.
    virtual const std::uint8_t* GetData() const = 0;
    virtual std::size_t GetSize() const = 0;

    ~IDataPacket() override;
};

}  // namespace Proc
}  // namespace Zelbor
