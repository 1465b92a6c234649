/*
 * Shows a short text popup that goes away after a set time or as soon as the user acts elsewhere
 * in the application. Show and showText both end in ShowImpl, which sets the text at once and
 * leaves showing, placing and the hide timer to the event loop. The widget also filters the
 * application's events, and eventFilter hides it early.
 */
#include <TirvaneUtil/UI/ToolTipWidget.h>

#include <AppFrame/Application/Application.h>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QStyle>
#include <QTimer>

namespace Zelbor {
namespace Tirvane {

ToolTipWidget::ToolTipWidget(QWidget* parent) : QLabel(parent)
{
    Setup();
}

ToolTipWidget::ToolTipWidget(const QString& name, QWidget* parent) : QLabel(parent)
{
    Setup();
    setObjectName(name);
    // A style sheet rule that selects by object name is matched when the widget is polished, so
    // the name set just now needs a new polish.
    style()->unpolish(this);
    style()->polish(this);
}

ToolTipWidget::~ToolTipWidget() = default;

void ToolTipWidget::Setup()
{
    setWindowFlags(Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWordWrap(true);
    qApp->installEventFilter(this);
}

void ToolTipWidget::Show(const QPoint& position, const QString& text, int durationMs, bool deleteOnHide,
                         ClipPoint clip)
{
    ShowImpl(position, text, durationMs, deleteOnHide, clip);
}

void ToolTipWidget::ShowImpl(const QPoint& position, const QString& text, int durationMs, bool deleteOnHide,
                             ClipPoint clip)
{
    setText(text);
    // The width is read after show(), when the widget has been laid out for its text. With a width
    // of 120 and x = 500, ClipCenter moves it to 440 and ClipRight to 380.
    QTimer::singleShot(0, this, [this, position, durationMs, deleteOnHide, clip] {
        show();
        QPoint at = position;
        if (clip == ClipCenter)
            at.rx() -= width() / 2;
        else if (clip == ClipRight)
            at.rx() -= width();
        move(at);
        // An early hide by eventFilter leaves this timer running, so deletion still waits for its
        // end.
        QTimer::singleShot(durationMs, this, [this, deleteOnHide] {
            hide();
            if (deleteOnHide)
                deleteLater();
        });
    });
}

void ToolTipWidget::showText(const QPoint& position, const QString& text, int durationMs, bool deleteOnHide,
                             ClipPoint clip)
{
    QWidget* window = nullptr;
    // In any other kind of application the tip gets no parent, and eventFilter then skips its
    // mouse move check.
    if (auto* application = qobject_cast<App::Application*>(QCoreApplication::instance()))
        window = application->GetMainWindow();
    auto* tip = new ToolTipWidget(QStringLiteral("toolTipWidget"), window);
    tip->Show(position, text, durationMs, deleteOnHide, clip);
}

bool ToolTipWidget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Close:
        case QEvent::Wheel:
            if (watched != this)
                hide();
            break;
        case QEvent::MouseMove:
            if (QWidget* owner = parentWidget()) {
                const QPoint inOwner = owner->mapFromGlobal(QCursor::pos());
                // The tip stays while the cursor is over the parent; for a parent 800 wide, x =
                // 799 is inside and 800 is outside.
                if (!QRect(0, 0, owner->width(), owner->height()).contains(inOwner))
                    hide();
            }
            break;
        default:
            break;
    }
    return QLabel::eventFilter(watched, event);
}

}  // namespace Tirvane
}  // namespace Zelbor
