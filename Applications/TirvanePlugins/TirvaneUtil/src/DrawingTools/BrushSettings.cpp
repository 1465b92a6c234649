/*
 * Wraps a brush settings object that it owns, filling it from plain numbers and adapting its size
 * to the zoom.
 */
#include <TirvaneUtil/DrawingTools/BrushSettings.h>

#include <cstdint>

namespace Zelbor {
namespace Tirvane {

IBasePaintBrushSettings::~IBasePaintBrushSettings() = default;

BrushSettings::BrushSettings(int size, int softness, int index, int opacity)
    : m_brush(new DovizIded::SettingsBrush())
{
    // A negative argument means "not given" and leaves the brush's own default.
    if (size >= 0)
        m_brush->SetSize(static_cast<std::uint32_t>(size));
    if (softness >= 0)
        m_brush->SetSoftness(softness);
    if (index >= 0)
        m_brush->SetTargetIndex(static_cast<std::uint8_t>(index));
    if (opacity >= 0)
        m_brush->SetOpacity(opacity);
}

BrushSettings::~BrushSettings() = default;

void BrushSettings::SetScale(double zoomPercent)
{
    // Rounded and at least 1, so the division below is never by zero. Size 50 at 200 percent
    // becomes 50 * 100 / 200 = 25.
    std::uint32_t r = zoomPercent + 0.5 >= 1.0 ? static_cast<std::uint32_t>(zoomPercent + 0.5) : 1U;
    m_brush->SetSize(m_brush->GetSize() * 100U / r);
}

DovizIded::SettingsBrush* BrushSettings::GetSettings() const
{
    return m_brush.get();
}

}  // namespace Tirvane
}  // namespace Zelbor
