/*
 * Acts as a check box made of a checkable tool button and a separate word-wrapped label. The
 * button holds the checked state; a click on the label is forwarded to it, and its toggled signal
 * is passed on as the widget's own. Hovering the label is mirrored onto the button as a style
 * property, so both parts can look like one control.
 */
#include <TirvaneUtil/UI/Controls/CheckBoxEmu.h>

#include <TirvaneUtil/UI/Controls/ClickableLabel.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace Zelbor {
namespace Tirvane {

CheckBoxEmu::CheckBoxEmu(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CheckBoxEmu"));
    resize(264, 47);
    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_checkbox = new QToolButton(this);
    m_checkbox->setObjectName(QStringLiteral("checkbox"));
    m_checkbox->setCheckable(true);
    m_layout->addWidget(m_checkbox, 0, Qt::AlignTop);
    m_text = new ClickableLabel(this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setWordWrap(true);
    m_text->setIndent(0);
    m_text->setOpenExternalLinks(false);
    m_layout->addWidget(m_text, 0, Qt::AlignTop);
    Retranslate();

    // Fires for user clicks and for setChecked() alike, but only when the state really changes.
    connect(m_checkbox, &QToolButton::toggled, this, &CheckBoxEmu::toggled);
    connect(m_text, &ClickableLabel::entered, this, [this] { SetHovered(true); });
    connect(m_text, &ClickableLabel::left, this, [this] { SetHovered(false); });
    // With external links off, the label reports a link instead of opening it; the address is
    // dropped here.
    connect(m_text, &QLabel::linkActivated, this, [this] { emit linkActivated(); });
    m_labelConnection = connect(m_text, &ClickableLabel::clicked, m_checkbox, &QToolButton::click);
}

CheckBoxEmu::~CheckBoxEmu() = default;

bool CheckBoxEmu::isChecked() const
{
    return m_checkbox->isChecked();
}

void CheckBoxEmu::setChecked(bool checked)
{
    m_checkbox->setChecked(checked);
}

QString CheckBoxEmu::text() const
{
    return m_text->text();
}

void CheckBoxEmu::setText(const QString& text)
{
    // Setting the same text again emits no textChanged, so two objects bound to each other's text
    // don't loop.
    if (m_text->text() == text)
        return;
    m_text->setText(text);
    emit textChanged(text);
}

void CheckBoxEmu::SetAligment(Qt::Alignment alignment)
{
    m_layout->setAlignment(m_checkbox, alignment);
    m_layout->setAlignment(m_text, alignment);
}

void CheckBoxEmu::SetLabelClickable(bool clickable)
{
    // Dropping the old connection first keeps at most one. With two, a single click would toggle
    // the button twice and leave it as it was.
    disconnect(m_labelConnection);
    if (clickable)
        m_labelConnection = connect(m_text, &ClickableLabel::clicked, m_checkbox, &QToolButton::click);
}

void CheckBoxEmu::SetHovered(bool hovered)
{
    Util::ApplyWidgetStyle(m_checkbox, hovered ? QStringLiteral("true") : QStringLiteral("false"),
                           "stateHovered");
}

void CheckBoxEmu::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

void CheckBoxEmu::Retranslate()
{
    setWindowTitle(QCoreApplication::translate("CheckBoxEmu", "Form"));
    m_text->setText(QCoreApplication::translate("CheckBoxEmu", "Text"));
}

}  // namespace Tirvane
}  // namespace Zelbor
