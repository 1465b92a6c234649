/*
 * A checkable page header button for CustomToolBox, which gives it its index and its toggle and
 * expanded flags. The flags decide how a mouse release is handled, and together with the index
 * they fill a tool box style option.
 */
#include <TirvanePresetsUtil/EffectPresets/CustomToolBoxButton.h>

#include <QMouseEvent>
#include <QStyleOptionToolBox>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

CustomToolBoxButton::CustomToolBoxButton(QWidget* parent) : QPushButton(parent)
{
    setCheckable(true);
    setObjectName(QStringLiteral("qt_toolbox_toolboxbutton"));
    setBackgroundRole(QPalette::Window);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setFocusPolicy(Qt::NoFocus);
}

CustomToolBoxButton::~CustomToolBoxButton() = default;

void CustomToolBoxButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_toggle || !isChecked()) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    // An open page of an exclusive box: the click still reaches the box, which keeps the page open.
    setDown(false);
    click();
}

// Describes the button as one tab among count: with three pages, indices 0, 1 and 2 give
// Beginning, Middle and End. A null option is ignored.
void CustomToolBoxButton::initStyleOption(QStyleOptionToolBox* option, int count, int currentIndex) const
{
    if (option == nullptr)
        return;
    option->initFrom(this);
    if (m_expanded)
        option->state |= QStyle::State_Selected;
    if (isDown())
        option->state |= QStyle::State_Sunken;
    option->text = text();
    option->icon = icon();
    if (count <= 1)
        option->position = QStyleOptionToolBox::OnlyOneTab;
    else if (m_index == 0)
        option->position = QStyleOptionToolBox::Beginning;
    else if (m_index == count - 1)
        option->position = QStyleOptionToolBox::End;
    else
        option->position = QStyleOptionToolBox::Middle;
    // The test for 0 or more matters when no page is current: -1 would equal 0 - 1, and the first
    // button would claim a selected neighbour before it.
    if (currentIndex >= 0 && currentIndex == m_index - 1)
        option->selectedPosition = QStyleOptionToolBox::PreviousIsSelected;
    else if (currentIndex >= 0 && currentIndex == m_index + 1)
        option->selectedPosition = QStyleOptionToolBox::NextIsSelected;
    else
        option->selectedPosition = QStyleOptionToolBox::NotAdjacent;
}

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
