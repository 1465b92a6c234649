/*
 * Keeps a grid of recently used colours as checkable buttons and stores it in the settings. The
 * text in each button's dynamic property is the record that searching, clicking and saving read;
 * the style sheet just displays it. New colours fill the slots in turn and then overwrite from the
 * first. Each show reloads the stored row, and adding a new colour writes the whole row back, so
 * m_settingsManager must be set before either happens.
 */
#include <TirvaneUtil/UI/ColorPicker/LastColorsWidget.h>

#include <TirvaneUtil/Utils/SettingsName.h>

#include <AppFrame/Settings/ISettingsManager.h>

#include <QButtonGroup>
#include <QGridLayout>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>

namespace Zelbor {
namespace Tirvane {

namespace {

const QString COLOR_TRANSPARENT = QStringLiteral("transparent");
const QString NAME_BUTTON = QStringLiteral("lastColorButton");
const std::string LAST_COLORS = "lastUsedColor";
const std::string SWATCH_WITH_COLOR = "swatchWithColor";
const std::string COLOR_NAME = "Color_";
const char* const COLOR_PROPERTY = "colorButton";

void SetBtnColor(QAbstractButton* button, const QString& text)
{
    button->setProperty(COLOR_PROPERTY, text);
    // An empty slot is disabled, so a click on it cannot send "transparent" out as a colour.
    button->setEnabled(text != COLOR_TRANSPARENT);
    // The rule finds the button by object name, which SetButton therefore sets first. All slots
    // share that name, but each carries its own sheet, so their colours do not mix.
    button->setStyleSheet(QStringLiteral("Zelbor--Tirvane--ColorPickerDialog #%1{ background-color: %2; }")
                              .arg(NAME_BUTTON, text));
    button->style()->unpolish(button);
    button->style()->polish(button);
}

// A stored colour text as the row shows it: "transparent" or "#rrggbb"; anything else is an empty slot,
// so that no other text reaches a style sheet.
QString SanitizedColorText(const QString& text)
{
    static const QRegularExpression rgb(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    // Lower case matches what QColor::name() returns: a stored "#FF8000" becomes "#ff8000", which
    // FindSwatch can then find by plain text comparison.
    return rgb.match(text).hasMatch() ? text.toLower() : COLOR_TRANSPARENT;
}

}  // namespace

LastColorsWidget::LastColorsWidget(QWidget* parent) : QFrame(parent)
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    // An exclusive group does not let its checked button be unchecked directly. Clicking this
    // hidden member moves the check mark to it, which leaves no visible swatch checked.
    m_hiddenButton = new QToolButton(this);
    m_hiddenButton->hide();
    m_hiddenButton->setCheckable(true);
    // Added without an id, it gets a negative one from Qt and cannot collide with the slot numbers
    // from 0 up.
    m_group->addButton(m_hiddenButton);
    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setHorizontalSpacing(6);
    m_layout->setVerticalSpacing(6);
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        SetButton(COLOR_TRANSPARENT, slot);
    connect(m_group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &LastColorsWidget::OnButtonClicked);
}

LastColorsWidget::~LastColorsWidget() = default;

const std::vector<QAbstractButton*>& LastColorsWidget::Buttons() const
{
    return m_buttons;
}

std::string LastColorsWidget::Key(const std::string& part) const
{
    return RudidUtil::Settings::Name(LAST_COLORS, part, className(this));
}

void LastColorsWidget::SetButton(const QString& colorText, int slot)
{
    QAbstractButton* button = m_group->button(slot);
    if (!button) {
        auto* created = new QToolButton(this);
        created->setCheckable(true);
        m_group->addButton(created, slot);
        m_buttons.push_back(created);
        // Slots fill row by row: with five columns, slot 7 would go to row 1, column 2.
        m_layout->addWidget(created, slot / COLUMN_COUNT, slot % COLUMN_COUNT);
        button = created;
    }
    button->setObjectName(NAME_BUTTON);
    SetBtnColor(button, colorText);
}

QAbstractButton* LastColorsWidget::FindSwatch(const QColor& color) const
{
    // The name has no alpha part, so colours that differ only in alpha count as the same swatch.
    const QString name = color.name();
    for (QAbstractButton* button : m_buttons)
        if (button->property(COLOR_PROPERTY).toString() == name)
            return button;
    return nullptr;
}

void LastColorsWidget::AddColor(const QColor& color)
{
    if (FindSwatch(color))
        return;
    // After the last slot is filled the index equals SLOT_COUNT, and the wrap waits until the next
    // new colour. LoadSettings accepts that value for the same reason.
    if (m_nextSlot >= SLOT_COUNT)
        m_nextSlot = 0;
    SetButton(color.name(), m_nextSlot);
    ++m_nextSlot;
    SaveSettings();
}

void LastColorsWidget::UncheckButtons()
{
    if (m_hiddenButton)
        m_hiddenButton->click();
}

void LastColorsWidget::OnButtonClicked(QAbstractButton* button)
{
    // UncheckButtons clicks the hidden button, and that click arrives here too; it carries no
    // colour.
    if (m_hiddenButton && button == m_hiddenButton)
        return;
    emit colorChanged(QColor(button->property(COLOR_PROPERTY).toString()));
}

void LastColorsWidget::LoadSettings()
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const std::string stored = m_settingsManager->GetString(Key(COLOR_NAME + std::to_string(i)),
                                                                COLOR_TRANSPARENT.toStdString());
        SetBtnColor(m_buttons[i], SanitizedColorText(QString::fromStdString(stored)));
    }
    const int next = m_settingsManager->GetInt(Key(SWATCH_WITH_COLOR), m_nextSlot);
    m_nextSlot = next >= 0 && next <= SLOT_COUNT ? next : 0;
}

void LastColorsWidget::SaveSettings() const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_settingsManager->SetString(Key(COLOR_NAME + std::to_string(i)),
                                     m_buttons[i]->property(COLOR_PROPERTY).toString().toStdString());
    m_settingsManager->SetInt(Key(SWATCH_WITH_COLOR), m_nextSlot);
}

void LastColorsWidget::showEvent(QShowEvent* event)
{
    LoadSettings();
    QFrame::showEvent(event);
}

}  // namespace Tirvane
}  // namespace Zelbor
