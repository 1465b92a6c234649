#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace Zelbor {
namespace Tirvane {

// Saves asked for while a tool's long work runs on the document (DOCUMENT_WORK_BUSY). The work renders
// the step the user asked for last: the save waits for it, with the window answering, instead of reading
// the document the work holds until it ends. While it waits the busy cursor shows (the work's own) and the
// status bar of the window says that the save waits; once the end of the work has been heard everywhere,
// the save asked for last goes on, on a later turn of the event loop.
class TIRVANEUI_EXPORT SaveAfterWork : public QObject
{
    Q_OBJECT

public:
    // save(type) runs a kept save of that type.
    SaveAfterWork(QWidget* window, std::function<void(int type)> save);

    // Keeps a save of that type for the work's end, in the place of one kept before; true when it did,
    // false when no work runs (the caller saves at once).
    bool Keep(int type);
    // Forgets a kept save and its text: the window shows another document, which the save was not asked
    // for.
    void Drop();
    // Whether a tool's work runs.
    bool IsWorkBusy() const { return m_busy; }
    // Whether a save waits for the work.
    bool IsWaiting() const { return m_kept >= 0; }
    // The text the status bar shows while a save waits, in a label of this object name.
    static QString WaitingText();
    static const QString WAITING_LABEL;

public slots:
    void OnDocumentWorkBusy(bool busy);

private:
    void ShowWaiting(bool waiting);

    QPointer<QWidget> m_window;
    std::function<void(int type)> m_save;
    bool m_busy = false;
    // The save kept for the work's end (-1: none).
    int m_kept = -1;
};

}  // namespace Tirvane
}  // namespace Zelbor
