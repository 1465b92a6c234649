#pragma once

#include <AvHelpers/AvHelpersExport.h>
#include <MediaCore/Media/IDataPacket.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstddef>
#include <cstdint>

namespace Zelbor {
namespace Proc {

// A packet that owns its AVPacket. The creators throw Core::MemoryException when FFmpeg cannot
// allocate the packet or its data.
class AVHELPERS_EXPORT DataPacket : public virtual IDataPacket
{
public:
    // An empty packet without times.
    static SP<DataPacket> Create();
    // A packet holding a copy of the bytes, without times.
    static SP<DataPacket> Create(const void* data, std::size_t size);
    // A packet sharing the data of source (a new reference, source is left as it is) and taking its
    // stream index, flags, duration, pts and dts.
    static SP<DataPacket> CreateRef(const AVPacket* source);

    DataPacket(const DataPacket&) = delete;
    DataPacket& operator=(const DataPacket&) = delete;
    ~DataPacket() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    std::int64_t GetTime() const override { return m_time; }
    void SetTime(std::int64_t duration) override { m_time = duration; }
    std::int64_t GetPts() const override { return m_pts; }
    void SetPts(std::int64_t pts) override { m_pts = pts; }
    std::int64_t GetDts() const override { return m_dts; }
    void SetDts(std::int64_t dts) override { m_dts = dts; }

    AVPacket* GetAVPacket() override { return m_packet; }
    const AVPacket* GetAVPacket() const override { return m_packet; }

    int GetStreamIndex() const override;
    void SetStreamIndex(int index) override;
    bool IsKeyFrame() const override;
    void SetKeyFrame(bool keyFrame) override;
    const std::uint8_t* GetData() const override;
    std::size_t GetSize() const override;

private:
    DataPacket();

    RefCountImpl m_refCount;
    AVPacket* m_packet = nullptr;
    std::int64_t m_time = 0;
    std::int64_t m_pts = NO_TIME;
    std::int64_t m_dts = NO_TIME;
};

}  // namespace Proc
}  // namespace Zelbor
