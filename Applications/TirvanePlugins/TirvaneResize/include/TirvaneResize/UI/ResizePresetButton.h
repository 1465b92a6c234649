#pragma once

#include <TirvaneResize/TirvaneResizeExport.h>

#include <TirvaneUtil/UI/Controls/PresetButton.h>

#include <EditCore/Effects/ResizeSettings.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneResize {

// A size-preset tile of one unit ("presetButton<tile>_<unit>"), its pictures lying or standing.
class TIRVANERESIZE_EXPORT ResizePresetButton : public PresetButton
{
    Q_OBJECT

public:
    ResizePresetButton(int tile, DovizIded::ResizeSettings::SizeUOM uom, QWidget* parent = nullptr);
    ~ResizePresetButton() override;

    QString createCustomStyleSheet() const override;

private:
    DovizIded::ResizeSettings::SizeUOM m_uom;
};

}  // namespace TirvaneResize
}  // namespace Tirvane
}  // namespace Zelbor
