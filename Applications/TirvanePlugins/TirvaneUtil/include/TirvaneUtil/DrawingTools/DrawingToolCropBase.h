#pragma once

#include <TirvaneUtil/DrawingTools/DrawingToolFrame.h>
#include <TirvaneUtil/TirvaneUtilExport.h>

namespace Zelbor {
namespace Tirvane {

// The crop frame: the frame over the whole image at first, its outside darkened and rule-of-thirds
// guides inside it, kept in step with the crop panel over the bus (CROP_AREA_CHANGED), cropping on Return
// or Enter or on the panel's request (CROP_APPLY) through DoCropImpl.
class TIRVANEUTIL_EXPORT DrawingToolCropBase : public DrawingToolFrame
{
    Q_OBJECT

public:
    static const QColor SHADE_COLOR;

    DrawingToolCropBase(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolCropBase() override;

    void OnAreaChangedInternal(const QRect& area) override;
    bool HandleKeyPressEvent(QKeyEvent* event) override;
    void HandlePaintEvent(QPaintEvent* event, QPaintDevice* device) override;

    virtual void DoCropImpl() = 0;

signals:
    void areaChanged(const QRect& area);

public slots:
    void OnCropAreaChanged(const QRect& area);
    void DoCrop();
};

}  // namespace Tirvane
}  // namespace Zelbor
