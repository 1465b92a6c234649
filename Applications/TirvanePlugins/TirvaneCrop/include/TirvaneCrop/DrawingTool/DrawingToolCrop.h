#pragma once

#include <TirvaneCrop/Preset.h>
#include <TirvaneCrop/TirvaneCropExport.h>

#include <TirvaneUtil/DrawingTools/DrawingToolCropBase.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCrop {

// The drawing tool of the CROP paint mode: the crop frame with aspect presets, keep-ratio and turning
// between landscape and portrait, kept in step with the crop panel over the bus. A crop hands the frame
// to the document's drawer as one crop step.
class TIRVANECROP_EXPORT DrawingToolCrop : public DrawingToolCropBase
{
    Q_OBJECT

public:
    DrawingToolCrop(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolCrop() override;

    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    void OnFramePaintStartedInternal() override;
    void DoCropImpl() override;

    Preset GetPreset() const;

signals:
    void cropPresetChanged(Preset index);
    void keepRatioChanged(bool keep);

public slots:
    // Replaces the frame by the largest centred frame of the preset's ratio (Custom: the whole image).
    void ApplyPreset(Preset preset);
    void OnKeepRatioChange(bool keep);
    void OnRotateCropArea();

private:
    Preset m_preset = Custom;
    // True while the preset's ratio follows the image's own orientation.
    bool m_orientation = true;
    bool m_announcingCustom = false;
};

}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor
