/*
 * Offers the lasso tools as the items of one checkable menu button. A click on the main button is
 * passed on to the current item, whose own click checks the main button and emits
 * instrumentActivated, so both ways of choosing a tool end in OnBtnClicked. When no item is
 * checked any longer, OnBtnToggled unchecks the main button.
 */
#include <TirvaneUtil/UI/LassoSelectionWidget.h>

#include <TirvanePluginsInt/PaintTools.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <QString>
#include <QToolButton>
#include <QVariant>

#include <map>
#include <string>

namespace Zelbor {
namespace Tirvane {

LassoSelectionWidget::LassoSelectionWidget(QWidget* parent) : ToolButtonWithMenu(parent)
{
    setCheckable(true);
    SetMenuDirection(Horizontal);
    SetPosition(Below);
    connect(this, &QToolButton::clicked, this, [this] {
        if (const QPointer<QAbstractButton> current = GetCurrentControl())
            current->click();
    });
}

LassoSelectionWidget::~LassoSelectionWidget() = default;

QToolButton* LassoSelectionWidget::AddItem(LassoType type, const QString& toolTip)
{
    static const std::map<LassoType, std::string> lassoBtns = {{Lasso, PaintTools::LASSO},
                                                               {Polygon, PaintTools::POLYGON}};
    auto* button = new QToolButton(this);
    // A type absent from the map still gets a working button, only without the mode property.
    const auto found = lassoBtns.find(type);
    if (found != lassoBtns.end())
        button->setProperty(PropertyConstants::MODE, QString::fromStdString(found->second));
    button->setProperty(PropertyConstants::TOOLTIP, toolTip);
    AddButton(QPointer<QAbstractButton>(button), false);
    connect(button, &QToolButton::toggled, this, &LassoSelectionWidget::OnBtnToggled);
    connect(button, &QToolButton::clicked, this, &LassoSelectionWidget::OnBtnClicked);
    return button;
}

void LassoSelectionWidget::OnBtnToggled()
{
    for (const QPointer<QAbstractButton>& button : Buttons()) {
        if (button && button->isChecked())
            return;
    }
    setChecked(false);
}

void LassoSelectionWidget::OnBtnClicked()
{
    // Clicking a main button that was already checked has just toggled it off; this checks it
    // again.
    setChecked(true);
    emit instrumentActivated();
}

}  // namespace Tirvane
}  // namespace Zelbor
