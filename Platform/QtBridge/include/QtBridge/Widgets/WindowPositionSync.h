#pragma once

#include <QtBridge/QtBridgeExport.h>

#include <QObject>

class QEvent;
class QWindow;

namespace Zelbor {
namespace Util {

// Installed on the application, it reads where each top-level window of the program really is from the
// X server when the window is exposed, and tells Qt when Qt has it elsewhere. A window manager frames a
// window as it maps it: it makes the frame at the screen's top left, puts the window into it, and only
// then moves the frame to the window's place. Qt reads the window's position when it handles the window's
// last configure event; when it does so while the frame still stands at the top left, it takes that
// corner for the window's place, and for a window without decorations (a frameless dialog) the manager
// sends nothing more, since the window's place never changed in its eyes. Every mapToGlobal of the window
// was then off by the window's position: the lists and menus it opened came up at the screen's top left.
//
// Pop-ups and tool tips are placed by Qt itself, outside the window manager, and are left alone. Outside
// X11 it does nothing.
class QTBRIDGE_EXPORT WindowPositionSync : public QObject
{
    Q_OBJECT

public:
    explicit WindowPositionSync(QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Tells Qt where the window is on the screen when Qt has it elsewhere; true when it did.
    static bool Sync(QWindow& window);
};

}  // namespace Util
}  // namespace Zelbor
