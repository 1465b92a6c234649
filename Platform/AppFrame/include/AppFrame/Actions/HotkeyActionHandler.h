#pragma once

#include <AppFrame/Actions/AbstractHandler.h>
#include <AppFrame/Actions/HotkeyHandler.h>
#include <AppFrame/AppFrameExport.h>

#include <QAction>
#include <QString>

namespace Zelbor {
namespace App {

// Gives tagged actions the sequences of their hotkey name ("hotkeyTag"); a name the map does not hold
// leaves the action without shortcuts. The scope comes from "hotkeyContextTag": "widget" (the
// action's widget has the focus), "window" (Qt's default) or "application".
//
// When a hotkey sets off a handled action, hotkeyApplied carries its name; the signal is an emitter of
// the bus channel "HOTKEY_APPLIED_EVENT".
class APPFRAME_EXPORT HotkeyActionHandler : public AbstractHandler, public HotkeyHandler<QAction>
{
    Q_OBJECT

public:
    explicit HotkeyActionHandler(QObject* parent = nullptr);
    ~HotkeyActionHandler() override;

    bool accepts(QObject* object) const override;
    void handle(QObject* object) override;
    void update() override;
    void updateHotkey(QAction* action) override;

signals:
    void hotkeyApplied(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace App
}  // namespace Zelbor
