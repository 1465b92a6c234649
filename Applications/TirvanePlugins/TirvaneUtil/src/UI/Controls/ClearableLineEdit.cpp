/*
 * Line edit with a clear button at its right edge, visible while the edit has focus.
 */
#include <TirvaneUtil/UI/Controls/ClearableLineEdit.h>

#include <QEvent>
#include <QToolButton>

namespace Zelbor {
namespace Tirvane {

ClearableLineEdit::ClearableLineEdit(QWidget* parent) : QLineEdit(parent)
{
    m_clearButton = new QToolButton(this);
    m_clearButton->setObjectName(QStringLiteral("clearBtn"));
    m_clearButton->hide();
    connect(m_clearButton, &QToolButton::clicked, this, [this] { setText(QString()); });
}

bool ClearableLineEdit::event(QEvent* event)
{
    if (m_clearButton) {
        if (event->type() == QEvent::FocusIn) {
            m_clearButton->show();
            // Placed anew on each focus gain, as the edit's width may have changed since the last
            // one.
            m_clearButton->move(width() - m_clearButton->width(), 0);
        } else if (event->type() == QEvent::FocusOut) {
            m_clearButton->hide();
        }
    }
    return QLineEdit::event(event);
}

}  // namespace Tirvane
}  // namespace Zelbor
