/*
 * Shows one colour as a preview, a hex code and three channel boxes, and keeps them in step. An
 * edit in the code or in a box updates the other side and emits colorChanged, which also repaints
 * the preview through a connection to the widget itself. SetColor updates all three without
 * emitting, so a caller can pass a colour in without getting it back as a change. The channel
 * boxes are what GetColor reads.
 */
#include <TirvaneUtil/UI/ColorPicker/ViewColorWidget.h>

#include <TirvaneUtil/UI/Controls/ClickableLabel.h>
#include <TirvaneUtil/UI/Sliders/FocusForwarder.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegExpValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {

namespace {

QSpinBox* MakeChannelBox(QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // A QSpinBox stops at 99 by default, which would cut off higher channel values.
    box->setRange(0, 255);
    return box;
}

}  // namespace

ViewColorWidget::ViewColorWidget(QWidget* parent) : QFrame(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ViewColorWidget"));
    resize(71, 164);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* top = new QVBoxLayout();
    top->setObjectName(QStringLiteral("verticalLayout"));
    top->setSpacing(6);
    const QMargins margins = top->contentsMargins();
    top->setContentsMargins(margins.left(), margins.top(), margins.right(), 24);
    m_colorLabel = new ClickableLabel(this);
    m_colorLabel->setObjectName(QStringLiteral("colorLabel"));
    m_colorLabel->setIndent(0);
    top->addWidget(m_colorLabel);
    m_hexLineEdit = new QLineEdit(this);
    m_hexLineEdit->setObjectName(QStringLiteral("hexLineEdit"));
    top->addWidget(m_hexLineEdit);
    outer->addLayout(top);

    auto* rgbFrame = new QFrame(this);
    rgbFrame->setObjectName(QStringLiteral("rgbFrame"));
    auto* grid = new QGridLayout(rgbFrame);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(12);
    grid->setContentsMargins(0, 0, 0, 0);
    m_rLabel = new QLabel(rgbFrame);
    m_rLabel->setObjectName(QStringLiteral("rLabel"));
    m_gLabel = new QLabel(rgbFrame);
    m_gLabel->setObjectName(QStringLiteral("gLabel"));
    m_bLabel = new QLabel(rgbFrame);
    m_bLabel->setObjectName(QStringLiteral("bLabel"));
    m_rSpinBox = MakeChannelBox(rgbFrame, "rSpinBox");
    m_gSpinBox = MakeChannelBox(rgbFrame, "gSpinBox");
    m_bSpinBox = MakeChannelBox(rgbFrame, "bSpinBox");
    grid->addWidget(m_rLabel, 0, 0, 1, 2);
    grid->addWidget(m_rSpinBox, 0, 2);
    grid->addWidget(m_gLabel, 1, 0, 1, 2);
    grid->addWidget(m_gSpinBox, 1, 2);
    grid->addWidget(m_bLabel, 2, 0, 1, 2);
    grid->addWidget(m_bSpinBox, 2, 2);
    outer->addWidget(rgbFrame);
    // Fills in the label texts, so it has to come after the labels are created.
    Retranslate();

    // The casts give the list one common element type, which the range loop needs to deduce it.
    for (QWidget* field : {static_cast<QWidget*>(m_hexLineEdit), static_cast<QWidget*>(m_rSpinBox),
                           static_cast<QWidget*>(m_gSpinBox), static_cast<QWidget*>(m_bSpinBox)})
        Util::RemoveMacFocusBorder(field);
    // Accepts three or six hex digits. QLineEdit holds back editingFinished while the text does
    // not pass, so OnHexChanged does not see a half-typed code.
    m_hexLineEdit->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("^([A-Fa-f0-9]{6}|[A-Fa-f0-9]{3})$"), Qt::CaseSensitive), this));

    connect(m_hexLineEdit, &QLineEdit::editingFinished, this, &ViewColorWidget::OnHexChanged);
    for (QSpinBox* box : {m_rSpinBox, m_gSpinBox, m_bSpinBox})
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &ViewColorWidget::OnRgbChanged);
    connect(this, &ViewColorWidget::colorChanged, this, &ViewColorWidget::UpdateColorLabel);
    connect(m_colorLabel, &ClickableLabel::doubleClicked, this, &ViewColorWidget::previewClicked);

    // The boxes already start at 0, but the code and the preview are still empty; black brings
    // them into line.
    SetColor(QColor(Qt::black));

    // Tab and Shift+Tab cycle red, green, blue and the code, each entered with its text selected.
    auto* beforeRed = new FocusForwarderSelect<QLineEdit>(rgbFrame, m_hexLineEdit);
    // A plain widget takes no focus by default; this policy lets Tab reach the forwarder, while
    // its zero size keeps it out of sight.
    beforeRed->setFocusPolicy(Qt::WheelFocus);
    beforeRed->setFixedSize(0, 0);
    auto* afterHex = new FocusForwarderSelect<QAbstractSpinBox>(this, m_rSpinBox);
    afterHex->setFocusPolicy(Qt::WheelFocus);
    afterHex->setFixedSize(0, 0);
    // The forwarders sit at both ends of the chain: Tab from the code reaches afterHex, which
    // leads to red, and Shift+Tab from red reaches beforeRed, which leads to the code.
    QWidget::setTabOrder(beforeRed, m_rSpinBox);
    QWidget::setTabOrder(m_rSpinBox, m_gSpinBox);
    QWidget::setTabOrder(m_gSpinBox, m_bSpinBox);
    QWidget::setTabOrder(m_bSpinBox, m_hexLineEdit);
    QWidget::setTabOrder(m_hexLineEdit, afterHex);
}

ViewColorWidget::~ViewColorWidget() = default;

void ViewColorWidget::OnHexChanged()
{
    const QColor color = HexToColor();
    // The typed text itself is left alone, so a short code such as "f80" stays in the field while
    // the boxes show 255, 136 and 0.
    SetRGBColor(color);
    emit colorChanged(color);
}

void ViewColorWidget::OnRgbChanged()
{
    const QColor color = RGBToColor();
    SetHexColor(color);
    emit colorChanged(color);
}

QColor ViewColorWidget::HexToColor() const
{
    QColor color;
    // The field holds digits without the "#", so it is put back for parsing. In the three-digit
    // form each digit is doubled: "f80" reads as "#ff8800".
    color.setNamedColor(QStringLiteral("#") + m_hexLineEdit->text());
    return color;
}

QColor ViewColorWidget::RGBToColor() const
{
    return QColor(m_rSpinBox->value(), m_gSpinBox->value(), m_bSpinBox->value(), 255);
}

QColor ViewColorWidget::GetColor() const
{
    return RGBToColor();
}

void ViewColorWidget::SetHexColor(const QColor& color)
{
    // setText does not emit editingFinished, so this cannot loop back into OnHexChanged and needs
    // no blocker.
    m_hexLineEdit->setText(color.name().mid(1));
}

void ViewColorWidget::SetRGBColor(const QColor& color)
{
    // Each setValue would otherwise run OnRgbChanged with a half-updated mix: going from black to
    // 255, 136, 0, the first step would write "ff0000" to the code and announce that colour.
    const QSignalBlocker red(m_rSpinBox);
    const QSignalBlocker green(m_gSpinBox);
    const QSignalBlocker blue(m_bSpinBox);
    m_rSpinBox->setValue(color.red());
    m_gSpinBox->setValue(color.green());
    m_bSpinBox->setValue(color.blue());
}

void ViewColorWidget::UpdateColorLabel(const QColor& color)
{
    QPixmap preview(52, 52);
    preview.fill(color);
    m_colorLabel->setPixmap(preview);
}

void ViewColorWidget::SetColor(const QColor& color)
{
    SetHexColor(color);
    SetRGBColor(color);
    UpdateColorLabel(color);
}

void ViewColorWidget::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

void ViewColorWidget::Retranslate()
{
    setWindowTitle(QCoreApplication::translate("ViewColorWidget", "Form"));
    m_rLabel->setText(QCoreApplication::translate("ViewColorWidget", "R"));
    m_gLabel->setText(QCoreApplication::translate("ViewColorWidget", "G"));
    m_bLabel->setText(QCoreApplication::translate("ViewColorWidget", "B"));
}

}  // namespace Tirvane
}  // namespace Zelbor
