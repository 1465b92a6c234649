#pragma once

#include <QtBridge/QtBridgeExport.h>

#include <QObject>
#include <QPointer>

#include <memory>

class QEvent;
class QWindow;

namespace Zelbor {
namespace Util {

class WindowManagerHold;

// Installed on the application, it hides every modal window of the program with the X server held
// (WindowManagerHold). Qt hides a modal window by walking the window tree down from the top-level window
// under the pointer, to give the window below an enter event; under a window manager the walk races the
// manager, which takes down the frame of the window being hidden, and when the manager wins Qt asks for
// the coordinates in a frame that is gone and prints an X error (BadWindow, TranslateCoords). Dialogs
// are most often closed with the pointer over them, so every dialog of the program met it now and then.
//
// The hold starts when the window is told that it is no longer visible, before Qt hides it on the
// screen, and ends with the window's hide event, right after; should that event not come, it ends at the
// next turn of the event loop. Outside X11 nothing is held, but the hold is still kept (Holding).
class QTBRIDGE_EXPORT ModalHideHold : public QObject
{
    Q_OBJECT

public:
    explicit ModalHideHold(QObject* parent = nullptr);
    ~ModalHideHold() override;

    // A modal window is being hidden.
    bool Holding() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void OnVisibleChanged(bool visible);

private:
    void Release();

    std::unique_ptr<WindowManagerHold> m_hold;
    QPointer<QWindow> m_hiding;
};

}  // namespace Util
}  // namespace Zelbor
