/*
 * Extends the brush pane with a button that starts automatic processing, a separating line and a
 * "Manual mode" label. The button starts disabled, and its owner enables it or names a missing
 * library through the setters. Both setters store their value first and then call UpdateNames,
 * which derives the caption and tool tip from the current state.
 */
#include <TirvaneRetouch/Stub.h>
#include <TirvaneRetouch/UI/AutomaticallyWidget.h>

#include <TirvaneUtil/DownloadingUtil/DownloadFailureText.h>

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

namespace {

// Returns the untranslated source text, which UpdateNames passes to translate(). Item names other
// than these two get an empty text.
const char* AutomaticButtonText(const std::string& itemName)
{
    if (itemName == IRetouchNames::GLARE_REMOVE)
        return "Unglare automatically";
    if (itemName == IRetouchNames::RED_EYES)
        return "Remove automatically";
    return "";
}

}  // namespace

AutomaticallyWidget::AutomaticallyWidget(const std::string& itemName, const ModeNames& modes)
    : BrushWidget(modes), m_itemName(itemName)
{
    m_gridLayout->setVerticalSpacing(12);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    // The brush buttons are hidden with their container but stay in m_buttons, so the base class
    // can still click the active one.
    m_container->hide();

    m_automaticButton = new QToolButton(this);
    m_automaticButton->setObjectName(QStringLiteral("processAutomaticallyButton"));
    m_automaticButton->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    connect(m_automaticButton, &QToolButton::clicked, this, &AutomaticallyWidget::processAutomatically);
    // Spans the three columns the base class filled with spacer, container and spacer.
    m_gridLayout->addWidget(m_automaticButton, 0, 0, 1, 3);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_gridLayout->addWidget(line, 1, 0, 1, 3);

    m_label = new QLabel(this);
    m_gridLayout->addWidget(m_label, 2, 0);

    m_automaticButton->setEnabled(false);
    // The base constructor could only reach its own UpdateNames, so the texts of the widgets
    // created here are set now.
    UpdateNames();
}

AutomaticallyWidget::~AutomaticallyWidget() = default;

void AutomaticallyWidget::SetButtonEnabled(bool enabled)
{
    m_automaticButton->setEnabled(enabled);
    UpdateNames();
}

void AutomaticallyWidget::SetMissingLibrary(const QString& name)
{
    m_missingLibrary = name;
    UpdateNames();
}

// Unlike the base class, keeps the last clicked button active instead of going back to the first.
void AutomaticallyWidget::ResetActiveControl() {}

void AutomaticallyWidget::UpdateNames()
{
    BrushWidget::UpdateNames();
    if (m_label)
        m_label->setText(QCoreApplication::translate("AutomaticallyWidget", "Manual mode"));
    if (!m_automaticButton)
        return;
    m_automaticButton->setText(
        QCoreApplication::translate("AutomaticallyWidget", AutomaticButtonText(m_itemName)));
    // An enabled button needs no explanation. A disabled one reports the failed library if its
    // name is known, and otherwise asks the user to wait.
    if (m_automaticButton->isEnabled())
        m_automaticButton->setToolTip(QString());
    else if (!m_missingLibrary.isEmpty())
        m_automaticButton->setToolTip(DownloadFailureText::FaceLibrary(m_missingLibrary));
    else
        m_automaticButton->setToolTip(QCoreApplication::translate(
            "AutomaticallyWidget", "Please wait while recognition library is being downloaded"));
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
