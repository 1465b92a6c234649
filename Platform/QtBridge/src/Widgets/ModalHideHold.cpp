#include <QtBridge/Widgets/ModalHideHold.h>

#include <QtBridge/Widgets/WindowManagerHold.h>

#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace Zelbor {
namespace Util {

ModalHideHold::ModalHideHold(QObject* parent) : QObject(parent) {}

ModalHideHold::~ModalHideHold() = default;

bool ModalHideHold::Holding() const
{
    return m_hold != nullptr;
}

bool ModalHideHold::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide)
        return QObject::eventFilter(watched, event);
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window)
        return QObject::eventFilter(watched, event);
    // A window becomes modal with its show (QDialog::exec, open), after it was made: each top-level
    // window is followed from its show on, and its modality is looked at when it is hidden.
    if (type == QEvent::Show && window->isTopLevel())
        connect(window, &QWindow::visibleChanged, this, &ModalHideHold::OnVisibleChanged,
                Qt::UniqueConnection);
    else if (type == QEvent::Hide && window == m_hiding)
        Release();
    return QObject::eventFilter(watched, event);
}

void ModalHideHold::OnVisibleChanged(bool visible)
{
    auto* window = qobject_cast<QWindow*>(sender());
    if (visible || !window || !window->isModal() || m_hold)
        return;
    m_hold = std::make_unique<WindowManagerHold>();
    m_hiding = window;
    // The hide event ends the hold; this is only the guard that the server is never left held.
    QTimer::singleShot(0, this, &ModalHideHold::Release);
}

void ModalHideHold::Release()
{
    m_hold.reset();
    m_hiding = nullptr;
}

}  // namespace Util
}  // namespace Zelbor
