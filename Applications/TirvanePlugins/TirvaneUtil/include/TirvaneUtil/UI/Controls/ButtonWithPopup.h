#pragma once

#include <TirvaneUtil/Utils/StyleFix.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QAbstractButton>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScopedValueRollback>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {

// A button (QToolButton or QPushButton) that owns a borderless pop-up panel ("popup"), opens it beside
// itself on a click, closes it on a second click, and is unchecked whenever the panel hides. The panel's
// right edge lines up with the button's; it opens below (Below) or above (any other position), moved
// back by the offset; it turns to the other side when it does not fit on its own below or above the button,
// and stays inside the part of the button's window that is on the screen (Util::PlacePopup). Owners fill
// the panel through popup(). A panel that grows out of its room while it shows is placed again.
template <typename B>
class ButtonWithPopup : public B
{
public:
    enum Position
    {
        Below = 0,
        Above = 2,
    };

    explicit ButtonWithPopup(QWidget* parent = nullptr) : B(parent)
    {
        m_popup = new QWidget(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("popup"));
        m_popup->installEventFilter(this);
        m_popup->hide();
        QObject::connect(this, &QAbstractButton::clicked, this, [this] {
            ShowPopup(!m_pressedOnButton);
            m_pressedOnButton = false;
        });
        StyleFix::Instance()->TrackHover(QPointer<QWidget>(this), QString());
    }

    ~ButtonWithPopup() override { m_popup.clear(); }

    QPointer<QWidget> popup() const { return m_popup; }
    const QPoint& GetPopupOffset() const { return m_offset; }
    void SetPopupOffset(const QPoint& offset) { m_offset = offset; }
    void SetPosition(Position position) { m_position = position; }

    void ShowPopup(bool show)
    {
        if (!m_popup)
            return;
        if (!show) {
            m_popup->hide();
            this->setChecked(false);
            return;
        }
        FitPopupTo(Util::PopupRoom(this, QSize(), true));
        Place();
        m_popup->show();
        // Shown, the panel's style is complete and its size may change: placed again with it.
        Place();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_popup)
            return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                m_pressedOnButton = this->rect().contains(this->mapFromGlobal(QCursor::pos()));
                break;
            case QEvent::KeyPress:
                if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                    m_popup->hide();
                    m_popup->show();
                    this->setChecked(false);
                }
                break;
            case QEvent::Hide:
                this->setChecked(false);
                break;
            case QEvent::Resize:
                // Content shown, hidden or made inside the open panel changes its size: a panel that now
                // reaches out of its room is placed anew; one that still fits stays where the user sees it.
                if (m_popup->isVisible() && !m_placing &&
                    !Util::PopupRoom(this, m_popup->size(), true).contains(m_popup->geometry()))
                    Place();
                break;
            default:
                break;
        }
        return false;
    }

protected:
    // Lets an owner whose panel could be taller than the window shape it to the room it may take (the
    // window's rectangle as far as it is on the screen), in screen coordinates, before the panel is sized
    // and placed.
    virtual void FitPopupTo(const QRect&) {}

private:
    void Place()
    {
        const QScopedValueRollback<bool> placing(m_placing, true);
        m_popup->adjustSize();
        const QRect anchor(this->mapToGlobal(QPoint(0, 0)), this->size());
        m_popup->move(Util::PlacePopup(anchor.translated(-m_offset), m_popup->size(),
                                       m_position == Below ? Qt::BottomEdge : Qt::TopEdge, Qt::AlignRight,
                                       Util::PopupRoom(this, m_popup->size(), true)));
    }

private:
    QPointer<QWidget> m_popup;
    QPoint m_offset;
    Position m_position = Below;
    bool m_pressedOnButton = false;
    bool m_placing = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
