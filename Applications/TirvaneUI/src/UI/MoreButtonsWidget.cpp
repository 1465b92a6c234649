#include <TirvaneUI/UI/MoreButtonsWidget.h>

#include <TirvaneUtil/UI/ToolButtonWithMenu.h>
#include <TirvaneUtil/Utils/StyleProvider.h>

#include <TirvanePluginsInt/PropertyConstants.h>

#include <QColor>
#include <QEvent>
#include <QGraphicsColorizeEffect>
#include <QHBoxLayout>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {

namespace {

// The width a horizontal layout gives the widget when space is short.
int LaidOutWidth(const QWidget* widget)
{
    return std::clamp(widget->sizeHint().width(), widget->minimumWidth(), widget->maximumWidth());
}

// Hidden on purpose, not merely not shown yet.
bool ExplicitlyHidden(const QWidget* widget)
{
    return widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

}  // namespace

MoreButtonsWidget::MoreButtonsWidget(QWidget* parent)
    : QWidget(parent),
      m_more(new ToolButtonWithMenu(this)),
      m_row(qobject_cast<QBoxLayout*>(parent ? parent->layout() : nullptr))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_more->setObjectName(QStringLiteral("moreInstrumentsButton"));
    m_more->hide();
    m_more->setProperty(PropertyConstants::UI_INTERACTION, true);
    m_more->SetMenuDirection(
        static_cast<Orientation>(StyleProvider::Option(StyleProvider::MenuOrientation).toInt()));
    m_more->SetPosition(ToolButtonWithMenu::Below);
    m_more->offset = StyleProvider::Option(StyleProvider::MenuOffset).toPoint();
    // The face reads "More" and opens the drop-down, as its arrow does; it is no choice of its own.
    m_more->setCheckable(false);
    connect(m_more.data(), &QToolButton::clicked, m_more.data(), &ToolButtonWithMenu::ShowDropDown);
    layout->addWidget(m_more);
    UpdateText();
}

MoreButtonsWidget::~MoreButtonsWidget() = default;

void MoreButtonsWidget::AddButton(const QPointer<QAbstractButton>& button)
{
    m_more->AddButton(button, false);
    if (button)
        button->show();
    UpdateMoreVisible();
}

void MoreButtonsWidget::UpdateMoreVisible()
{
    m_more->setVisible(!m_more->Buttons().empty());
}

bool MoreButtonsWidget::MoveButtonTo(const QPointer<QAbstractButton>& requested,
                                     const QPointer<QWidget>& destination)
{
    // A copy: the caller may hand an element of the drop-down's own list, which changes below.
    const QPointer<QAbstractButton> button = requested;
    const auto& inMenu = m_more->Buttons();
    if (!button || std::find(inMenu.begin(), inMenu.end(), button) == inMenu.end() || !m_row)
        return false;
    const int more = IndexInRow();
    QAbstractButton* leaving = nullptr;
    if (more >= 1) {
        leaving = qobject_cast<QAbstractButton*>(m_row->itemAt(more - 1)->widget());
        if (leaving && leaving->isChecked() && more >= 2)
            leaving = qobject_cast<QAbstractButton*>(m_row->itemAt(more - 2)->widget());
    }
    if (leaving) {
        m_row->removeWidget(leaving);
        m_more->AddButton(QPointer<QAbstractButton>(leaving), true);
        leaving->show();
    }
    m_more->RemoveButton(button);
    button->setParent(parentWidget());
    const int at = destination ? m_row->indexOf(destination.data()) : -1;
    m_row->insertWidget(at >= 0 ? at : IndexInRow(), button.data());
    button->show();
    UpdateMoreVisible();
    Refit();
    return true;
}

void MoreButtonsWidget::OnButtonClicked(const QPointer<QAbstractButton>& button)
{
    MoveButtonTo(button, QPointer<QWidget>());
}

void MoreButtonsWidget::UpdateSize(int width)
{
    m_width = width;
    if (!m_row)
        return;
    if (TailWidth() <= m_width) {
        while (!m_more->Buttons().empty()) {
            const QPointer<QAbstractButton> first = m_more->Buttons().front();
            if (first->width() > m_width - TailWidth())
                break;
            m_more->RemoveButton(first);
            UpdateMoreVisible();
            first->setParent(parentWidget());
            m_row->insertWidget(IndexInRow(), first.data());
            first->show();
            ++m_tail;
        }
        return;
    }
    int step = 1;
    while (TailWidth() > m_width && m_tail >= 2) {
        const int index = IndexInRow() - step;
        if (index < 0)
            break;
        auto* button = qobject_cast<QAbstractButton*>(m_row->itemAt(index)->widget());
        if (!button)
            break;
        if (button->isChecked()) {
            ++step;
            continue;
        }
        m_row->removeWidget(button);
        m_more->AddButton(QPointer<QAbstractButton>(button), true);
        button->show();
        --m_tail;
        UpdateMoreVisible();
    }
}

void MoreButtonsWidget::FitInto(int available)
{
    m_available = available;
    if (!m_row)
        return;
    const int moreWidth = LaidOutWidth(m_more.data());
    while (RowWidth() + (m_more->Buttons().empty() ? 0 : moreWidth) > available) {
        QAbstractButton* leaving = nullptr;
        for (int index = IndexInRow() - 1; index >= 0 && !leaving; --index) {
            auto* button = qobject_cast<QAbstractButton*>(m_row->itemAt(index)->widget());
            if (button && !button->isChecked() && !ExplicitlyHidden(button))
                leaving = button;
        }
        if (!leaving)
            break;
        m_row->removeWidget(leaving);
        m_more->AddButton(QPointer<QAbstractButton>(leaving), true);
        leaving->show();
        m_tail = std::max(1, m_tail - 1);
        UpdateMoreVisible();
    }
    while (!m_more->Buttons().empty()) {
        const QPointer<QAbstractButton> first = m_more->Buttons().front();
        const bool last = m_more->Buttons().size() == 1;
        if (RowWidth() + LaidOutWidth(first.data()) + (last ? 0 : moreWidth) > available)
            break;
        m_more->RemoveButton(first);
        first->setParent(parentWidget());
        m_row->insertWidget(IndexInRow(), first.data());
        first->show();
        UpdateMoreVisible();
    }
}

void MoreButtonsWidget::Refit()
{
    if (m_available >= 0)
        FitInto(m_available);
}

void MoreButtonsWidget::StyleDragAndDrop(bool on)
{
    if (on) {
        auto* effect = new QGraphicsColorizeEffect(this);
        effect->setColor(QColor(QStringLiteral("#042a59")));
        setGraphicsEffect(effect);
    } else {
        setGraphicsEffect(nullptr);
    }
}

const std::vector<QPointer<QAbstractButton>>& MoreButtonsWidget::ButtonsInMenu() const
{
    return m_more->Buttons();
}

QRect MoreButtonsWidget::GetAdjustedGeometry() const
{
    QRect rect = geometry();
    if (m_more->Buttons().empty())
        rect.setRight(rect.left() + 24);
    return rect;
}

ToolButtonWithMenu* MoreButtonsWidget::MoreButton() const
{
    return m_more.data();
}

void MoreButtonsWidget::UpdateText()
{
    // The face's label carries the word; the button's own text would be drawn beneath it.
    m_more->SetFaceText(tr("More"));
    m_more->setAccessibleName(tr("More"));
}

void MoreButtonsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        UpdateText();
}

int MoreButtonsWidget::TailWidth() const
{
    const int more = IndexInRow();
    int width = 0;
    for (int index = more - m_tail; index < more; ++index) {
        if (index < 0)
            continue;
        QWidget* widget = m_row->itemAt(index)->widget();
        if (widget && widget->isVisible())
            width += widget->width();
    }
    return width;
}

int MoreButtonsWidget::RowWidth() const
{
    int width = 0;
    for (int index = 0; m_row && index < m_row->count(); ++index) {
        QWidget* widget = m_row->itemAt(index)->widget();
        if (widget && widget != this && !ExplicitlyHidden(widget))
            width += LaidOutWidth(widget);
    }
    return width;
}

int MoreButtonsWidget::IndexInRow() const
{
    return m_row ? m_row->indexOf(const_cast<MoreButtonsWidget*>(this)) : -1;
}

}  // namespace Tirvane
}  // namespace Zelbor
