/*
 * Builds a drop-down selector from a push button with a popup. Each entry is a checkable button in
 * the popup, and its id in the exclusive button group equals its index in the item list. Checking
 * a button, by click or from code, runs OnButtonToggled(), which updates the shown text and
 * current index, emits currentItemChanged and may close the popup. Hover state on the main button
 * is copied to its labels for styling.
 */
#include <TirvaneUtil/UI/Controls/CustomComboBox.h>

#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/StyleFix.h>

#include <TirvanePluginsInt/PropertyConstants.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCoreApplication>
#include <QDynamicPropertyChangeEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {

CustomComboBox::CustomComboBox(QWidget* parent) : ButtonWithPopup<QPushButton>(parent)
{
    m_group.setExclusive(true);
    setText(QString());

    auto* popupLayout = new QVBoxLayout(popup());
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->setSpacing(0);
    popup()->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);

    m_iconFirst = new QLabel(this);
    m_iconFirst->setObjectName(QStringLiteral("mainIconLabelFirst"));
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("mainTextLabel"));
    m_iconSecond = new QLabel(this);
    m_iconSecond->setObjectName(QStringLiteral("mainIconLabelSecond"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_iconFirst);
    layout->addWidget(m_textLabel);
    layout->addWidget(m_iconSecond);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    connect(&m_group, &QButtonGroup::idToggled, this, &CustomComboBox::OnButtonToggled);
    // During construction metaObject() resolves to this class, so a derived class is registered
    // under this name too.
    StyleFix::Instance()->TrackHover(QPointer<QWidget>(this), QString::fromLatin1(metaObject()->className()));
}

CustomComboBox::~CustomComboBox() = default;

// The class name is the translation context; a derived class with its own Q_OBJECT uses its own
// name. Text without a translation comes back unchanged.
QString CustomComboBox::Translate(const QString& text) const
{
    return QCoreApplication::translate(metaObject()->className(), text.toUtf8().constData());
}

void CustomComboBox::Setup(std::vector<Item> items)
{
    m_items = std::move(items);
    // buttons() returns a copy, so the group can be changed while iterating. It must be empty
    // before the ids from 0 are used again.
    for (QAbstractButton* button : m_group.buttons())
        m_group.removeButton(button);
    ClearLayout(popup()->layout(), true);
    m_currentIndex = -1;
    m_textLabel->clear();

    for (std::size_t index = 0; index < m_items.size(); ++index) {
        auto* button = new QPushButton(popup());
        button->setFlat(true);
        button->setCheckable(true);
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* icon = new QLabel(button);
        icon->setObjectName(QStringLiteral("iconLabel"));
        auto* text = new QLabel(Translate(m_items[index].text), button);
        text->setObjectName(QStringLiteral("textLabel"));
        row->addWidget(icon);
        row->addWidget(text);
        row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
        m_group.addButton(button, static_cast<int>(index));
        popup()->layout()->addWidget(button);
    }
    // Selects the first item through the normal signal path, so currentItemChanged is emitted
    // before Setup() returns. An empty list leaves the index at -1 and emits nothing.
    if (!m_items.empty())
        m_group.button(0)->setChecked(true);
}

void CustomComboBox::SetCurrentIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    if (QAbstractButton* button = m_group.button(index))
        button->setChecked(true);
    m_currentIndex = index;
}

// Needs a selected item: an index of -1 becomes a huge size_t, and at() throws std::out_of_range.
const CustomComboBox::Item& CustomComboBox::GetCurrentItem() const
{
    return m_items.at(static_cast<std::size_t>(m_currentIndex));
}

void CustomComboBox::OnButtonToggled(int id, bool checked)
{
    // Switching from one item to another toggles two buttons; the one going off is ignored.
    if (!checked || id < 0 || id >= static_cast<int>(m_items.size()))
        return;
    // A copy, because a slot of currentItemChanged may call Setup() and replace m_items.
    const Item item = m_items[static_cast<std::size_t>(id)];
    m_textLabel->setText(Translate(item.text));
    m_currentIndex = id;
    emit currentItemChanged(item, id);
    if (m_closeAfterSelect)
        ShowPopup(false);
}

bool CustomComboBox::event(QEvent* event)
{
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == PropertyConstants::HOVERED) {
        const QString hover = property(PropertyConstants::HOVERED).toString();
        for (QLabel* label : {m_iconFirst, m_textLabel, m_iconSecond})
            Util::ApplyWidgetStyle(label, hover, PropertyConstants::HOVERED);
    }
    return ButtonWithPopup<QPushButton>::event(event);
}

}  // namespace Tirvane
}  // namespace Zelbor
