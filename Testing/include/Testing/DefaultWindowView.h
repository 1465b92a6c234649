#pragma once

// The workspace view of the editor's window at its default size, 1280 x 685, with a photo open (the tool
// column and the bars above and below it take the rest of the window): benchmarks size their views to it,
// so that the canvas asks for previews of the size the real window asks for.
#include <QGraphicsView>
#include <QRectF>
#include <QSize>
#include <QTransform>

#include <algorithm>

namespace Zelbor {
namespace Testing {

// Measured in the window with the adjust tool's panel beside the view (the other tools' panels are wider,
// down to 812 pixels of view for background removal); the height, the same for every tool, is what bounds
// a 3:2 photo.
inline QSize DefaultWindowViewSize()
{
    return QSize(981, 464);
}

// The view (and the window around it) at that size with the scene's picture fitted into it, as the editor
// shows a photo it opens.
inline void ShowAsTheDefaultWindowDoes(QWidget& window, QGraphicsView& view)
{
    window.resize(DefaultWindowViewSize() + QSize(100, 100));
    view.resize(DefaultWindowViewSize());
    const QRectF picture = view.sceneRect();
    const double fit =
        std::min(view.viewport()->width() / picture.width(), view.viewport()->height() / picture.height());
    view.setTransform(QTransform::fromScale(fit, fit));
    view.centerOn(picture.center());
}

}  // namespace Testing
}  // namespace Zelbor
