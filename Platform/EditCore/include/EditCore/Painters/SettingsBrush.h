#pragma once

#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/EditCoreExport.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// The brush of the drawer's painter: the diameter in image pixels, the softness of its edge in percent
// (0 a hard edge, 100 soft from the centre), its opacity (0 to 255) and the selection index its strokes
// paint into (one of the BrushConstants indices, or PLAIN_SELECTION). Setters keep the values in range.
// The drawer hands the current brush out as SP<const SettingsBrush>.
class EDITCORE_EXPORT SettingsBrush : public virtual IRefCountable
{
public:
    static constexpr std::uint32_t DEFAULT_SIZE = 40;
    static constexpr int DEFAULT_SOFTNESS = 0;
    static constexpr int DEFAULT_OPACITY = 255;
    // The index of a brush that paints a plain selection.
    static constexpr std::uint8_t PLAIN_SELECTION = 255;

    SettingsBrush() = default;
    SettingsBrush(const SettingsBrush& other) = default;
    SettingsBrush& operator=(const SettingsBrush& other) = default;
    ~SettingsBrush() override;
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    std::uint32_t GetSize() const { return m_size; }
    // At least 1 pixel.
    void SetSize(std::uint32_t size) { m_size = size > 0 ? size : 1; }
    int GetSoftness() const { return m_softness; }
    void SetSoftness(int softness);
    int GetOpacity() const { return m_opacity; }
    void SetOpacity(int opacity);
    std::uint8_t GetTargetIndex() const { return m_targetIndex; }
    void SetTargetIndex(std::uint8_t index) { m_targetIndex = index; }

    bool operator==(const SettingsBrush& other) const
    {
        return m_size == other.m_size && m_softness == other.m_softness && m_opacity == other.m_opacity &&
               m_targetIndex == other.m_targetIndex;
    }
    bool operator!=(const SettingsBrush& other) const { return !(*this == other); }

private:
    RefCountImpl m_refCount;
    std::uint32_t m_size = DEFAULT_SIZE;
    int m_softness = DEFAULT_SOFTNESS;
    int m_opacity = DEFAULT_OPACITY;
    std::uint8_t m_targetIndex = PLAIN_SELECTION;
};

}  // namespace DovizIded
}  // namespace Zelbor
