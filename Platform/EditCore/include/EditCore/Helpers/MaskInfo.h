#pragma once

#include <EditCore/Blender/IBlender.h>
#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/ISettingsPainter.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/RefCount/SP.h>

#include <utility>

namespace Zelbor {
namespace DovizIded {

// The bounding box of a mask: the columns and the rows that hold its first and last marked pixels, both
// ends included; (-1, -1) in both ranges for a mask without marks.
class EDITCORE_EXPORT MaskInfo
{
public:
    using Range = std::pair<int, int>;

    class MaskInfoEx;

    MaskInfo() = default;
    MaskInfo(const Range& xRange, const Range& yRange) : m_xRange(xRange), m_yRange(yRange) {}

    const Range& GetXRange() const { return m_xRange; }
    const Range& GetYRange() const { return m_yRange; }
    void SetXRange(const Range& range) { m_xRange = range; }
    void SetYRange(const Range& range) { m_yRange = range; }
    bool IsEmpty() const { return m_xRange.first < 0 || m_yRange.first < 0; }

    bool operator==(const MaskInfo& other) const
    {
        return m_xRange == other.m_xRange && m_yRange == other.m_yRange;
    }
    bool operator!=(const MaskInfo& other) const { return !(*this == other); }

    // Writes and reads the box in the given node.
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

private:
    Range m_xRange{-1, -1};
    Range m_yRange{-1, -1};
};

// A mask with its record: the mask frame (one byte per pixel), its box, the settings painter that made
// it and that painter's blender set-up. The frame and the painter are shared, not copied.
class EDITCORE_EXPORT MaskInfo::MaskInfoEx : public MaskInfo
{
public:
    const SP<Proc::IDataVideo>& GetMask() const { return m_mask; }
    void SetMask(const SP<Proc::IDataVideo>& mask) { m_mask = mask; }
    const SP<ISettingsPainter>& GetSettingsPainter() const { return m_painter; }
    void SetSettingsPainter(const SP<ISettingsPainter>& painter) { m_painter = painter; }
    const Blender::IBlender::Initializer& GetBlenderInitializer() const { return m_initializer; }
    void SetBlenderInitializer(const Blender::IBlender::Initializer& initializer)
    {
        m_initializer = initializer;
    }

    // The same box and set-up, and the same mask and painter objects.
    bool operator==(const MaskInfoEx& other) const;
    bool operator!=(const MaskInfoEx& other) const { return !(*this == other); }

    // Writes and reads the box and the blender set-up; the mask frame and the painter are objects of the
    // running document and are kept by the document itself.
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

private:
    SP<Proc::IDataVideo> m_mask;
    SP<ISettingsPainter> m_painter;
    Blender::IBlender::Initializer m_initializer;
};

}  // namespace DovizIded
}  // namespace Zelbor
