#pragma once

#include <TirvaneCrop/TirvaneCropExport.h>

#include <TirvaneUtil/UI/Controls/PresetButton.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCrop {

// A tile of the crop panel: its pictures show the preset's ratio, lying or standing.
class TIRVANECROP_EXPORT CropPresetButton : public PresetButton
{
    Q_OBJECT

public:
    CropPresetButton(int id, QWidget* parent = nullptr);
    ~CropPresetButton() override;

    QString createCustomStyleSheet() const override;
};

}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor
