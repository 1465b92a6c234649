/*
 * Tool button whose small indicator opens a popup of choices, with the face showing the mode of
 * the current one. AddButton and RemoveButton keep a list and the popup's layout in step, and a
 * click on a choice makes it m_current, updates the face and closes the popup. The popup's events
 * pass through eventFilter, which clears the choice's mark on hiding and notes when a press on the
 * indicator must close rather than reopen. Looks are driven by properties set through
 * ApplyWidgetStyle.
 */
#include <TirvaneUtil/UI/ToolButtonWithMenu.h>

#include <TirvaneUtil/Utils/StyleFix.h>

#include <TirvanePluginsInt/PropertyConstants.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {

class Ui_ToolButtonWithMenu
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* content = nullptr;
    QToolButton* menuIndicator = nullptr;

    void setupUi(QToolButton* button)
    {
        if (button->objectName().isEmpty())
            button->QObject::setObjectName(QStringLiteral("ToolButtonWithMenu"));
        button->resize(117, 42);
        button->setCheckable(true);
        horizontalLayout = new QHBoxLayout(button);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        content = new QLabel(button);
        content->setObjectName(QStringLiteral("content"));
        content->setIndent(0);
        horizontalLayout->addWidget(content);
        // A button of its own, so a click on it opens the menu without toggling the outer button;
        // the label lets presses through to the outer one.
        menuIndicator = new QToolButton(button);
        menuIndicator->setObjectName(QStringLiteral("menuIndicator"));
        menuIndicator->setProperty(PropertyConstants::UI_INTERACTION, true);
        horizontalLayout->addWidget(menuIndicator);
    }
};

namespace {

const char* const TOOL_BUTTON_MENU_STATE_CHECKED = "stateChecked";

// Null is accepted because the callers pass guarded pointers, whose buttons may have been deleted,
// or the result of a cast.
void ToolButtonWithMenuSetState(QWidget* widget, const QString& value)
{
    if (widget)
        Util::ApplyWidgetStyle(widget, value, TOOL_BUTTON_MENU_STATE_CHECKED);
}

}  // namespace

ToolButtonWithMenu::ToolButtonWithMenu(QWidget* parent) : QToolButton(parent), m_ui(new Ui_ToolButtonWithMenu)
{
    m_ui->setupUi(this);
    // As a child of this button the popup is deleted with it, though Qt::Popup makes it a separate
    // window.
    m_menu = new QFrame(this, Qt::Popup);
    m_menu->QObject::setObjectName(QStringLiteral("menu"));
    // An opaque backing: a translucent window is black where no compositor blends it, and the buttons
    // alone would leave the picture showing between them.
    m_menu->setAutoFillBackground(true);
    m_menu->installEventFilter(this);

    connect(m_ui->menuIndicator, &QToolButton::clicked, this, &ToolButtonWithMenu::ShowDropDown);
    connect(this, &QToolButton::toggled, this, &ToolButtonWithMenu::SetChecked);
    // Gives the popup its first layout, which AddButton, RemoveButton and UpdateOrder use without
    // checking for null.
    SetMenuDirection(Vertical);

    // Inside a constructor the virtual metaObject() answers for this class even in a derived
    // object, so instances share one hover group until setObjectName gives them another.
    const QString group = QString::fromLatin1(metaObject()->className());
    StyleFix::Instance()->TrackHover(QPointer<QWidget>(this), group);
    StyleFix::Instance()->TrackHover(QPointer<QWidget>(m_ui->menuIndicator), group);
}

ToolButtonWithMenu::~ToolButtonWithMenu() = default;

// Hides the non-virtual QObject method, so a rename through a QObject pointer does not move the
// button and its indicator to the new hover group.
void ToolButtonWithMenu::setObjectName(const QString& name)
{
    QObject::setObjectName(name);
    StyleFix::Instance()->TrackHover(QPointer<QWidget>(this), name);
    StyleFix::Instance()->TrackHover(QPointer<QWidget>(m_ui->menuIndicator), name);
}

void ToolButtonWithMenu::SetPosition(MenuPosition position)
{
    m_position = position;
}

// Without a layout one is made whatever the direction; with one, only a changed direction rebuilds
// it, keeping the choices in order.
void ToolButtonWithMenu::SetMenuDirection(Orientation direction)
{
    auto makeLayout = [direction]() -> QBoxLayout* {
        QBoxLayout* layout = direction == Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                                     : static_cast<QBoxLayout*>(new QVBoxLayout);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        return layout;
    };
    QLayout* old = m_menu->layout();
    if (!old) {
        m_menu->setLayout(makeLayout());
    } else if (direction != m_direction) {
        std::vector<QWidget*> widgets;
        // takeAt hands the item to the caller, and deleting it leaves its widget alive.
        while (QLayoutItem* item = old->takeAt(0)) {
            if (QWidget* widget = item->widget()) {
                widget->setParent(nullptr);
                widgets.push_back(widget);
            }
            delete item;
        }
        // The old layout has to go before setLayout, because a widget refuses a second one. Adding
        // the widgets again makes the popup their parent once more.
        delete old;
        QBoxLayout* layout = makeLayout();
        m_menu->setLayout(layout);
        for (QWidget* widget : widgets)
            layout->addWidget(widget);
    }
    m_direction = direction;
}

// The new choice goes to the same end of the list and of the layout, so both keep the same order.
// A null button is ignored.
void ToolButtonWithMenu::AddButton(const QPointer<QAbstractButton>& button, bool first)
{
    if (!button)
        return;
    if (first)
        m_buttons.insert(m_buttons.begin(), button);
    else
        m_buttons.push_back(button);
    button->setCheckable(true);
    connect(button.data(), &QAbstractButton::clicked, this, &ToolButtonWithMenu::OnMenuButtonClicked);
    connect(button.data(), &QAbstractButton::toggled, this, &ToolButtonWithMenu::OnMenuButtonToggled);

    auto* layout = static_cast<QBoxLayout*>(m_menu->layout());
    // The old end choice loses its order mark before it can become a middle one, as UpdateOrder
    // writes only to the two ends. With A and B present, adding C clears B's "last"; A then stays
    // "first" and C becomes "last".
    if (layout->count() > 0) {
        QLayoutItem* end = layout->itemAt(first ? 0 : layout->count() - 1);
        if (end && end->widget())
            Util::ApplyWidgetStyle(end->widget(), QString(), PropertyConstants::ORDER);
    }
    if (first)
        layout->insertWidget(0, button.data());
    else
        layout->addWidget(button.data());

    // The first choice added becomes current without a click, so the face has a mode from the
    // start.
    if (!m_current) {
        m_current = button;
        UpdateCurrentButtonState();
    }
    UpdateToolTip();
    UpdateOrder();
}

// Null or an unknown button changes nothing. A removed button ends up without a parent, so the
// caller has to take care of it from then on.
void ToolButtonWithMenu::RemoveButton(const QPointer<QAbstractButton>& button)
{
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), button);
    if (!button || found == m_buttons.end())
        return;
    m_buttons.erase(found);
    disconnect(button.data(), &QAbstractButton::clicked, this, &ToolButtonWithMenu::OnMenuButtonClicked);
    disconnect(button.data(), &QAbstractButton::toggled, this, &ToolButtonWithMenu::OnMenuButtonToggled);
    if (m_current == button) {
        // The first remaining choice takes over when the current one is removed.
        m_current = m_buttons.empty() ? QPointer<QAbstractButton>() : m_buttons.front();
        UpdateCurrentButtonState();
    }
    m_menu->layout()->removeWidget(button.data());
    button->setParent(nullptr);
    // Clears the leftover mark of the removed button; UpdateOrder then marks the new ends, so
    // after C leaves A, B, C, B becomes "last".
    Util::ApplyWidgetStyle(button.data(), QString(), PropertyConstants::ORDER);
    if (m_menu->layout()->count() > 0)
        UpdateOrder();
}

QPointer<QAbstractButton> ToolButtonWithMenu::GetCurrentControl() const
{
    return m_current;
}

std::string ToolButtonWithMenu::GetCurrentMode() const
{
    return m_current ? m_current->property(PropertyConstants::MODE).toString().toStdString() : std::string();
}

// Runs on a click on the indicator. When eventFilter has noted that the press before it already
// closed the popup, it stays hidden, and the note holds for this one click only.
void ToolButtonWithMenu::ShowDropDown()
{
    if (m_hideOnNextClick) {
        m_menu->hide();
    } else {
        // Sizes the popup first, because the placement below works with its size.
        m_menu->adjustSize();
        if (m_position == Above || m_position == Below) {
            // The offset moves the drop-down sideways and away from the button, never over it: a drop-down
            // over its button would hide the button and its neighbours in the row.
            const QRect anchor(mapToGlobal(QPoint(0, 0)), size());
            // Above with offset.y() 4 moves the anchor up by 4, while -4 counts as 0; Below
            // mirrors this. A positive offset.x() shifts the popup to the left.
            const int away = m_position == Above ? std::max(offset.y(), 0) : std::min(offset.y(), 0);
            m_menu->move(Util::PlacePopup(anchor.translated(-offset.x(), -away), m_menu->size(),
                                          m_position == Above ? Qt::TopEdge : Qt::BottomEdge, Qt::AlignRight,
                                          Util::PopupRoom(this, m_menu->size(), true)));
        }
        ToolButtonWithMenuSetState(m_current.data(), QStringLiteral("true"));
        m_menu->show();
        // Focus is needed for the FocusOut event by which eventFilter closes the popup.
        m_menu->setFocus();
    }
    m_hideOnNextClick = false;
}

void ToolButtonWithMenu::UpdateCurrentButtonState()
{
    if (!m_current)
        return;
    Util::ApplyWidgetStyle(m_ui->content, m_current->property(PropertyConstants::MODE).toString(),
                           PropertyConstants::MODE);
    UpdateToolTip();
}

// While this text is not empty it is also the face's tooltip, in place of the current choice's.
void ToolButtonWithMenu::SetFaceText(const QString& text)
{
    m_faceText = text;
    m_ui->content->setText(text);
    UpdateToolTip();
}

void ToolButtonWithMenu::UpdateToolTip()
{
    // A choice's tip is its "tooltip" text as this drop-down translates it; a button that brings its own
    // tip, translated elsewhere, keeps it while this context knows no translation.
    for (const QPointer<QAbstractButton>& button : m_buttons) {
        // Deleted buttons give an invalid value here and are passed over like those without the
        // property.
        const QVariant text = button ? button->property(PropertyConstants::TOOLTIP) : QVariant();
        if (!text.isValid())
            continue;
        // The property keeps the untranslated text, so after a language change the translation
        // starts from the source and not from an earlier result.
        const QString source = text.toString();
        const QString translated = QApplication::translate("ToolButtonWithMenu", source.toUtf8().constData());
        // translate returns its input when it knows no translation, so equal texts mean there is
        // none.
        if (translated != source || button->toolTip().isEmpty())
            button->setToolTip(translated);
    }
    // Comes after the loop because the face copies the tip that the loop may just have set on the
    // current choice.
    if (!m_faceText.isEmpty())
        m_ui->content->setToolTip(m_faceText);
    else if (m_current && m_current->property(PropertyConstants::TOOLTIP).isValid())
        m_ui->content->setToolTip(m_current->toolTip());
}

void ToolButtonWithMenu::OnMenuButtonClicked()
{
    // sender() is only valid in a slot called by a signal, so a direct call would leave no current
    // choice. It is set before hiding, so the Hide case in eventFilter acts on the new choice.
    m_current = qobject_cast<QAbstractButton*>(sender());
    UpdateCurrentButtonState();
    m_menu->hide();
}

void ToolButtonWithMenu::OnMenuButtonToggled(bool checked)
{
    if (checked) {
        // The sender is in this list too, so its own mark must be set after the loop.
        for (const QPointer<QAbstractButton>& button : m_buttons)
            ToolButtonWithMenuSetState(button.data(), QStringLiteral("false"));
    }
    ToolButtonWithMenuSetState(qobject_cast<QWidget*>(sender()),
                               checked ? QStringLiteral("true") : QStringLiteral("false"));
}

bool ToolButtonWithMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_menu.data()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                // A press outside the popup closes it; the click that follows on the indicator must not
                // open it again.
                const QPoint inIndicator = m_ui->menuIndicator->mapFromGlobal(QCursor::pos());
                // An open popup takes the mouse, so a press on the indicator arrives here first;
                // the global cursor position tells whether it was meant for the indicator.
                if (m_ui->menuIndicator->rect().contains(inIndicator))
                    m_hideOnNextClick = true;
                break;
            }
            case QEvent::FocusOut:
                m_menu->hide();
                break;
            case QEvent::Hide:
                // Hide arrives however the popup was closed, so the mark set by ShowDropDown is
                // taken back in this one place.
                ToolButtonWithMenuSetState(m_current.data(), QStringLiteral("false"));
                break;
            default:
                break;
        }
    }
    return QToolButton::eventFilter(watched, event);
}

void ToolButtonWithMenu::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        UpdateToolTip();
}

// Marks only the two ends, or a single choice as "firstlast"; AddButton and RemoveButton clear
// marks that no longer hold.
void ToolButtonWithMenu::UpdateOrder()
{
    QLayout* layout = m_menu->layout();
    const int count = layout->count();
    if (count == 0)
        return;
    QWidget* firstWidget = layout->itemAt(0)->widget();
    QWidget* lastWidget = layout->itemAt(count - 1)->widget();
    if (count == 1) {
        Util::ApplyWidgetStyle(firstWidget, QStringLiteral("firstlast"), PropertyConstants::ORDER);
        return;
    }
    Util::ApplyWidgetStyle(firstWidget, QStringLiteral("first"), PropertyConstants::ORDER);
    Util::ApplyWidgetStyle(lastWidget, QStringLiteral("last"), PropertyConstants::ORDER);
}

// Passes the button's toggled state on to the label and the indicator for styling. Unchecked is an
// empty string here but "false" on the choices, so style rules must tell the two apart.
void ToolButtonWithMenu::SetChecked(bool checked)
{
    const QString value = checked ? QStringLiteral("true") : QString();
    Util::ApplyWidgetStyle(m_ui->content, value, TOOL_BUTTON_MENU_STATE_CHECKED);
    Util::ApplyWidgetStyle(m_ui->menuIndicator, value, TOOL_BUTTON_MENU_STATE_CHECKED);
}

}  // namespace Tirvane
}  // namespace Zelbor
