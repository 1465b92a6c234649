#pragma once

// What the tool and item tests share: the processing runtime, a scene shown by a view of a fixed size,
// a real document of a generated picture with its canvas, and mouse events.

#include "RecordingDrawer.h"

#include <TirvaneUtil/UI/CanvasItem.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <EditCore/Document/IDovizIded.h>

#include <ImageQt/Images/ImageUtils.h>

#include <Testing/ApplicationTestEnvironment.h>

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace Testing {

inline void StartRuntime()
{
    Zelbor::Testing::StartApplicationRuntime();
}

inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    return Zelbor::Testing::WaitForCondition(condition, timeoutMs);
}

// A scene of the given rectangle shown at a scale by a frameless view without scroll bars.
struct ViewStage
{
    explicit ViewStage(const QRectF& sceneRect = QRectF(0, 0, 200, 150), double scale = 1.0,
                       const QSize& viewport = QSize(400, 300))
    {
        scene.setSceneRect(sceneRect);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setScene(&scene);
        view.resize(viewport);
        view.setTransform(QTransform::fromScale(scale, scale));
    }
    // The viewport position of a scene point.
    QPoint At(const QPointF& scenePoint) const { return view.mapFromScene(scenePoint); }

    QGraphicsScene scene;
    QGraphicsView view;
};

inline QMouseEvent Mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button,
                         Qt::MouseButtons buttons = Qt::NoButton)
{
    return QMouseEvent(type, QPointF(at), button, buttons, Qt::NoModifier);
}

inline SP<Proc::IDataVideo> SolidFrame(int width, int height, const QColor& color = QColor(90, 140, 200))
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return Util::ImageUtils::ImageToFrame(image);
}

// A real document of a generated picture, its controller, and a view of its scene with its canvas.
struct DocumentStage : ViewStage
{
    explicit DocumentStage(int width = 120, int height = 90)
        : ViewStage(QRectF(0, 0, width, height), 1.0, QSize(width + 40, height + 40))
    {
        StartRuntime();
        DovizIded::IDovizIded::Initializer initializer;
        initializer.sessionId = "tools";
        initializer.filePath = "picture.png";
        initializer.tempFolder = ioPath(folder.path().toStdString() + "/");
        QImage picture(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.setPixel(x, y, qRgb(40 + x % 120, 60 + y % 100, 120));
        initializer.initialFrame = Util::ImageUtils::ImageToFrame(picture);
        initializer.imageSource = DovizIded::ImageSourceDrop;
        controller =
            std::make_shared<WorkspaceController>(nullptr, DovizIded::IDovizIded::Create(initializer));
        drawer = controller->GetTirvaneDrawer();
        canvas = new CanvasItem(imageUtils, controller.get(), nullptr);
        scene.addItem(canvas);
    }
    ~DocumentStage()
    {
        scene.removeItem(canvas);
        delete canvas;
    }

    QTemporaryDir folder;
    Util::ImageUtils imageUtils;
    std::shared_ptr<IWorkspaceController> controller;
    SP<DovizIded::IDovizIdedDrawer> drawer;
    CanvasItem* canvas = nullptr;
};

}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
