#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Utils/Hotkey/KeySequence.h>

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QScopedPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <list>
#include <set>
#include <string>

namespace Zelbor {
namespace Tirvane {

class Ui_HotkeyEditorWidget;

// One group of the shortcut dialog: a header with the group's name and "Reset", then a row per hotkey
// with its name and fields for the primary and the secondary sequence. It edits its own copy of the
// group's hotkeys and refuses a sequence the dialog reports as taken.
class TIRVANEUTIL_EXPORT HotkeyGroupEditorWidget : public QWidget
{
    Q_OBJECT

public:
    using Hotkeys = QHash<QString, QList<KeySequence>>;
    // Whether the sequence may be used; the group's own hotkeys do not count against it when a group
    // name is given.
    using CanUse = std::function<bool(const QKeySequence&, const std::string&)>;

    HotkeyGroupEditorWidget(const Hotkeys& hotkeys, const std::list<QString>& order, CanUse canUse,
                            const QString& group, QWidget* parent);
    ~HotkeyGroupEditorWidget() override;

    const Hotkeys& hotkeys() const;
    void setHotkeys(const Hotkeys& hotkeys);
    // Every editable sequence back to its default.
    void resetToDefault();
    // The group's default sequences, the empty one left out.
    std::set<QKeySequence> defaultHotkeys() const;
    // Whether one of the sequences is held by a hotkey outside the named group.
    bool hasConflictedHotkeys(const std::set<QKeySequence>& sequences, const std::string& group) const;
    // Clears this group's sequences that equal one of those sequences held outside the named group.
    void resetConflictedHotkeys(const std::set<QKeySequence>& sequences, const std::string& group);
    // Shows the hotkeys in the fields, resetting them to their defaults first when asked.
    void ResetHotkeys(bool reset);

signals:
    void reset(std::string group);

public slots:
    void onHotkeyChanged();

private:
    QScopedPointer<Ui_HotkeyEditorWidget> m_ui;
    Hotkeys m_hotkeys;
    CanUse m_canUse;
    std::string m_group;
};

}  // namespace Tirvane
}  // namespace Zelbor
