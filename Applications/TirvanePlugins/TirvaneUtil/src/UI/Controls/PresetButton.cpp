/*
 * Shows a checkable tool button with a caption below it and keeps the caption's look in step with
 * the button. Button signals and hover events, caught by an event filter, all end in
 * UpdateStateLabel(), which restyles the caption through its STATE value. A checked button counts
 * as pressed until it is unchecked.
 */
#include <TirvaneUtil/UI/Controls/PresetButton.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {

namespace {

// Values for the caption's STATE; a style sheet that matches on them needs the same spelling.
const char* const PRESET_STATE_NORMAL = "NORMAL";
const char* const PRESET_STATE_HOVER = "HOVER";
const char* const PRESET_STATE_PRESSED = "PRESSED";

}  // namespace

struct PresetButton::Ui
{
    QToolButton* toolButton = nullptr;
    QLabel* nameLabel = nullptr;
};

PresetButton::PresetButton(int index, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui>()), m_index(index)
{
    resize(132, 74);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* vertical = new QVBoxLayout(this);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);
    auto* horizontal = new QHBoxLayout();
    horizontal->setObjectName(QStringLiteral("horizontalLayout"));
    horizontal->setSpacing(0);
    horizontal->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ui->toolButton = new QToolButton(this);
    m_ui->toolButton->setFocusPolicy(Qt::ClickFocus);
    horizontal->addWidget(m_ui->toolButton);
    horizontal->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vertical->addLayout(horizontal);
    m_ui->nameLabel = new QLabel(this);
    m_ui->nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_ui->nameLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_ui->nameLabel->setAlignment(Qt::AlignCenter);
    m_ui->nameLabel->setWordWrap(true);
    m_ui->nameLabel->setText(QCoreApplication::translate("PresetButton", "Preset Name"));
    vertical->addWidget(m_ui->nameLabel);
    setWindowTitle(QCoreApplication::translate("PresetButton", "Form"));

    setObjectName(QStringLiteral("presetButtonWidget"));
    // Index 3 gives presetButton3, a name by which a single button can be found or styled.
    m_ui->toolButton->setObjectName(QStringLiteral("presetButton") + QString::number(index));
    m_ui->toolButton->setCheckable(true);
    connect(m_ui->toolButton, &QToolButton::toggled, this,
            [this](bool checked) { UpdateStateLabel(checked ? PRESET_STATE_PRESSED : PRESET_STATE_NORMAL); });
    connect(m_ui->toolButton, &QToolButton::pressed, this,
            [this] { UpdateStateLabel(PRESET_STATE_PRESSED); });
    // On a click Qt emits toggled before released. Checking therefore leaves PRESSED in place,
    // since isChecked() is already true here; a press dragged off an unchecked button toggles
    // nothing and falls back to NORMAL.
    connect(m_ui->toolButton, &QToolButton::released, this, [this] {
        if (!m_ui->toolButton->isChecked())
            UpdateStateLabel(PRESET_STATE_NORMAL);
    });
    m_ui->toolButton->installEventFilter(this);
}

PresetButton::~PresetButton() = default;

QPointer<QToolButton> PresetButton::btn() const
{
    return m_ui->toolButton;
}

QLabel* PresetButton::NameLabel() const
{
    return m_ui->nameLabel;
}

int PresetButton::Index() const
{
    return m_index;
}

void PresetButton::UpdateState(const QString& caption, Orientation orientation)
{
    m_ui->nameLabel->setText(caption);
    // Orientations other than Vertical pass an empty value.
    Util::ApplyWidgetStyle(m_ui->toolButton, orientation == Vertical ? QStringLiteral("vertical") : QString(),
                           "orientation");
}

void PresetButton::UpdateStateLabel(const char* state)
{
    Util::ApplyWidgetStyle(m_ui->nameLabel, QString::fromLatin1(state), "STATE");
}

bool PresetButton::eventFilter(QObject* watched, QEvent* event)
{
    // While the button is checked, hover is ignored so that the caption keeps PRESSED.
    if (watched == m_ui->toolButton && !m_ui->toolButton->isChecked()) {
        if (event->type() == QEvent::Enter)
            UpdateStateLabel(PRESET_STATE_HOVER);
        else if (event->type() == QEvent::Leave)
            UpdateStateLabel(PRESET_STATE_NORMAL);
    }
    // The filter only watches: Enter and Leave still reach the button.
    return QWidget::eventFilter(watched, event);
}

QString PresetButton::createCustomStyleSheet() const
{
    return QString();
}

void PresetButton::showEvent(QShowEvent* event)
{
    // Done once, on the first show, when construction is over and an override of
    // createCustomStyleSheet(), if there is one, can be reached. A virtual call from the
    // constructor would stay in this class.
    if (!m_styleSheetApplied) {
        m_ui->toolButton->setStyleSheet(createCustomStyleSheet());
        m_styleSheetApplied = true;
    }
    QWidget::showEvent(event);
}

}  // namespace Tirvane
}  // namespace Zelbor
