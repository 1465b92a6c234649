#pragma once

#include <AppFrame/Actions/AbstractHandler.h>
#include <AppFrame/Actions/HotkeyHandler.h>
#include <AppFrame/AppFrameExport.h>

#include <QAbstractButton>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>

namespace Zelbor {
namespace App {

// Gives tagged buttons the first non-empty sequence of their hotkey name ("hotkeyTag") as their
// shortcut; a name the map does not hold clears it. The other sequences of the name press the button
// too (see BoundSequences). The handler watches its buttons (it is their event filter): when a hotkey
// presses one, hotkeyApplied carries the name; the signal is an emitter of the bus channel
// "HOTKEY_APPLIED_EVENT".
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

    // Every key sequence that presses a button tagged with the name, the button's own shortcut first:
    // the non-empty sequences of the map, in order; when the first sequence has no keys on this
    // platform (a wheel gesture of another system), the platform's standard keys of the name
    // (BuiltInActionHotkeys); and, for a single key chord on a symbol such as "+" or "-", the same
    // chord with Shift, since many layouts need Shift to type the symbol.
    static QList<QKeySequence> BoundSequences(const QString& name, const QList<QKeySequence>& sequences);

signals:
    void hotkeyApplied(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void releaseExtraShortcuts(QAbstractButton* button);

    // The shortcuts grabbed on each button besides its own one.
    QHash<QAbstractButton*, QList<int>> m_extraShortcuts;
};

}  // namespace App
}  // namespace Zelbor
