#pragma once

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;

namespace Zelbor {
namespace Tirvane {

// Keeps the document's undo and redo keys pressed while the editing core is busy for another. The actions
// are off meanwhile, so Qt would give such a key to no one and the press would be lost. Watching the whole
// application, this hands a key of one of the given actions to `keep` while `held` says so, for it to be
// carried out when the work ends. A field where text is typed keeps the key for its own undo, as it does
// when the core is idle; a number box passes it on to the document.
class HeldUndoKeys : public QObject
{
public:
    HeldUndoKeys(QList<QPointer<QAction>> actions, std::function<bool()> held,
                 std::function<void(QAction*)> keep, QObject* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The action whose shortcut the key is, enabled or not; null for any other key.
    QAction* ActionOfKey(const QKeyEvent& key) const;

    QList<QPointer<QAction>> m_actions;
    std::function<bool()> m_held;
    std::function<void(QAction*)> m_keep;
    // True while the focus is asked whether it keeps the key.
    bool m_asking = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
