#pragma once

#include <AppFrame/Actions/AbstractHandler.h>
#include <AppFrame/Actions/HotkeyHandler.h>
#include <AppFrame/AppFrameExport.h>

#include <QAbstractButton>
#include <QString>

namespace Zelbor {
namespace App {

// Gives tagged buttons the first non-empty sequence of their hotkey name ("hotkeyTag") as their
// shortcut (a button takes one); a name the map does not hold clears it. The handler watches its
// buttons (it is their event filter): when a hotkey presses one, hotkeyApplied carries the name; the
// signal is an emitter of the bus channel "HOTKEY_APPLIED_EVENT".
class APPFRAME_EXPORT HotkeyButtonHandler : public AbstractHandler, public HotkeyHandler<QAbstractButton>
{
    Q_OBJECT

public:
    explicit HotkeyButtonHandler(QObject* parent = nullptr);
    ~HotkeyButtonHandler() override;

    bool accepts(QObject* object) const override;
    void handle(QObject* object) override;
    void update() override;
    void updateHotkey(QAbstractButton* button) override;

signals:
    void hotkeyApplied(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace App
}  // namespace Zelbor
