/*
 * Lets the user pick a colour from anywhere on the desktop. Checking the button leads to InitView,
 * which records the screens, builds one scene in desktop coordinates and covers each screen with a
 * ScreenView of that scene. Pointer moves in a view place the shared panel, read the pixel and
 * report its colour to the button. A left click, Escape, or the closing or blocking of a view ends
 * the pick through OnFinish, which removes the scene and views and emits colorPicked only for an
 * accepted pick.
 */
#include <TirvaneUtil/UI/Pipette/PipetteButton.h>

#include "UI/ApplicationWindow.h"

#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/PlatformUtils.h>
#include <TirvaneUtil/Utils/PrivacyUtils.h>

#include <Desktop/Screen/ScreenSnapshot.h>
#include <ImageQt/ImageTools/ImageUtils.h>

#include <QCloseEvent>
#include <QCursor>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Zelbor {
namespace Tirvane {

namespace {

const QString CURSOR_PATH = QStringLiteral(":/TirvaneUtil/Cursors/pipette.png");

// The eyedropper, read by the PNG reader its suffix names: read without a format, it would have every
// image plug-in of Qt loaded and asked first (the button is made with the adjust panel, at start).
QPixmap PipettePicture()
{
    return RudidUtil::ImageUtils::LoadPixmapBySuffix(CURSOR_PATH);
}

QCursor PipetteCursor()
{
    const QPixmap pixmap = PipettePicture();
    // The hot spot lies at the lower left, where the tip is expected: a picture 32 high gets (1,
    // 31).
    return QCursor(pixmap, 1, pixmap.height() - 1);
}

}  // namespace

PipetteScreenAccess PipetteScreenAccess::Desktop()
{
    // The functions share one snapshot through a shared_ptr. Each ScreenView holds a copy of this
    // object, so what the button's capture stores is also what the views read.
    PipetteScreenAccess access;
    access.screens = [] {
        QList<QRect> geometries;
        for (const QScreen* screen : QGuiApplication::screens())
            geometries.append(screen->geometry());
        return geometries;
    };
    // The index returned is the position in QGuiApplication::screens(), the same order as in the
    // list of geometries above. A point in no screen, such as a gap between two of unequal height,
    // gives -1.
    access.screenAt = [](const QPoint& point) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        for (int i = 0; i < screens.size(); ++i)
            if (screens.at(i)->geometry().contains(point))
                return i;
        return -1;
    };
    // Without a compositor the pick's own windows are opaque to a live grab: the pick reads the screens as
    // they were just before it covered them, and grabs live only where that picture has nothing.
    const auto snapshot = std::make_shared<Platforms::ScreenSnapshot>();
    access.capture = [snapshot] { *snapshot = Platforms::ScreenSnapshot::Take(); };
    access.picture = [snapshot](int screen) { return QPixmap::fromImage(snapshot->Picture(screen)); };
    access.colorFromPixel = [snapshot](int screen, const QPoint& point) {
        return snapshot->Has(screen) ? snapshot->ColorAt(screen, point) : GetColorFromPixel(screen, point);
    };
    access.pixmapFromArea = [snapshot](int screen, const QPoint& topLeft, int width, int height) {
        return snapshot->Has(screen) ? snapshot->Area(screen, topLeft, width, height)
                                     : GetPixmapFromArea(screen, topLeft, width, height);
    };
    access.accessMissing = [] { return PrivacyUtils::IsPrivacyAccessGranted(PrivacyUtils::ScreenCapture); };
    access.requestAccess = [] { PrivacyUtils::RequestPrivacyAccess(PrivacyUtils::ScreenCapture); };
    return access;
}

// ScreenView

struct ScreenView::Impl
{
    // The panel is not owned here: it belongs to the scene through its proxy and is shared by all
    // views of the pick.
    PipetteScreenAccess access;
    PipetteWidget* widget = nullptr;
    bool focusEvents = false;

    QGraphicsProxyWidget* Proxy() const { return widget ? widget->graphicsProxyWidget() : nullptr; }
};

ScreenView::ScreenView(QGraphicsScene* scene, const QRect& screenGeometry, const PipetteScreenAccess& access)
    : QGraphicsView(static_cast<QWidget*>(nullptr)), m_impl(std::make_unique<Impl>())
{
    m_impl->access = access;
    setGeometry(screenGeometry);
    setScene(scene);
    // The scene rectangle is the screen's own geometry, so scene and desktop coordinates are the
    // same, and a pointer position can be used for both the panel and the pixel. Borders, margins
    // or scroll bars would shift this.
    setSceneRect(screenGeometry.x(), screenGeometry.y(), screenGeometry.width(), screenGeometry.height());
    setAttribute(Qt::WA_MouseTracking);
    SetIgnoresMouseEvents(this, false);
    setWindowFlags(Qt::BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QString sheet = QStringLiteral("border: none; margin: 0px 0px 0px 0px; padding: 0px 0px 0px 0px;");
    setStyleSheet(sheet);
    viewport()->setStyleSheet(sheet);
    ensurePolished();
    viewport()->ensurePolished();
    setViewportMargins(0, 0, 0, 0);
}

ScreenView::~ScreenView() = default;

void ScreenView::SetPipetteWidget(PipetteWidget* widget)
{
    m_impl->widget = widget;
}

void ScreenView::SetEnabledFocusEvents(bool enabled)
{
    m_impl->focusEvents = enabled;
}

void ScreenView::MoveItem(const QPoint& point)
{
    QGraphicsProxyWidget* proxy = m_impl->Proxy();
    if (!proxy || !scene())
        return;
    const QPixmap cursorImage = cursor().pixmap();
    const int cw = cursorImage.width();
    const int ch = cursorImage.height();
    const int pw = m_impl->widget->width();
    const int ph = m_impl->widget->height();
    const QRect bounds = scene()->sceneRect().toRect();
    // The panel goes to the right of the cursor picture, or to the left of the pointer if there is
    // no room. With a cursor 32 wide, a panel 100 wide and a right edge at 1919, x = 1700 places
    // it at 1738, while x = 1800 would give 1838, beyond 1819, and so places it at 1692.
    int x = point.x() + cw + 6;
    if (point.x() + cw + 6 > bounds.right() - pw)
        x = point.x() - pw - 8;
    // Normally the panel's top is level with the top of the cursor picture. With a cursor 32 high,
    // a panel 120 high and a bottom at 1079, y = 500 gives 468; y = 1000 gives 968, beyond 959, so
    // the panel is lifted by its own height to 880. It never rises above the top of the scene.
    const int d = point.y() - ch > bounds.bottom() - ph ? ph : ch;
    const int y = std::max(point.y() - d, bounds.top());
    proxy->setPos(x, y);
}

void ScreenView::Process(const QPoint& point)
{
    const PipetteScreenAccess& access = m_impl->access;
    const int screen = access.screenAt ? access.screenAt(point) : -1;
    if (screen < 0)
        return;
    const QColor read = access.colorFromPixel(screen, point);
    // An unread pixel is invalid, whose components are 0: it shows and reports as opaque black.
    const QColor color = QColor::fromRgbF(read.redF(), read.greenF(), read.blueF(), 1.0);
    if (m_impl->widget) {
        m_impl->widget->SetColor(color);
        // The area is 13 by 7 pixels with the picked one in its centre: for (100, 50) it starts at
        // (94, 47) and ends at (106, 53).
        m_impl->widget->SetScreenArea(access.pixmapFromArea(screen, point - QPoint(6, 3), 13, 7));
    }
    emit updateColor(color);
}

void ScreenView::mouseMoveEvent(QMouseEvent* event)
{
    // Moving the pointer turns off the ending of the pick on focus loss, and a key press turns it
    // on. So a focus that changes between views while the mouse moves does no harm, but switching
    // away by keyboard cancels the pick.
    m_impl->focusEvents = false;
    const QPoint point(static_cast<int>(std::lround(event->screenPos().x())),
                       static_cast<int>(std::lround(event->screenPos().y())));
    MoveItem(point);
    Process(point);
}

bool ScreenView::event(QEvent* event)
{
    // A modal window has opened. The view would stay on top of it, so it hides at once and cancels
    // the pick without waiting for the queued OnFinish.
    if (event->type() == QEvent::WindowBlocked && isVisible()) {
        hide();
        emit finish(false);
    }
    return QGraphicsView::event(event);
}

void ScreenView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit finish(true);
}

void ScreenView::keyPressEvent(QKeyEvent* event)
{
    m_impl->focusEvents = true;
    if (event->key() == Qt::Key_Escape)
        emit finish(false);
}

void ScreenView::focusOutEvent(QFocusEvent*)
{
    if (m_impl->focusEvents)
        emit finish(false);
}

void ScreenView::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

void ScreenView::enterEvent(QEvent*)
{
    if (QGraphicsProxyWidget* proxy = m_impl->Proxy())
        proxy->setVisible(true);
}

void ScreenView::closeEvent(QCloseEvent* event)
{
    hide();
    if (QGraphicsProxyWidget* proxy = m_impl->Proxy())
        proxy->setVisible(false);
    event->accept();
    emit finish(false);
}

void ScreenView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    // The pointer may not have moved yet; reading its place now gives the panel its content and
    // the button a colour, even if the user clicks straight away.
    const QPoint point = QCursor::pos();
    if (point.x() >= geometry().left() && point.x() <= geometry().right()) {
        MoveItem(point);
        Process(point);
    }
}

// PipetteButton

struct PipetteButton::Impl
{
    QColor color;
    QCursor cursor = PipetteCursor();
    PipetteWidgetInitializer initializer;
    std::vector<std::unique_ptr<ScreenView>> views;
    std::unique_ptr<QGraphicsScene> scene;
    PipetteWidget* widget = nullptr;
    PipetteScreenAccess access = PipetteScreenAccess::Desktop();
};

PipetteButton::PipetteButton(QWidget* parent) : QToolButton(parent), m_impl(std::make_unique<Impl>())
{
    setCheckable(true);
    setToolTip(tr("Pipette"));
    // The eyedropper the pick shows as its cursor marks the button too, unless a style sheet draws one.
    setIcon(QIcon(PipettePicture()));
}

PipetteButton::~PipetteButton()
{
    ClosePick();
}

// Until this has run, checking the button opens no pick. The initializer is kept, as each pick
// creates a new panel from it. Call it once, since every call adds another connection to toggled.
void PipetteButton::Initialize(PipetteWidgetInitializer&& initializer)
{
    m_impl->initializer = std::move(initializer);
    connect(
        this, &QToolButton::toggled, this,
        [this](bool checked) {
            if (!checked)
                return;
            if (m_impl->access.accessMissing && m_impl->access.accessMissing()) {
                setChecked(false);
                if (m_impl->access.requestAccess)
                    m_impl->access.requestAccess();
                return;
            }
            InitView();
        },
        Qt::DirectConnection);
}

void PipetteButton::SetScreenAccess(PipetteScreenAccess access)
{
    m_impl->access = std::move(access);
}

// The pointers are owned by the button and last only until ClosePick. They follow the order of the
// screens, except that the view under the pointer has changed places with the last one.
std::vector<ScreenView*> PipetteButton::ScreenViews() const
{
    std::vector<ScreenView*> views;
    for (const auto& view : m_impl->views)
        views.push_back(view.get());
    return views;
}

QGraphicsScene* PipetteButton::Scene() const
{
    return m_impl->scene.get();
}

PipetteWidget* PipetteButton::Panel() const
{
    return m_impl->widget;
}

void PipetteButton::ClosePick()
{
    // Deleting the scene deletes the proxy and with it the panel, so the pointer is cleared next.
    // The views still hold that pointer in their own data; they must go in this same call, before
    // any event can reach them. With no pick open nothing happens.
    m_impl->scene.reset();
    m_impl->widget = nullptr;
    while (!m_impl->views.empty())
        m_impl->views.pop_back();
}

void PipetteButton::InitView()
{
    ClosePick();
    Impl& impl = *m_impl;
    const QList<QRect> screens = impl.access.screens ? impl.access.screens() : QList<QRect>();
    QRect all;
    for (const QRect& geometry : screens)
        all = all.united(geometry);
    // The scene spans all screens: 1920x1080 at (0, 0) and 1280x1024 at (1920, 0) unite to
    // 3200x1080.
    impl.scene = std::make_unique<QGraphicsScene>(QRectF(all));
    impl.widget = CreatePipetteWidget(impl.initializer);
    if (impl.widget) {
        QGraphicsProxyWidget* proxy = impl.scene->addWidget(impl.widget);
        proxy->setVisible(false);
    }
    // The capture has to precede the reading of the pictures, which come from it, and the showing
    // of the views, which would otherwise be in it.
    if (impl.access.capture)
        impl.access.capture();
    if (impl.access.picture) {
        // Under the pipette panel: each screen's picture at its place, its size in logical pixels.
        for (int i = 0; i < screens.size(); ++i) {
            QPixmap picture = impl.access.picture(i);
            if (picture.isNull())
                continue;
            // A picture 3840 pixels wide for a screen of logical width 1920 gets the ratio 2 and
            // so covers exactly 1920 scene units. The lower bound of 1 avoids a division by zero.
            picture.setDevicePixelRatio(static_cast<double>(picture.width()) /
                                        std::max(1, screens.at(i).width()));
            QGraphicsPixmapItem* item = impl.scene->addPixmap(picture);
            item->setPos(screens.at(i).topLeft());
            item->setZValue(-1.0);
        }
    }
    const int underPointer = impl.access.screenAt ? impl.access.screenAt(QCursor::pos()) : -1;
    for (const QRect& geometry : screens) {
        auto view = std::make_unique<ScreenView>(impl.scene.get(), geometry, impl.access);
        // Queued, because OnFinish destroys the view that emits the signal; a direct call would
        // delete it inside its own event handler. The colour is queued as well, which keeps the
        // order: a colour sent before the click reaches the button before OnFinish reads it.
        connect(view.get(), &ScreenView::finish, this, &PipetteButton::OnFinish, Qt::QueuedConnection);
        connect(
            view.get(), &ScreenView::updateColor, this,
            [this](const QColor& color) { m_impl->color = color; }, Qt::QueuedConnection);
        view->SetPipetteWidget(impl.widget);
        view->setCursor(impl.cursor);
        impl.views.push_back(std::move(view));
    }
    // The view under the pointer moves to the end and is therefore shown last, after the views of
    // the other screens. From here on an index into views no longer has to be a screen index.
    if (underPointer >= 0 && underPointer < static_cast<int>(impl.views.size()))
        std::swap(impl.views.back(), impl.views[static_cast<std::size_t>(underPointer)]);
    for (const auto& view : impl.views)
        view->show();
}

// The pick is closed before colorPicked is emitted, so receivers run with the screens uncovered
// and the button unchecked. The last colour is kept in the button and survives ClosePick.
void PipetteButton::OnFinish(bool isAccepted)
{
    ClosePick();
    setChecked(false);
    if (isAccepted)
        emit colorPicked(m_impl->color);
    if (ApplicationMainWindowIsFullScreen())
        QTimer::singleShot(0, this, [this] { update(); });
}

// Ends the pick silently: no colour is reported and the checked state stays as it is.
void PipetteButton::Discard()
{
    ClosePick();
}

void PipetteButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setToolTip(tr("Pipette"));
}

}  // namespace Tirvane
}  // namespace Zelbor
