#pragma once

// The object removal panel on a real document for the tests: a generated photo (a gradient with seeded
// noise and a dark square), the plug-in's modes, the panel shown and its tool active, and strokes made
// through the current drawing tool as the mouse makes them.
#include <TirvaneObjectRemove/RudidPlugin.h>
#include <TirvaneObjectRemove/UI/EraseObjectToolsWidget.h>

#include <Testing/ToolPanelDocument.h>

#include <ImageQt/Images/ImageUtils.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGraphicsView>
#include <QImage>
#include <QMouseEvent>
#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {

// A left-to-right gradient with seeded noise of ±6 levels and a dark square.
inline QImage GradientPhoto(int width, int height, const QRect& square)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int t = 255 * x / std::max(1, width - 1);
            const int r = std::clamp(200 - t / 3 + noise(random), 0, 255);
            const int g = std::clamp(120 + t / 4 + noise(random), 0, 255);
            const int b = std::clamp(60 + t / 2 + noise(random), 0, 255);
            image.setPixel(x, y, square.contains(x, y) ? qRgb(16, 16, 16) : qRgb(r, g, b));
        }
    }
    return image;
}

// The mean colour of the pixels of the image inside the outer rectangle and outside the inner one.
inline std::array<double, 3> MeanColour(const QImage& image, const QRect& outer, const QRect& inner = QRect())
{
    std::array<double, 3> sum{0.0, 0.0, 0.0};
    int count = 0;
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        for (int x = outer.left(); x <= outer.right(); ++x) {
            if (inner.contains(x, y))
                continue;
            const QRgb pixel = image.pixel(x, y);
            sum[0] += qRed(pixel);
            sum[1] += qGreen(pixel);
            sum[2] += qBlue(pixel);
            ++count;
        }
    }
    for (double& channel : sum)
        channel /= std::max(1, count);
    return sum;
}

class ObjectRemoveTest : public ::testing::Test
{
public:
    void Open(const QImage& photo)
    {
        m_document = std::make_unique<Testing::ToolPanelDocument>(photo);
        m_plugin = RudidPlugin::Create({}, m_document->registry);
        m_panel.reset(static_cast<EraseObjectToolsWidget*>(m_plugin->items.at(0).panelFactory()));
        m_panel->SetWorkspaceController(m_document->document);
        m_panel->show();
        m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::ObjectRemove);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        m_panel.reset();
        m_plugin = nullptr;
        m_document.reset();
    }
    template <class T>
    T* Find(const char* name) const
    {
        T* child = m_panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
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
    unsigned Steps() const { return m_document->Drawer()->GetStepCount(); }
    DovizIded::EffectsSettings Current() const
    {
        return m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings();
    }
    QImage Picture() const
    {
        return Util::ImageUtils::FrameToImage(m_document->Drawer()->GetCurrentFrame())
            .convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<Testing::ToolPanelDocument> m_document;
    boost::intrusive_ptr<IRudidPlugin> m_plugin;
    std::unique_ptr<EraseObjectToolsWidget> m_panel;
};

}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
