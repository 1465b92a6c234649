#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QObject>

#include <map>

class QEvent;
class QKeyEvent;

namespace Zelbor {
namespace Tirvane {

// Hotkeys that act only while their key is held (the overlay comparison on B). One process-wide instance
// turns the presses and releases of the tracked keys into hotkeyActivated, published on the bus. A press
// with a modifier does not count, and every held key is released as soon as the window loses activation
// or a window control is used. Keys are matched by their layout-independent code. Interface thread only.
class TIRVANEUTIL_EXPORT SpecialHotkeyHelper : public QObject
{
    Q_OBJECT

public:
    enum HotkeyID
    {
        // The overlay comparison of the compare button.
        CompareOverlay = 0,
    };

    struct ParamHotkey
    {
        HotkeyID id;
        bool active = false;
    };

    static SpecialHotkeyHelper& Instance();

    // std::logic_error when the key is already tracked.
    static void TrackHotkey(HotkeyID id, Qt::Key key);
    // Removes the key whatever id it holds; std::logic_error when it is not tracked.
    static void UnTrackHotkey(HotkeyID id, Qt::Key key);

    // For key events nothing else accepted and that are not auto-repeats.
    static void HandlePressEvent(QKeyEvent* event);
    static void HandleReleaseEvent(QKeyEvent* event);

    ~SpecialHotkeyHelper() override;

    // Releases every held key when the watched window is deactivated; consumes nothing.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void hotkeyActivated(SpecialHotkeyHelper::HotkeyID id, bool active);

public slots:
    void OnDeactivateAllHotkeys();

private:
    SpecialHotkeyHelper();

    // The tracked record of the event's key, or null.
    ParamHotkey* Find(QKeyEvent* event);

    std::map<Qt::Key, ParamHotkey> m_hotkeys;
};

// Tracks a key for as long as it lives.
class TIRVANEUTIL_EXPORT SpecialHotkeyGuard
{
public:
    SpecialHotkeyGuard(SpecialHotkeyHelper::HotkeyID id, Qt::Key key);
    ~SpecialHotkeyGuard();
    SpecialHotkeyGuard(const SpecialHotkeyGuard&) = delete;
    SpecialHotkeyGuard& operator=(const SpecialHotkeyGuard&) = delete;

private:
    SpecialHotkeyHelper::HotkeyID m_id;
    Qt::Key m_key;
};

}  // namespace Tirvane
}  // namespace Zelbor
