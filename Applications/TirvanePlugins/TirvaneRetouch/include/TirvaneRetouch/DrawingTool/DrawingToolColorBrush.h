#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <TirvaneDrawingTools/DrawingTools/DrawingToolBaseBrush.h>

#include <QPointer>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

class ColorBrushSetting;
class IRetouchSetting;

// The brush of the colour items: the first click in an image samples the base colour under it, then the
// shared brush paints. A press before a colour item's setting arrived is not the brush's.
class TIRVANERETOUCH_EXPORT DrawingToolColorBrush : public TirvaneDrawingTools::DrawingToolBaseBrush
{
    Q_OBJECT

public:
    DrawingToolColorBrush(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolColorBrush() override;

    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    bool HandleMousePressEvent(QMouseEvent* event) override;
    void updateCursor() override;

public slots:
    // Takes a colour item's setting; other kinds of settings on the channel are not the brush's.
    void OnInitDrawingTool(IRetouchSetting* retouch);

private:
    QPointer<ColorBrushSetting> m_setting;
    int m_cursorType = CursorPlus;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
