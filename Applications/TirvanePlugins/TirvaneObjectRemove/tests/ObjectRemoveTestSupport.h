#pragma once

// The object removal panel on a real document for the tests, and strokes made through the current
// drawing tool as the mouse makes them.
#include <TirvaneObjectRemove/RudidPlugin.h>
#include <TirvaneObjectRemove/UI/EraseObjectToolsWidget.h>

#include <Testing/SquarePhoto.h>
#include <Testing/ToolPanelFixture.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGraphicsView>
#include <QImage>
#include <QMouseEvent>
#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {

using Testing::MeanColour;
using Testing::SquarePhoto;

class ObjectRemoveTest
    : public Testing::ToolPanelFixture<RudidPlugin, EraseObjectToolsWidget, DovizIded::IToolsId::ObjectRemove>
{
public:
    SP<IDrawingTool> Tool() const { return m_document->registry->GetDrawingToolForCurrentPaintMode(true); }
    QPoint ViewportPoint(const QPointF& scene) const { return m_document->view->mapFromScene(scene); }
    // A left-button drag through the scene points with the current drawing tool.
    void Stroke(const std::vector<QPointF>& points, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const SP<IDrawingTool> tool = Tool();
        ASSERT_NE(tool, nullptr);
        QMouseEvent press(QEvent::MouseButtonPress, ViewportPoint(points.front()), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        tool->HandleMousePressEvent(&press);
        for (const QPointF& point : points) {
            QMouseEvent move(QEvent::MouseMove, ViewportPoint(point), Qt::NoButton, Qt::LeftButton,
                             modifiers);
            tool->HandleMouseMoveEvent(&move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, ViewportPoint(points.back()), Qt::LeftButton,
                            Qt::NoButton, modifiers);
        tool->HandleMouseReleaseEvent(&release);
        Settle();
    }
    // Lets the document's frame events reach the panel: the panel's actions follow the selection.
    void Settle() const
    {
        QTest::qWaitFor(
            [this] {
                const SP<DovizIded::IDovizIdedDrawer> drawer = m_document->Drawer();
                const SP<DovizIded::ISettingsPainter> painter =
                    drawer->GetSelectionMask(-1) ? drawer->GetMaskInfo(-1).GetSettingsPainter() : nullptr;
                const bool own = painter && painter->GetCurrentToolID() == DovizIded::IToolsId::ObjectRemove;
                return m_panel->findChild<QAbstractButton*>(QStringLiteral("startButton"))->isEnabled() ==
                       own;
            },
            5000);
        QTest::qWait(20);
    }
};

}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
