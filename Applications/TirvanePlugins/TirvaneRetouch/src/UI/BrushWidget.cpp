/*
 * Builds a row of push buttons, one for each paint mode, and remembers which was clicked last.
 * Each button carries its mode as a lower-case object name, and its type and untranslated caption
 * as properties, so that other code can identify it and a language change can caption it again.
 * Derived panes rearrange the protected layout and override UpdateNames, which changeEvent calls
 * virtually.
 */
#include <TirvaneRetouch/Stub.h>
#include <TirvaneRetouch/UI/BrushWidget.h>

#include <TirvanePluginsInt/PropertyConstants.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVariant>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

BrushWidget::BrushWidget(const ModeNames& modes)
{
    setObjectName(QStringLiteral("BrushWidget"));
    resize(148, 86);
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setHorizontalSpacing(1);
    m_gridLayout->setVerticalSpacing(0);
    m_gridLayout->setContentsMargins(12, 0, 12, 0);
    m_leftSpacer = new QSpacerItem(1, 29, QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Expanding spacers in columns 0 and 2 keep the container centred between them.
    m_gridLayout->addItem(m_leftSpacer, 0, 0);
    m_container = new QFrame(this);
    m_container->setObjectName(QStringLiteral("container"));
    m_container->setFrameShape(QFrame::NoFrame);
    m_container->setFrameShadow(QFrame::Raised);
    auto* row = new QHBoxLayout(m_container);
    row->setObjectName(QStringLiteral("horizontalLayout_2"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->addWidget(m_container, 0, 1);
    m_rightSpacer = new QSpacerItem(1, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_gridLayout->addItem(m_rightSpacer, 0, 2);
    RetranslateForm();

    // Button order follows the order of modes, so the first mode becomes the default control. A
    // mode name under five characters makes IsToolEraser throw.
    for (const std::string& mode : modes) {
        auto* button = new QPushButton(m_container);
        // ReshapeBrushWidget finds its buttons by this lower-case name, so both places must
        // convert it alike.
        button->setObjectName(QString::fromStdString(mode).toLower());
        const bool eraser = IsToolEraser(mode);
        button->setProperty(PropertyConstants::TYPE, eraser ? ERASE_TYPE : BRUSH_TYPE);
        // Stays in English, since UpdateNames uses it as the translation key.
        button->setProperty(PropertyConstants::NAME,
                            eraser ? QStringLiteral("Erase") : QStringLiteral("Brush"));
        connect(button, &QPushButton::clicked, this, [this, button] { m_activeButton = button; });
        row->addWidget(button);
        m_buttons.emplace_back(button);
    }
    // During construction this runs the version of this class even for a derived pane, which
    // therefore has to call its own afterwards.
    UpdateNames();
    if (!m_buttons.empty())
        m_activeButton = m_buttons.front();
}

BrushWidget::~BrushWidget() = default;

std::vector<QPointer<QAbstractButton>> BrushWidget::GetButtons() const
{
    return m_buttons;
}

QPointer<QAbstractButton> BrushWidget::GetActiveControl() const
{
    return m_activeButton;
}

// Goes through click() so that listeners to the clicked signal react as they would to the user. A
// button already checked is left alone, which avoids a repeated signal.
void BrushWidget::ActivateCurrentControl()
{
    if (m_activeButton && !m_activeButton->isChecked())
        m_activeButton->click();
}

// Changes only the remembered button and emits nothing; ActivateCurrentControl does the clicking.
void BrushWidget::ResetActiveControl()
{
    if (!m_buttons.empty())
        m_activeButton = m_buttons.front();
}

void BrushWidget::UpdateNames()
{
    for (const QPointer<QAbstractButton>& button : m_buttons) {
        if (button)
            button->setText(QCoreApplication::translate(
                "BrushWidget", button->property(PropertyConstants::NAME).toString().toUtf8().constData()));
    }
}

void BrushWidget::changeEvent(QEvent* event)
{
    IControlPane::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        RetranslateForm();
        UpdateNames();
    }
}

void BrushWidget::RetranslateForm()
{
    setWindowTitle(QCoreApplication::translate("BrushWidget", "Form"));
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
