/*
 * Shows preset buttons in a three-column grid and reports a click through balloonChanged with the
 * preset's name. Setup creates one checkable button per entry of PRESET_NAMES and puts them in an
 * exclusive group. showEvent finds that group again by its object name and clears the selection,
 * so a newly shown panel starts with nothing checked. The close and OK buttons do the same thing:
 * they hide the parent widget.
 */
#include <TirvaneText/UI/BalloonsWidget.h>

#include "Ui_BalloonsWidget.h"

#include <TirvaneText/IBalloonsPath.h>

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QIcon>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

const QString BalloonsWidget::BUTTON_GROUP_NAME = QStringLiteral("btnGroupName");

BalloonsWidget::BalloonsWidget(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui_BalloonsWidget>())
{
    m_ui->setupUi(this);
    connect(m_ui->closeButton, &QToolButton::clicked, this, &BalloonsWidget::OnClose);
    connect(m_ui->okButton, &QToolButton::clicked, this, &BalloonsWidget::OnClose);
    Setup();
}

BalloonsWidget::~BalloonsWidget() = default;

void BalloonsWidget::Setup()
{
    auto* group = new QButtonGroup(this);
    group->setObjectName(BUTTON_GROUP_NAME);
    group->setExclusive(true);
    auto* grid = new QGridLayout(m_ui->content);
    grid->setContentsMargins(0, 0, 6, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    int position = 0;
    for (const std::string& preset : IBalloonsPath::PRESET_NAMES) {
        const QString name = QString::fromStdString(preset);
        auto* button = new QToolButton(m_ui->content);
        button->setObjectName(name);
        group->addButton(button);
        button->setCheckable(true);
        button->setIcon(QIcon(IBalloonsPath::PATH_TEMPLATE.arg(name)));
        button->setIconSize(QSize(60, 60));
        connect(button, &QToolButton::clicked, this, [this, name] { emit balloonChanged(name); });
        // Rows fill from left to right: position 4 goes to row 4 / 3 = 1, column 4 % 3 = 1.
        grid->addWidget(button, position / 3, position % 3, Qt::AlignCenter);
        ++position;
    }
}

void BalloonsWidget::OnClose()
{
    if (QWidget* popup = parentWidget())
        popup->hide();
}

void BalloonsWidget::showEvent(QShowEvent* event)
{
    auto* group = findChild<QButtonGroup*>(BUTTON_GROUP_NAME);
    if (group && group->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // the reset. setChecked does not emit clicked, so balloonChanged stays silent.
        group->setExclusive(false);
        group->checkedButton()->setChecked(false);
        group->setExclusive(true);
    }
    QWidget::showEvent(event);
}

void BalloonsWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
