/*
 * Lays a dimming layer over a parent widget, with holes for chosen elements and frames around the
 * highlighted ones. While it lives it holds the keyboard, swallows the parent's key events and
 * follows the parent's size through an event filter. Construction switches the menu off and
 * destruction switches it on, so the lifetime of the object is the duration of the dimming.
 * Painting asks each item for its current geometry.
 */
#include <TirvaneUtil/UI/WindowDimmer/WindowDimmerFrame.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace Zelbor {
namespace Tirvane {

// Only the address of widgets is kept, and painting and resizing read through it, so the
// configuration must outlive the frame.
WindowDimmerFrame::WindowDimmerFrame(QWidget* parent, const ColorsConfig& colors,
                                     const WidgetsConfig& widgets)
    : QFrame(parent), m_colors(colors), m_widgets(&widgets)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WindowDimmerFrame"));
    resize(400, 300);
    setWindowTitle(QCoreApplication::translate("WindowDimmerFrame", "Frame"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));

    // The frame is a child of the window: it covers the window's own rectangle, wherever the window
    // stands in its parent or on the screen.
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    grabKeyboard();
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::ENABLE_MENU, this,
                                            "2enableMenu(bool)", false);
    if (m_widgets->contentWidget) {
        layout->addWidget(m_widgets->contentWidget);
        m_widgets->contentWidget->hide();
        // The content places and sizes itself (next to the control it explains): the layout holds it
        // without stretching it over the window.
        layout->setEnabled(false);
    }
    // Emitted after registerEmitter, because a signal sent before the registration would not reach
    // the receivers on the bus.
    emit enableMenu(false);
    show();
}

WindowDimmerFrame::~WindowDimmerFrame()
{
    releaseKeyboard();
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    emit enableMenu(true);
}

bool WindowDimmerFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != parentWidget())
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
        // An accepted ShortcutOverride tells Qt that the key is taken, so the window's shortcuts
        // do not fire under the dimming. Returning true also keeps the event from the parent.
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
            event->accept();
            return true;
        case QEvent::Resize:
            if (m_widgets->contentWidget)
                m_widgets->contentWidget->hide();
            setGeometry(parentWidget()->rect());
            if (m_widgets->contentWidget)
                m_widgets->contentWidget->show();
            break;
        // The parent's layout may move the elements without resizing the parent, so the holes are
        // computed anew.
        case QEvent::LayoutRequest:
            update();
            break;
        default:
            break;
    }
    return QFrame::eventFilter(watched, event);
}

void WindowDimmerFrame::paintEvent(QPaintEvent* event)
{
    // The dark layer goes first, so that the highlight frames and their fill lie on top of it.
    QFrame::paintEvent(event);
    SetDarkBackground();
    SetHighlightedWidgets();
}

void WindowDimmerFrame::SetDarkBackground()
{
    QPainterPath path;
    path.addRect(QRectF(0, 0, width(), height()));
    const auto cutOut = [this, &path](const std::vector<std::unique_ptr<IRectItem>>& items) {
        for (const auto& item : items) {
            if (!item)
                continue;
            QPainterPath shape;
            shape.addRegion(item->GetVisibleRegionInParentCoords(this));
            // Subtracting leaves these pixels unpainted, and the window shows through. An empty
            // region removes nothing, so that item stays dimmed.
            path = path.subtracted(shape);
        }
    };
    cutOut(m_widgets->cutOutItems);
    cutOut(m_widgets->highlightedItems);
    QPainter painter(this);
    painter.fillPath(path, QBrush(m_colors.backgroundColor, Qt::SolidPattern));
}

void WindowDimmerFrame::SetHighlightedWidgets()
{
    if (m_widgets->highlightedItems.empty())
        return;
    QVector<QRect> rects;
    // A hidden element gives a null rectangle: it stays dimmed and gets no frame.
    for (const auto& item : m_widgets->highlightedItems) {
        const QRect rect = item ? item->GetRectInParentCoords(this) : QRect();
        if (!rect.isNull())
            rects.append(rect);
    }
    QPainter painter(this);
    painter.setPen(QPen(QBrush(m_colors.highlightColor, Qt::SolidPattern), m_colors.highlightWidth,
                        Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(QBrush(m_colors.highlightFillColor, Qt::SolidPattern));
    painter.drawRects(rects);
}

}  // namespace Tirvane
}  // namespace Zelbor
