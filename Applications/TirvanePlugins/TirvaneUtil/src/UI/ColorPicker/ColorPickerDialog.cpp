/*
 * Builds a colour dialog from several views (swatches, picker plane, preview, last colours,
 * opacity slider) and keeps them in agreement. The colour is held in two parts: m_current has the
 * colour the views work with, and the slider has the alpha, which GetColor joins to it. A change
 * made in a view runs through OnUserColor, which stores it, emits colorChanged and then updates
 * the other views. SetColor is the way in for the owner and has no emit of its own.
 */
#include <TirvaneUtil/UI/ColorPicker/ColorPickerDialog.h>

#include <TirvaneUtil/UI/ColorPicker/LastColorsWidget.h>
#include <TirvaneUtil/UI/ColorPicker/PickerColorSelectPlane.h>
#include <TirvaneUtil/UI/ColorPicker/SwatchesColorSelectPlane.h>
#include <TirvaneUtil/UI/ColorPicker/ViewColorWidget.h>
#include <TirvaneUtil/UI/HorizontalLine.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/Utils/Drawing/ColorConversion.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPixmap>
#include <QSlider>
#include <QSpacerItem>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {

namespace {

const QString SWATCHES_PICTURE = QStringLiteral(":/TirvaneUtil/Background/ColorDialog/swatches.png");
const QString SWATCH_MARKER = QStringLiteral(":/TirvaneUtil/Background/ColorDialog/selectedSwatch.png");
const QString PICKER_MARKER = QStringLiteral(":/TirvaneUtil/Background/ColorDialog/selectedColor.png");

}  // namespace

// Addresses of the child widgets only: the Qt parent tree owns them, so releasing this struct
// deletes none of them.
struct ColorPickerDialog::Ui
{
    QTabWidget* tabs = nullptr;
    QWidget* swatchesTab = nullptr;
    QWidget* pickerTab = nullptr;
    SwatchesColorSelectPlane* swatches = nullptr;
    PickerColorSelectPlane* picker = nullptr;
    QToolButton* closeButton = nullptr;
    ViewColorWidget* view = nullptr;
    QFrame* lastColorsLine = nullptr;
    LastColorsWidget* lastColors = nullptr;
    QFrame* opacityLine = nullptr;
    NamedSliderWidget* opacity = nullptr;
};

ColorPickerDialog::ColorPickerDialog(QWidget* parent) : QFrame(parent), m_ui(std::make_unique<Ui>())
{
    Ui& ui = *m_ui;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ColorPickerDialog"));
    resize(537, 389);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_4"));
    outer->setSpacing(10);
    outer->setContentsMargins(0, 0, 0, outer->contentsMargins().bottom());

    auto* columns = new QHBoxLayout();
    columns->setObjectName(QStringLiteral("horizontalLayout_2"));
    columns->setSpacing(12);
    columns->setContentsMargins(0, 0, 0, 2);
    auto* left = new QHBoxLayout();
    left->setObjectName(QStringLiteral("horizontalLayout"));
    left->setSpacing(0);
    left->setContentsMargins(12, 12, 0, 0);
    auto* tabColumn = new QVBoxLayout();
    tabColumn->setObjectName(QStringLiteral("verticalLayout_14"));
    ui.tabs = new QTabWidget(this);
    ui.tabs->setObjectName(QStringLiteral("tabColorWidget"));
    ui.tabs->setElideMode(Qt::ElideLeft);
    // Made without a parent; addTab below puts the page into the tab widget, which then owns it.
    ui.swatchesTab = new QWidget();
    ui.swatchesTab->setObjectName(QStringLiteral("swatchesTab"));
    auto* swatchesLayout = new QVBoxLayout(ui.swatchesTab);
    swatchesLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.swatches = new SwatchesColorSelectPlane(ui.swatchesTab);
    ui.swatches->setObjectName(QStringLiteral("swatchesColorPlane"));
    ui.swatches->setIndent(0);
    swatchesLayout->addWidget(ui.swatches);
    ui.tabs->addTab(ui.swatchesTab, QString());
    ui.pickerTab = new QWidget();
    ui.pickerTab->setObjectName(QStringLiteral("pickerTab"));
    auto* pickerLayout = new QVBoxLayout(ui.pickerTab);
    pickerLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    ui.picker = new PickerColorSelectPlane(ui.pickerTab);
    ui.picker->setObjectName(QStringLiteral("pickerColorPlane"));
    ui.picker->setFrameShape(QFrame::NoFrame);
    pickerLayout->addWidget(ui.picker);
    ui.tabs->addTab(ui.pickerTab, QString());
    tabColumn->addWidget(ui.tabs);
    left->addLayout(tabColumn);
    columns->addLayout(left);

    auto* right = new QVBoxLayout();
    right->setObjectName(QStringLiteral("verticalLayout_5"));
    right->setSpacing(30);
    auto* closeRow = new QHBoxLayout();
    closeRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    closeRow->setContentsMargins(0, 6, 6, 0);
    // The expanding spacer takes the spare width and so pushes the close button to the right edge.
    closeRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui.closeButton = new QToolButton(this);
    ui.closeButton->setObjectName(QStringLiteral("closeButton"));
    // The style's own close mark (a cross where the style has none), unless a style sheet draws the button.
    ui.closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    ui.closeButton->setText(QStringLiteral("\u00D7"));
    ui.closeButton->setToolTip(tr("Close"));
    closeRow->addWidget(ui.closeButton);
    right->addLayout(closeRow);
    auto* viewColumn = new QVBoxLayout();
    viewColumn->setObjectName(QStringLiteral("verticalLayout_12"));
    viewColumn->setContentsMargins(0, 0, 12, 0);
    ui.view = new ViewColorWidget(this);
    ui.view->setObjectName(QStringLiteral("viewColorWidget"));
    ui.view->setFrameShape(QFrame::NoFrame);
    viewColumn->addWidget(ui.view);
    right->addLayout(viewColumn);
    columns->addLayout(right);
    outer->addLayout(columns);

    ui.lastColorsLine = HorizontalLine(this, "lastColorsLine");
    outer->addWidget(ui.lastColorsLine);
    auto* lastColorsLayout = new QHBoxLayout();
    lastColorsLayout->setObjectName(QStringLiteral("lastColorsLayout"));
    lastColorsLayout->setContentsMargins(12, 2, 12, 2);
    ui.lastColors = new LastColorsWidget(this);
    ui.lastColors->setObjectName(QStringLiteral("lastColorsWidget"));
    ui.lastColors->setFrameShape(QFrame::NoFrame);
    lastColorsLayout->addWidget(ui.lastColors);
    outer->addLayout(lastColorsLayout);
    ui.opacityLine = HorizontalLine(this, "opacityLine");
    outer->addWidget(ui.opacityLine);
    auto* opacityLayout = new QHBoxLayout();
    opacityLayout->setObjectName(QStringLiteral("opacityLayout"));
    opacityLayout->setContentsMargins(6, 0, 6, 0);
    ui.opacity = new NamedSliderWidget(this);
    ui.opacity->setObjectName(QStringLiteral("opacity"));
    opacityLayout->addWidget(ui.opacity);
    outer->addLayout(opacityLayout);
    // Has to come after both addTab calls and after the slider is made: it sets the tab titles by
    // index and names the slider.
    Retranslate();
    ui.tabs->setCurrentIndex(1);

    ui.swatches->SetColorPixmap(QPixmap(SWATCHES_PICTURE));
    ui.swatches->SetSelectPixmap(QPixmap(SWATCH_MARKER));
    ui.swatches->SetCountSwatches(12, 10);
    ui.picker->SetSelectPixmap(QPixmap(PICKER_MARKER));

    // GetColor uses the slider's value directly as an alpha, so this range has to stay 0 to 255
    // whatever range is set as the visible one.
    ui.opacity->SetConstraint(0, 255);
    ui.opacity->SetPercentMode(true);
    ui.opacity->SetVisibleConstraint(0, 100);
    // The starting values are set before the connections below, so setting up the views cannot
    // reach the handlers or emit colorChanged.
    ui.opacity->SetValue(255);

    connect(ui.closeButton, &QToolButton::clicked, this, &ColorPickerDialog::needClose);
    // Moving the slider leaves m_current as it is; passing it through again restyles the groove
    // and emits the colour with the new alpha.
    connect(ui.opacity, &AbstractSliderWidget::valueChanging, this,
            [this](int) { UpdateCurrentSelectedColor(m_current); });
    connect(ui.view, &ViewColorWidget::previewClicked, this,
            [this] { m_ui->lastColors->AddColor(m_current); });
    // Each view passes itself as the source, so that OnUserColor does not set a colour back into
    // the view it came from.
    connect(ui.swatches, &SwatchesColorSelectPlane::colorChanged, this,
            [this](const QColor& color) { OnUserColor(color, m_ui->swatches); });
    connect(ui.picker, &PickerColorSelectPlane::colorChanged, this,
            [this](const QColor& color) { OnUserColor(color, m_ui->picker); });
    connect(ui.view, &ViewColorWidget::colorChanged, this,
            [this](const QColor& color) { OnUserColor(color, m_ui->view); });
    connect(ui.lastColors, &LastColorsWidget::colorChanged, this,
            [this](const QColor& color) { OnUserColor(color, m_ui->lastColors); });
}

ColorPickerDialog::~ColorPickerDialog() = default;

// A user's change in one view: the dialog takes it, reports it once, and brings the other views along
// without their reporting.
void ColorPickerDialog::OnUserColor(const QColor& color, QObject* source)
{
    Ui& ui = *m_ui;
    // Stored before the signal goes out, because GetColor reads m_current. It also ends the loop
    // when a receiver hands the colour back, as ColorPickerWidget does: for an opaque colour,
    // SetColor then finds it equal to m_current and returns.
    UpdateColor(color);
    emit colorChanged(GetColor());
    if (source != ui.view)
        ui.view->SetColor(color);
    // A colour from another view no longer belongs to a button of the last colours, so none may
    // stay checked.
    if (source != ui.lastColors)
        ui.lastColors->UncheckButtons();
    if (source != ui.swatches)
        ui.swatches->SetColor(color);
    if (source != ui.picker)
        ui.picker->SetColor(color);
}

// The slider's value replaces whatever alpha m_current has: #336699 with the slider at 128 gives
// red 51, green 102, blue 153, alpha 128.
QColor ColorPickerDialog::GetColor() const
{
    QColor color = m_current;
    color.setAlpha(m_ui->opacity->GetValue());
    return color;
}

void ColorPickerDialog::SetColor(const QColor& color)
{
    Ui& ui = *m_ui;
    // Set before the early return below, so that a change of alpha alone still arrives: with
    // opaque red current, red with alpha 64 moves the slider to 64 and stops there.
    ui.opacity->SetValue(color.alpha());
    QColor opaque = color;
    opaque.setAlpha(255);
    if (opaque == m_current)
        return;
    UpdateColor(opaque);
    ui.view->SetColor(opaque);
    ui.swatches->SetColor(opaque);
    ui.picker->SetColor(opaque);
    ui.lastColors->UncheckButtons();
}

// Changes visibility only. GetColor goes on reading the slider, so a hidden slider still decides
// the alpha.
void ColorPickerDialog::SetOpacityEnabled(bool enabled)
{
    m_ui->opacity->setVisible(enabled);
    m_ui->opacityLine->setVisible(enabled);
}

void ColorPickerDialog::UpdateCurrentSelectedColor(const QColor& color)
{
    UpdateColor(color);
    emit colorChanged(GetColor());
}

// Stores the colour and recolours the slider's groove without emitting; the callers that act for
// the user emit afterwards.
void ColorPickerDialog::UpdateColor(const QColor& color)
{
    // A one-time rule for a start from transparent, where a picked colour would otherwise stay
    // invisible. If m_current is still transparent, SetColor(transparent) puts the slider at 0 and
    // stores opaque black; the next change, say to red, finds the slider at 0 and raises it to
    // 255. The flag is cleared first, since a signal from the slider would lead back into this
    // method.
    if (m_current != QColor(Qt::transparent) && m_firstChange) {
        m_firstChange = false;
        if (m_ui->opacity->GetValue() == 0)
            m_ui->opacity->SetValue(255);
    }
    m_current = color;
    // The number is filled with zeros to eight hex digits. Without that, 0x0000ff00 would be
    // written as #ff00, which does not mean the same colour.
    const QString text = QStringLiteral("#%1").arg(Color::fromQColor(color).bgra(), 8, 16, QLatin1Char('0'));
    // Both %1 marks take the same colour, so the groove fades in from transparent and is at full
    // colour from three quarters on. The selector relies on the class name with its namespaces
    // (written with "--") and on the object name "opacity"; if either is renamed, the rule
    // silently stops matching.
    const QString sheet = QStringLiteral(
                              "Zelbor--Tirvane--ColorPickerDialog #opacity QSlider:groove:horizontal "
                              "{background-color:qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 transparent, "
                              "stop: 0.75 %1, stop:1 %1);}")
                              .arg(text);
    for (QSlider* slider : m_ui->opacity->findChildren<QSlider*>())
        slider->setStyleSheet(sheet);
}

// Hiding the dialog is what records the colour, so colours merely tried while it was open do not
// fill the list. The slider's alpha is not part of what is recorded.
void ColorPickerDialog::hideEvent(QHideEvent* event)
{
    m_ui->lastColors->AddColor(m_current);
    QFrame::hideEvent(event);
}

void ColorPickerDialog::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

// Runs at construction and again on every language change. The indexes 0 and 1 must follow the
// order of the addTab calls, and the context is the plain string "ColorPickerDialog", under which
// the translations are looked up.
void ColorPickerDialog::Retranslate()
{
    setWindowTitle(QCoreApplication::translate("ColorPickerDialog", "Form"));
    m_ui->tabs->setTabText(0, QCoreApplication::translate("ColorPickerDialog", "Swatches"));
    m_ui->tabs->setTabText(1, QCoreApplication::translate("ColorPickerDialog", "Picker"));
    m_ui->opacity->setAccessibleName(QCoreApplication::translate("ColorPickerDialog", "Opacity"));
}

// This accessor and those after it hand out the dialog's own children: they live as long as the
// dialog, and the caller must not delete them.
SwatchesColorSelectPlane* ColorPickerDialog::Swatches() const
{
    return m_ui->swatches;
}

PickerColorSelectPlane* ColorPickerDialog::Picker() const
{
    return m_ui->picker;
}

ViewColorWidget* ColorPickerDialog::View() const
{
    return m_ui->view;
}

LastColorsWidget* ColorPickerDialog::LastColors() const
{
    return m_ui->lastColors;
}

NamedSliderWidget* ColorPickerDialog::Opacity() const
{
    return m_ui->opacity;
}

}  // namespace Tirvane
}  // namespace Zelbor
