#pragma once

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace Zelbor {
namespace Tirvane {

// Lets the document's undo and redo keys through the number boxes of sliders and size fields. A number
// box's line edit takes Ctrl+Z for an undo of its own digits, so after typing a value and Enter the
// document's step could not be undone from the keyboard. Watching the whole application, this leaves a
// key of one of the given actions (while the action is enabled) to the action when the focus lies in a
// number box; fields where text is typed keep their own undo.
class NumberBoxUndoKeys : public QObject
{
public:
    NumberBoxUndoKeys(QList<QPointer<QAction>> actions, QObject* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

    static bool InNumberBox(const QWidget* widget);

private:
    bool IsActionKey(const QKeyEvent& key) const;

    QList<QPointer<QAction>> m_actions;
};

}  // namespace Tirvane
}  // namespace Zelbor
