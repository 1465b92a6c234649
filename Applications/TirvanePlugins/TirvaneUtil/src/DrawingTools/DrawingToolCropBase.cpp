/*
 * Turns the movable frame of DrawingToolFrame into a crop selection that starts as the whole
 * image. Areas travel both ways over the connector: a change of the frame is emitted as
 * areaChanged, and a received area goes through ChangeAreaInternal, which fits it to the image and
 * so leads to an areaChanged of its own. Applying the crop, over the connector or with Return or
 * Enter, ends in DoCropImpl. Painting adds lines at the thirds on top of the base frame.
 */
#include <TirvaneUtil/DrawingTools/DrawingToolCropBase.h>

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {

const QColor DrawingToolCropBase::SHADE_COLOR = QColor(56, 56, 56, 153);

DrawingToolCropBase::DrawingToolCropBase(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolFrame(view, drawer)
{
    SetShadeColor(SHADE_COLOR);
    SetFrameArea(GetImageRect());
    namespace Channels = TirvaneCropBase::IObjectsConnectorID;
    // The leading 1 and 2 are the codes that Qt's SLOT and SIGNAL macros put before a signature.
    // The strings are matched at run time, so they must follow any change to the declarations.
    Util::ObjectsConnector::registerReceiver(Channels::CROP_APPLY, this, "1DoCrop()", false);
    Util::ObjectsConnector::registerReceiver(Channels::CROP_AREA_CHANGED, this,
                                             "1OnCropAreaChanged(const QRect&)", false);
    Util::ObjectsConnector::registerEmitter(Channels::CROP_AREA_CHANGED, this, "2areaChanged(const QRect&)",
                                            false);
}

DrawingToolCropBase::~DrawingToolCropBase() = default;

void DrawingToolCropBase::OnAreaChangedInternal(const QRect& area)
{
    emit areaChanged(area);
}

void DrawingToolCropBase::OnCropAreaChanged(const QRect& area)
{
    ChangeAreaInternal(area);
}

void DrawingToolCropBase::DoCrop()
{
    DoCropImpl();
}

bool DrawingToolCropBase::HandleKeyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        DoCropImpl();
        return true;
    }
    return DrawingToolFrame::HandleKeyPressEvent(event);
}

void DrawingToolCropBase::HandlePaintEvent(QPaintEvent* event, QPaintDevice* device)
{
    // The base paints first so that the lines lie over its frame, and its painter is gone before
    // the one below opens on the same device.
    DrawingToolFrame::HandlePaintEvent(event, device);
    if (!device)
        return;
    const QRect area = GetFrameArea();
    const QRect f = m_view.mapFromScene(QRectF(QPointF(area.topLeft()), QSizeF(area.size()))).boundingRect();
    const int fw = f.right() - f.left() + 1;
    const int fh = f.bottom() - f.top() + 1;
    // Thirds only where they leave room between them.
    if (fw < 33 || fh < 33)
        return;
    QPen pen(Qt::white, 1, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setDashPattern({5, 5});
    QPainter painter(device);
    painter.setPen(pen);
    const int right = std::max(0, f.right());
    const int bottom = std::max(0, f.bottom());
    const int y1 = std::max(0, f.top() + fh / 3 - 1);
    const int x1 = std::max(0, f.left() + fw / 3 - 1);
    // Multiplying before dividing keeps the remainder: with f.top() 0 and fh 101, y2 is 202 / 3 -
    // 1 = 66, while doubling 101 / 3 would give 65.
    const int y2 = std::max(0, f.top() + 2 * fh / 3 - 1);
    const int x2 = std::max(0, f.left() + 2 * fw / 3 - 1);
    painter.drawLine(f.left(), y1, right, y1);
    painter.drawLine(x1, f.top(), x1, bottom);
    painter.drawLine(f.left(), y2, right, y2);
    painter.drawLine(x2, f.top(), x2, bottom);
}

}  // namespace Tirvane
}  // namespace Zelbor
