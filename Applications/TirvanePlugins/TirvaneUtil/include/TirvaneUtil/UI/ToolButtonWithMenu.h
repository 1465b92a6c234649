#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/Orientation.h>

#include <QAbstractButton>
#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QScopedPointer>
#include <QToolButton>

#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;

namespace Zelbor {
namespace Tirvane {

class Ui_ToolButtonWithMenu;

// A checkable tool button whose face ("content") shows the current choice among alternative buttons
// kept in a drop-down; "menuIndicator" opens the drop-down. Choices are styled through dynamic
// properties: "mode" of the face follows the current button, "stateChecked" marks the checked state and
// "order" ("first", "last", "firstlast") the ends of the drop-down.
class TIRVANEUTIL_EXPORT ToolButtonWithMenu : public QToolButton
{
    Q_OBJECT

public:
    // Where the drop-down opens: above the button or below it.
    enum MenuPosition : int
    {
        Above = 0,
        Below = 1,
    };

    explicit ToolButtonWithMenu(QWidget* parent = nullptr);
    ~ToolButtonWithMenu() override;

    // Also files the button under the new name for hover tracking.
    void setObjectName(const QString& name);

    void SetPosition(MenuPosition position);
    // Lays the drop-down's buttons out side by side or one below the other, keeping their order.
    void SetMenuDirection(Orientation direction);

    // Adds a choice at the front of the drop-down or at its end; the first choice becomes current.
    void AddButton(const QPointer<QAbstractButton>& button, bool first);
    // Takes a choice out of the drop-down; the caller owns it afterwards.
    void RemoveButton(const QPointer<QAbstractButton>& button);

    QPointer<QAbstractButton> GetCurrentControl() const;
    // The "mode" of the current choice; empty without one.
    std::string GetCurrentMode() const;

    // Opens the drop-down next to the button (or closes it when the click closed it already).
    void ShowDropDown();
    void UpdateCurrentButtonState();
    // A fixed text on the face, for a drop-down whose face names the drop-down rather than a choice.
    void SetFaceText(const QString& text);
    void UpdateToolTip();

    // The drop-down's buttons, in drop-down order.
    const std::vector<QPointer<QAbstractButton>>& Buttons() const { return m_buttons; }
    QFrame* DropDown() const { return m_menu.data(); }

    // Subtracted from the drop-down's position.
    QPoint offset;

public slots:
    void OnMenuButtonClicked();
    void OnMenuButtonToggled(bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateOrder();
    void SetChecked(bool checked);

    QScopedPointer<Ui_ToolButtonWithMenu> m_ui;
    MenuPosition m_position = Above;
    Orientation m_direction = Vertical;
    QPointer<QFrame> m_menu;
    bool m_hideOnNextClick = false;
    std::vector<QPointer<QAbstractButton>> m_buttons;
    QPointer<QAbstractButton> m_current;
    // The face's fixed text; empty when the face shows the current choice.
    QString m_faceText;
};

}  // namespace Tirvane
}  // namespace Zelbor
