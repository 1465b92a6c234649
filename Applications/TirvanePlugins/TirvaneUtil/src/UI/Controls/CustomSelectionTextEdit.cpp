/*
 * Plain text editor that drops its selection when it loses focus.
 */
#include <TirvaneUtil/UI/Controls/CustomSelectionTextEdit.h>

#include <QEvent>
#include <QTextCursor>

namespace Zelbor {
namespace Tirvane {

CustomSelectionTextEdit::CustomSelectionTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

CustomSelectionTextEdit::~CustomSelectionTextEdit() = default;

bool CustomSelectionTextEdit::event(QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // textCursor() returns a copy, so it must be set back; clearSelection() keeps the caret
        // where it was.
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        setTextCursor(cursor);
    }
    return QPlainTextEdit::event(event);
}

}  // namespace Tirvane
}  // namespace Zelbor
