#pragma once

#include <TirvaneResize/IPresetInfo.h>

#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneResize {

// One of the fixed size presets; a main preset also has a tile.
class TIRVANERESIZE_EXPORT PresetInfo : public IPresetInfo
{
public:
    PresetInfo(DovizIded::ResizeSettings::SizeUOM uom, double width, double height, bool main, QString suffix,
               QString prefix = QString());
    ~PresetInfo() override;

    QString GetName(Orientation orientation, bool translate) const override;
    // The larger side across a landscape image, the smaller across a portrait or square one.
    double GetWidth(Orientation orientation) const override;
    double GetHeight(Orientation orientation) const override;
    DovizIded::ResizeSettings::SizeUOM GetUOM() const override;
    bool IsMain() const;

private:
    DovizIded::ResizeSettings::SizeUOM m_uom;
    double m_width;
    double m_height;
    bool m_main;
    QString m_suffix;
    QString m_prefix;
};

// The thirty presets; a preset's index is its id.
TIRVANERESIZE_EXPORT extern const std::vector<std::shared_ptr<PresetInfo>> g_Presets;

}  // namespace TirvaneResize
}  // namespace Tirvane
}  // namespace Zelbor
