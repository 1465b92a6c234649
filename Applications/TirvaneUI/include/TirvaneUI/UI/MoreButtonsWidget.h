#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

namespace Zelbor {
namespace Tirvane {

class ToolButtonWithMenu;

// The "More" button at the right end of the tool bar's centre row: its drop-down holds the tool buttons
// that do not stand in the row. Buttons move between the row and the drop-down as the width changes,
// when a tool of the drop-down becomes current and when a button is dropped onto it. The widget must
// be the last item of its parent's layout (the centre row).
class TIRVANEUI_EXPORT MoreButtonsWidget : public QWidget
{
    Q_OBJECT

public:
    // The parent must have its layout already.
    explicit MoreButtonsWidget(QWidget* parent);
    ~MoreButtonsWidget() override;

    // Puts the button at the end of the drop-down.
    void AddButton(const QPointer<QAbstractButton>& button);
    // The More button is visible exactly when the drop-down holds a button.
    void UpdateMoreVisible();
    // Brings a button of the drop-down into the row (before the destination when the row holds it,
    // else just before this widget) and sends the last row button that is not checked to the front
    // of the drop-down. False, and nothing moved, when the button is not in the drop-down.
    bool MoveButtonTo(const QPointer<QAbstractButton>& button, const QPointer<QWidget>& destination);
    // A tool became current: its button comes into the row when it is in the drop-down.
    void OnButtonClicked(const QPointer<QAbstractButton>& button);
    // Brings buttons of the drop-down into the row while they fit the width, or sends row buttons
    // back (right to left, the checked one excepted) while the row is too wide.
    void UpdateSize(int width);
    // Keeps the row, the More button included, within `available` pixels: sends the last row buttons
    // (the checked one excepted) to the front of the drop-down while the row is wider, and brings the
    // drop-down's first buttons back while they fit. The width is kept and applied again whenever a
    // button changes places. The count of buttons that may stand in the row says nothing of their
    // widths; this keeps every button reachable in a narrow window.
    void FitInto(int available);
    // Highlights the widget while a dragged button would go into the drop-down.
    void StyleDragAndDrop(bool on);

    const std::vector<QPointer<QAbstractButton>>& ButtonsInMenu() const;
    // The geometry in the parent; 25 pixels wide while the drop-down is empty.
    QRect GetAdjustedGeometry() const;
    ToolButtonWithMenu* MoreButton() const;

    void UpdateText();

protected:
    void changeEvent(QEvent* event) override;

private:
    int TailWidth() const;
    int IndexInRow() const;
    int RowWidth() const;
    void Refit();

    QPointer<ToolButtonWithMenu> m_more;
    int m_width = 0;
    QPointer<QBoxLayout> m_row;
    int m_tail = 1;
    // The width FitInto was last given; negative before the first call.
    int m_available = -1;
};

}  // namespace Tirvane
}  // namespace Zelbor
