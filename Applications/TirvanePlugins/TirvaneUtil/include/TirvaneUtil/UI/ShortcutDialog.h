#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Utils/Hotkey/HotkeysHelper.h>
#include <TirvaneUtil/Utils/RestorableGeometry.h>

#include <QDialog>
#include <QKeySequence>
#include <QScopedPointer>

#include <list>
#include <string>
#include <utility>

namespace Zelbor {
namespace Tirvane {

class HotkeyGroupEditorWidget;
class Ui_ShortcutDialog;

// The modal "Hotkey editor": one group editor per hotkey group. A sequence that any hotkey already
// holds is refused; resetting a group whose defaults are held elsewhere asks first. "Save" writes the
// edited groups into the model; Cancel leaves it untouched.
class TIRVANEUTIL_EXPORT ShortcutDialog : public QDialog, public RestorableGeometry
{
    Q_OBJECT

public:
    ShortcutDialog(HotkeysHelper& helper, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ShortcutDialog() override;

    // Whether the sequence is free: held by no hotkey outside the named group (every group when the name
    // is empty). The empty sequence is always free.
    bool canUse(const QKeySequence& sequence, const std::string& group) const;

    // The group editors, in group order.
    const std::list<std::pair<std::string, HotkeyGroupEditorWidget*>>& GroupEditors() const;

public slots:
    void resetGroup(std::string groupHeader);
    void onSaveClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    QScopedPointer<Ui_ShortcutDialog> m_ui;
    std::list<std::pair<std::string, HotkeyGroupEditorWidget*>> m_editors;
    HotkeysHelper& m_helper;
    HotkeysHelper::HotkeyGroups m_groups;
};

}  // namespace Tirvane
}  // namespace Zelbor
