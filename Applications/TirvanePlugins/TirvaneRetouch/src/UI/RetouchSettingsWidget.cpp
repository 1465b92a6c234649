/*
 * Shows the controls of one retouch item and passes the user's input back to it. Setup takes the
 * item, rebuilds the item-specific parts when it differs from the last one, then loads the item's
 * values with widget signals blocked. Slider, colour and button signals travel the other way,
 * through ForItem or ApplyOrReset into the item, with exceptions caught by Guarded. The current
 * item is the shared state that nearly every method reads, and most of them accept that it is
 * null. Leaving the panel goes through a question about unsaved changes, whose answer may apply
 * them, reset them or keep the user here.
 */
#include <TirvaneRetouch/UI/RetouchSettingsWidget.h>

#include <TirvaneRetouch/Settings/IFaceSetting.h>
#include <TirvaneRetouch/UI/IControlPane.h>
#include <TirvaneRetouch/UI/SliderButtonWidget.h>

#include <TirvaneUtil/UI/ColorPicker/ColorPickerWidget.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipStatisticButton.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/UI/Sliders/IndicativeSliderWidget.h>
#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/Drawing/ColorConversion.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/StyleFix.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/AlertBox.h>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>
#include <set>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

namespace {

// Reason of a tool-change request when an image is pasted.
constexpr int PASTING_IMAGE = 2;

// The layout is constructed with the widget as its parent, so Qt installs it there at once and
// deletes it with the widget. Callers may override the zero margins on the returned pointer or
// fetch the layout later through widget->layout().
QVBoxLayout* Column(QWidget* widget, const char* name)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

}  // namespace

RetouchSettingsWidget::RetouchSettingsWidget(QWidget* parent) : QWidget(parent)
{
    // Must come first: the rest of the constructor dereferences the widgets created there.
    BuildForm();
    colorButtons = std::make_unique<QButtonGroup>();

    m_brushSizeSlider->SetIncreaseEventName(TirvaneInt::IObjectsConnectorID::BRUSH_SIZE_CHANGED, true);
    m_brushSizeSlider->SetConstraint(10, 100);
    m_softnessSlider->SetConstraint(0, 100);
    m_colorPickerWidget->SetPolicy(ColorPickerWidget::CheckableButton);

    // The sliders announce their changes on the bus only after the item holds the new value (below).
    for (QObject* slider :
         {static_cast<QObject*>(m_brushSizeSlider), static_cast<QObject*>(m_softnessSlider)})
        Util::ObjectsConnector::unregisterEmitter(TirvaneInt::IObjectsConnectorID::UPDATE_SETTINGS, slider,
                                                  SIGNAL(valueChanging(int)));

    infoTip = new InfoTipWidget(this, m_invisibleInfoButton, m_infoButton, true, false);
    infoTip->placement = InfoTipWidgetAbstract::Outside;
    infoTip->anchorSides = InfoTipWidgetAbstract::AnchorBottom | InfoTipWidgetAbstract::AnchorLeft;
    infoTip->offset = QPoint(24, 24);
    infoTip->alwaysCheckParent = true;
    m_infoButton->Setup(infoTip, true, std::string());

    connect(m_backButton, &QToolButton::clicked, this, &RetouchSettingsWidget::OnHidePanel);
    connect(m_applyBtn, &QToolButton::clicked, this, &RetouchSettingsWidget::OnApply);
    connect(m_resetBtn, &QToolButton::clicked, this, &RetouchSettingsWidget::OnReset);

    connect(m_brushSizeSlider, &AbstractSliderWidget::valueChanging, this, [this](int value) {
        ForItem("Changing the brush size", [value](IRetouchSetting& item) { item.SetSize(value); });
    });
    connect(m_softnessSlider, &AbstractSliderWidget::valueChanging, this, [this](int value) {
        ForItem("Changing the brush softness", [value](IRetouchSetting& item) { item.SetSoftness(value); });
    });
    // Both intensity controls share these handlers, because Setup shows at most one of the two for
    // an item. A running change sends values to SetIntensity, and the end of the change is
    // reported separately through IntensityChangeEnd.
    const auto setIntensity = [this](int value) {
        ForItem("Changing the intensity", [value](IRetouchSetting& item) { item.SetIntensity(value); });
    };
    const auto intensityEnd = [this] {
        ForItem("Ending an intensity change", [](IRetouchSetting& item) { item.IntensityChangeEnd(); });
    };
    connect(m_intensitySlider, &AbstractSliderWidget::valueChanging, this, setIntensity);
    connect(m_intensitySlider, &AbstractSliderWidget::valueChangeFinished, this, intensityEnd);
    connect(m_intensitySliderButton, &SliderButtonWidget::valueChanging, this, setIntensity);
    connect(m_intensitySliderButton, &SliderButtonWidget::valueChangeFinished, this, intensityEnd);
    connect(m_colorPickerWidget, &ColorPickerWidget::colorChanged, this, [this](const QColor& color) {
        ForItem("Changing the custom colour",
                [&color](IRetouchSetting& item) { item.SetCustomColor(Color::fromQColor(color)); });
    });
    connect(m_colorPickerWidget, &ColorPickerWidget::pipetteClicked, this,
            &RetouchSettingsWidget::pipetteClicked);

    // Keep this after the valueChanging connections above. Qt calls directly connected slots in
    // the order in which they were connected, so a listener registered earlier could read the old
    // size or softness from the item.
    for (QObject* slider :
         {static_cast<QObject*>(m_brushSizeSlider), static_cast<QObject*>(m_softnessSlider)})
        Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::UPDATE_SETTINGS, slider,
                                                SIGNAL(valueChanging(int)), false);
    Util::ObjectsConnector::registerEmitter(
        TirvaneInt::IObjectsConnectorID::THROW, this,
        SIGNAL(throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent&)));
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::SET_WORKSPACE_FOCUS, this,
                                            SIGNAL(setWorkspaceFocus(bool)), false);
    // The active control can switch between brush and eraser without a new Setup, so the slider
    // names are refreshed on this bus event too.
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::DRAWING_TOOL_CHANGED, this,
                                             SLOT(UpdateInstrumentsNames()), true);
}

// The pane has to leave the container in this body, because the QWidget destructor that runs
// afterwards deletes the remaining child widgets.
RetouchSettingsWidget::~RetouchSettingsWidget()
{
    // The pane belongs to its item.
    ClearLayout(m_brushContainer->layout(), false);
}

// Creates the widgets once, each with a Qt parent that deletes it, so the raw member pointers need
// no cleanup. What depends on an item, such as palette buttons, ranges and the pane, is filled in
// later by InitGUI.
void RetouchSettingsWidget::BuildForm()
{
    setObjectName(QStringLiteral("RetouchSettingsWidget"));
    resize(353, 302);
    auto* page = Column(this, "verticalLayout_6");

    m_titleFrame = new QFrame(this);
    m_titleFrame->setObjectName(QStringLiteral("titleFrame"));
    auto* title = new QHBoxLayout(m_titleFrame);
    title->setObjectName(QStringLiteral("horizontalLayout"));
    title->setSpacing(0);
    title->setContentsMargins(0, 0, 0, 0);
    m_backButton = new QToolButton(m_titleFrame);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_titleLabel = new QLabel(m_titleFrame);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_infoButton = new InfoTipStatisticButton(m_titleFrame);
    m_infoButton->setObjectName(QStringLiteral("infoButton"));
    title->addWidget(m_backButton);
    title->addWidget(m_titleLabel);
    title->addWidget(m_infoButton);
    page->addWidget(m_titleFrame);

    m_brushContainer = new QFrame(this);
    m_brushContainer->setObjectName(QStringLiteral("brushContainer"));
    m_brushContainer->setMinimumHeight(10);
    m_brushContainer->setFrameShape(QFrame::NoFrame);
    m_brushContainer->setFrameShadow(QFrame::Raised);
    Column(m_brushContainer, "verticalLayout_3");
    page->addWidget(m_brushContainer);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    auto* content = Column(m_content, "verticalLayout_5");
    auto* controls = new QVBoxLayout();
    controls->setObjectName(QStringLiteral("verticalLayout_4"));
    controls->setSpacing(0);
    // A bottom margin of -1 makes the layout fall back to the style's default for that side, while
    // the other sides are fixed.
    controls->setContentsMargins(12, 0, 12, -1);
    m_intensitySliderButton = new SliderButtonWidget(m_content);
    m_intensitySliderButton->setObjectName(QStringLiteral("intensitySliderButton"));
    m_brushSizeSlider = new IndicativeSliderWidget(m_content);
    m_brushSizeSlider->setObjectName(QStringLiteral("brushSizeSlider"));
    m_softnessSlider = new IndicativeSliderWidget(m_content);
    m_softnessSlider->setObjectName(QStringLiteral("softnessSlider"));
    m_intensitySlider = new NamedSliderWidget(m_content);
    m_intensitySlider->setObjectName(QStringLiteral("intensitySlider"));
    m_colorPresetsWidget = new QFrame(m_content);
    m_colorPresetsWidget->setObjectName(QStringLiteral("colorPresetsWidget"));
    Column(m_colorPresetsWidget, "verticalLayout_2");
    m_colorPickerFrame = new QFrame(m_content);
    m_colorPickerFrame->setObjectName(QStringLiteral("colorPickerFrame"));
    // Column sets zero margins, so the top gap of 12 has to be applied to the layout it returns.
    // The gap sits inside the frame and therefore disappears with it when Setup hides the picker.
    Column(m_colorPickerFrame, "verticalLayout")->setContentsMargins(0, 12, 0, 0);
    m_colorPickerWidget = new ColorPickerWidget(m_colorPickerFrame);
    m_colorPickerWidget->setObjectName(QStringLiteral("colorPickerWidget"));
    m_colorPickerWidget->setMinimumSize(0, 22);
    // 16777215 is Qt's largest widget size, so the width stays free while equal minimum and
    // maximum heights hold the picker at 22.
    m_colorPickerWidget->setMaximumSize(16777215, 22);
    m_colorPickerFrame->layout()->addWidget(m_colorPickerWidget);
    // The order of this list is the order of the controls from top to bottom.
    for (QWidget* widget :
         {static_cast<QWidget*>(m_intensitySliderButton), static_cast<QWidget*>(m_brushSizeSlider),
          static_cast<QWidget*>(m_softnessSlider), static_cast<QWidget*>(m_intensitySlider),
          static_cast<QWidget*>(m_colorPresetsWidget), static_cast<QWidget*>(m_colorPickerFrame)})
        controls->addWidget(widget);
    content->addLayout(controls);
    auto* line = new QFrame(m_content);
    line->setObjectName(QStringLiteral("lineBeforeBtns"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    content->addWidget(line);
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout_3"));
    buttons->setSpacing(0);
    buttons->setContentsMargins(12, 12, 12, -1);
    m_applyBtn = new QToolButton(m_content);
    m_applyBtn->setObjectName(QStringLiteral("applyBtn"));
    m_applyBtn->setProperty("manageTag", QStringLiteral("apply"));
    m_resetBtn = new QToolButton(m_content);
    m_resetBtn->setObjectName(QStringLiteral("resetBtn"));
    m_resetBtn->setProperty("manageTag", QStringLiteral("reset"));
    buttons->addWidget(m_applyBtn);
    buttons->addItem(new QSpacerItem(12, 20, QSizePolicy::Preferred, QSizePolicy::Minimum));
    buttons->addWidget(m_resetBtn);
    content->addLayout(buttons);
    page->addWidget(m_content);

    // This expanding spacer takes up spare height, which keeps the title, pane and controls packed
    // at the top of a tall panel.
    page->addItem(new QSpacerItem(10, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_invisibleInfoButton = new QToolButton(this);
    m_invisibleInfoButton->setObjectName(QStringLiteral("invisibleInfoButton"));
    m_invisibleInfoButton->setMinimumSize(0, 0);
    // A maximum size of zero keeps the button from taking any room even while InitGUI has it set
    // visible. The constructor hands it to the info tip together with the real info button.
    m_invisibleInfoButton->setMaximumSize(0, 0);
    page->addWidget(m_invisibleInfoButton);

    // changeEvent sets these same four texts again when the language changes, so a text added here
    // needs a line there as well.
    setWindowTitle(QCoreApplication::translate("RetouchSettingsWidget", "Form"));
    m_titleLabel->setText(QCoreApplication::translate("RetouchSettingsWidget", "Retouch"));
    m_applyBtn->setText(QCoreApplication::translate("RetouchSettingsWidget", "Apply"));
    m_resetBtn->setText(QCoreApplication::translate("RetouchSettingsWidget", "Reset"));
}

// Makes the given item current and brings the panel in line with it. Null only clears the current
// item and leaves the widgets as they were. Calling it again with the same item is allowed and
// refreshes visibility and values without rebuilding the palette or the pane; RetouchToolsWidget
// relies on this after the item's changes were emptied.
void RetouchSettingsWidget::Setup(const RetouchSettingPtr& setting)
{
    const RetouchSettingPtr previous = retouchSetting;
    retouchSetting = setting;
    if (!retouchSetting)
        return;
    // Setup can run repeatedly for one item, and the unique connection keeps a single update from
    // calling the slot several times.
    connect(retouchSetting.get(), &IRetouchSetting::retouchUpdated, this,
            &RetouchSettingsWidget::OnRetouchStateUpdated, Qt::UniqueConnection);
    emit setWorkspaceFocus(true);
    // Has to run before the values are loaded below, since it sets the intensity range and creates
    // the colour buttons that are then checked.
    if (previous != retouchSetting)
        InitGUI();

    const IRetouchSetting::Adjusters adjusters = retouchSetting->GetAdjustersType();
    const bool hasColors = (adjusters & IRetouchSetting::ColorAdjusters) != 0;
    const bool hasIntensity = (adjusters & IRetouchSetting::IntensityAdjusters) != 0;
    // An item whose default custom colour equals Black(1.0) gets no picker, even if it has colour
    // adjusters; its palette is still shown.
    const bool offerCustom = hasColors && retouchSetting->GetDefaultCustomColor() != Proc::Color::Black(1.0);
    const QPointer<IControlPane> pane = retouchSetting->GetControlPane();
    m_colorPresetsWidget->setVisible(hasColors);
    m_colorPickerFrame->setVisible(offerCustom);
    m_intensitySlider->setVisible(hasIntensity && !retouchSetting->IntensityWithButton());
    m_intensitySliderButton->setVisible(hasIntensity && retouchSetting->IntensityWithButton());
    m_brushContainer->setVisible(pane && pane->ShowPanel());
    m_softnessSlider->setVisible(retouchSetting->GetShowSoftness());
    m_brushSizeSlider->setVisible(retouchSetting->GetShowSize());

    {
        // Without these blockers, loading a value would emit valueChanging or colorChanged, and
        // the handlers from the constructor would write it straight back into the item as if the
        // user had made a change. They last to the end of the block, so they also cover the calls
        // at its end.
        const QSignalBlocker size(m_brushSizeSlider);
        const QSignalBlocker softness(m_softnessSlider);
        const QSignalBlocker intensity(m_intensitySlider);
        const QSignalBlocker intensityButton(m_intensitySliderButton);
        const QSignalBlocker picker(m_colorPickerWidget);
        // Taken only now because InitGUI may just have replaced the button group; a blocker on the
        // old one would hold a dead object.
        const QSignalBlocker paletteButtons(colorButtons.get());
        UpdateTitle();
        m_brushSizeSlider->SetValue(retouchSetting->GetSize());
        m_softnessSlider->SetValue(retouchSetting->GetSoftness());
        m_intensitySlider->SetValue(retouchSetting->GetIntensity());
        m_intensitySliderButton->SetValue(retouchSetting->GetIntensity());
        m_colorPickerWidget->SetColor(Color::toQColor(retouchSetting->GetCustomColor()));
        const auto& palette = retouchSetting->GetDefaultColors();
        bool inPalette = false;
        // A button's id is its index in the palette, so a colour equal to palette[7] checks button
        // 7. The first match wins if a colour occurs twice. With no match the picker's own button
        // is checked instead, provided the picker is offered.
        for (size_t i = 0; i < palette.size(); ++i) {
            if (palette[i] == retouchSetting->GetColor()) {
                if (QAbstractButton* button = colorButtons->button(static_cast<int>(i)))
                    button->setChecked(true);
                inPalette = true;
                break;
            }
        }
        if (!inPalette && offerCustom)
            m_colorPickerWidget->SetCheckedColorButton(true);
        m_colorPickerWidget->SetColor(Color::toQColor(retouchSetting->GetCustomColor()));
        UpdateInstrumentsNames();
        OnRetouchStateUpdated();
        ActivateCurrentDrawingTool();
    }
}

// Rebuilds what differs from item to item. It dereferences the current item without a check, so it
// may be called only after Setup has ruled out null.
void RetouchSettingsWidget::InitGUI()
{
    infoTip->ReloadState();
    const IRetouchSetting::ToolTipSetting& tip = retouchSetting->GetToolTip();
    // Either a text getter or an animation is enough to show the info buttons. GetDescription and
    // GetAnimationPath test the two separately and return an empty string for the one that is
    // absent.
    const bool hasTip = static_cast<bool>(tip.getter) || tip.hasAnimation;
    m_infoButton->setVisible(hasTip);
    m_invisibleInfoButton->setVisible(hasTip);
    m_infoButton->SetStatisticToolName(tip.statisticsName);

    const std::pair<int, int> range = retouchSetting->GetIntensityDisplayRange();
    m_intensitySlider->SetConstraint(range.first, range.second);
    m_intensitySliderButton->SetConstraint(range.first, range.second);
    m_colorPickerWidget->SetDefaultColor(Color::toQColor(retouchSetting->GetDefaultCustomColor()));

    // The old grid carries the previous item's buttons, so it goes before a new one is added;
    // otherwise the palettes would pile up in the frame.
    ClearLayout(m_colorPresetsWidget->layout(), true);
    auto* grid = new QWidget(m_colorPresetsWidget);
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(6);
    m_colorPresetsWidget->layout()->addWidget(grid);
    // A fresh group also drops the idClicked connection made for the previous item, whose handler
    // holds that item's palette and picker id.
    colorButtons = std::make_unique<QButtonGroup>();
    const std::vector<Proc::Color> palette = retouchSetting->GetDefaultColors();
    for (size_t i = 0; i < palette.size(); ++i) {
        auto* button = new QToolButton(grid);
        const QString name = QStringLiteral("RetouchColor%1").arg(i);
        button->setObjectName(name);
        button->setCheckable(true);
        button->setStyleSheet(
            QStringLiteral("#%1{background-color: %2;}").arg(name, Color::toQColor(palette[i]).name()));
        // Six buttons make a row: index 5 lands in row 0, column 5, and index 7 in row 1, column
        // 1.
        gridLayout->addWidget(button, static_cast<int>(i / 6), static_cast<int>(i % 6));
        colorButtons->addButton(button, static_cast<int>(i));
        StyleFix::Instance()->TrackOpacity(QPointer<QWidget>(button), 0.5);
    }
    // The picker takes the first id after the palette. With 12 colours the buttons have ids 0 to
    // 11 and the picker has 12; with an empty palette it has 0.
    const int pickerId = static_cast<int>(palette.size());
    m_colorPickerWidget->AddColorButtonToGroup(colorButtons.get(), pickerId);
    // The palette is captured by value because the handler outlives this method. The inner lambda
    // can refer to that copy, since ForItem runs it before returning. An id outside the palette
    // range counts as the picker and sends its present colour as the custom colour.
    connect(colorButtons.get(), &QButtonGroup::idClicked, this, [this, palette, pickerId](int id) {
        ForItem("Choosing a colour", [this, &palette, pickerId, id](IRetouchSetting& item) {
            if (id >= 0 && id < pickerId)
                item.SetColor(palette[static_cast<size_t>(id)]);
            else
                item.SetCustomColor(Color::fromQColor(m_colorPickerWidget->GetColor()));
        });
    });

    // The previous item still owns its pane, so it is taken out of the layout here and not
    // deleted, as in the destructor. Adding the new pane makes the container its Qt parent for as
    // long as it is shown.
    ClearLayout(m_brushContainer->layout(), false);
    if (const QPointer<IControlPane> pane = retouchSetting->GetControlPane())
        m_brushContainer->layout()->addWidget(pane);
    m_intensitySliderButton->ActivateButton();
}

// Runs the work and stops any exception here, because slots are called from Qt's event loop, which
// exceptions must not cross. The failure is logged and sent out through throwEvent, which the
// constructor registered on the bus. Callers get no result, so code that must run after a failure
// belongs behind the call and not inside the work.
void RetouchSettingsWidget::Guarded(const char* during, const std::function<void()>& work) const
{
    try {
        work();
    } catch (...) {
        // Valid only inside the handler, where the exception is still current; the pointer then
        // keeps it alive for the event's receivers.
        const boost::exception_ptr error = boost::current_exception();
        LOG(ERROR) << during << ": " << boost::diagnostic_information(error);
        emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(error, std::string(), {}));
    }
}

// Does nothing when there is no current item, which lets the signal handlers skip that check. The
// work runs before this returns, so callers may capture locals by reference.
void RetouchSettingsWidget::ForItem(const char* during, const std::function<void(IRetouchSetting&)>& work)
{
    if (retouchSetting)
        Guarded(during, [this, &work] { work(*retouchSetting); });
}

void RetouchSettingsWidget::UpdateTitle()
{
    // The item's name is itself the source text for the translation, so a name without a
    // translation is displayed unchanged.
    if (retouchSetting)
        m_titleLabel->setText(QCoreApplication::translate("Retouch", retouchSetting->GetName().c_str()));
}

// Names the sliders after the active control and the item. It runs from Setup, on a language
// change and on the bus event for a changed drawing tool, so it must cope with having no item or
// pane; both count as brush, not eraser.
void RetouchSettingsWidget::UpdateInstrumentsNames()
{
    bool eraser = false;
    if (retouchSetting) {
        if (const QPointer<IControlPane> pane = retouchSetting->GetControlPane())
            eraser = IControlPane::ButtonType(pane->GetActiveControl()) == IControlPane::ERASE_TYPE;
    }
    m_brushSizeSlider->setAccessibleName(eraser ? tr("Erase Size:") : tr("Brush Size:"));
    m_softnessSlider->setAccessibleName(eraser ? tr("Erase Softness:") : tr("Brush Softness:"));

    // These sets are matched against GetName exactly, including case. "teeth" gives the plain
    // intensity caption, while a name not listed, or no item at all, gives the colour one.
    static const std::set<std::string> plainIntensity = {"mascara",     "teeth",     "skin",   "wrinkles",
                                                         "eyeWidening", "faceShape", "reshape"};
    // QT_TR_NOOP only marks the texts for extraction. The map is built once, so the translation is
    // left to the tr call at lookup; otherwise a later language change would not reach these
    // captions.
    static const std::map<std::string, const char*> buttonCaptions = {
        {"eyeWidening", QT_TR_NOOP("Eye widening")}, {"faceShape", QT_TR_NOOP("Face Shape")}};
    const std::string name = retouchSetting ? retouchSetting->GetName() : std::string();
    m_intensitySlider->setAccessibleName(plainIntensity.count(name) ? tr(" Intencity:")
                                                                    : tr(" Color intencity:"));
    const auto caption = buttonCaptions.find(name);
    m_intensitySliderButton->setAccessibleName(caption != buttonCaptions.end() ? tr(caption->second)
                                                                               : tr(""));
}

// Reactivates the pane's current control and matches Apply, Reset and the intensity button to
// whether the item has changes. RetouchToolsWidget calls it when a frame arrives for the item
// already open and when the user returns to this tool.
void RetouchSettingsWidget::ActivateCurrentDrawingTool()
{
    bool changed = false;
    if (retouchSetting) {
        if (const QPointer<IControlPane> pane = retouchSetting->GetControlPane())
            pane->ActivateCurrentControl();
        changed = retouchSetting->HasChanges();
    }
    m_applyBtn->setEnabled(changed);
    m_resetBtn->setEnabled(changed);
    // An item with changes shows the slider side of the combined control, so its intensity can be
    // adjusted; an unchanged item or none shows the button.
    if (changed)
        m_intensitySliderButton->ActivateSlider();
    else
        m_intensitySliderButton->ActivateButton();
}

// Slot for the item's retouchUpdated signal, also called by Setup. An unavailable item disables
// the pane and the controls, but the title frame is handled apart so that the back button can stay
// usable.
void RetouchSettingsWidget::OnRetouchStateUpdated()
{
    if (!retouchSetting)
        return;
    const bool available = retouchSetting->GetIsAvailable();
    m_content->setEnabled(available);
    m_brushContainer->setEnabled(available);
    // The cast gives null for items that are not face settings, and those skip this part. For a
    // face item the title frame, and with it the back button, is disabled while the status is
    // Detecting.
    if (const auto* face = dynamic_cast<const IFaceSetting*>(retouchSetting.get())) {
        m_titleFrame->setEnabled(face->GetStatus() != IFaceSetting::Detecting);
        // The intensity comes from the item here, so the signals are blocked to keep it from being
        // sent back as a user change.
        const QSignalBlocker intensity(m_intensitySlider);
        const QSignalBlocker intensityButton(m_intensitySliderButton);
        m_intensitySlider->SetValue(retouchSetting->GetIntensity());
        m_intensitySliderButton->SetValue(retouchSetting->GetIntensity());
    }
}

void RetouchSettingsWidget::ApplyOrReset(bool apply)
{
    emit setWorkspaceFocus(true);
    if (retouchSetting) {
        Guarded(apply ? "Applying the retouch" : "Resetting the retouch", [this, apply] {
            if (apply)
                retouchSetting->ApplyChanges();
            else
                retouchSetting->ResetChanges();
        });
    }
    // Placed outside Guarded so that the control returns to its button even if the item threw.
    m_intensitySliderButton->ActivateButton();
}

void RetouchSettingsWidget::OnApply()
{
    ApplyOrReset(true);
}

void RetouchSettingsWidget::OnReset()
{
    ApplyOrReset(false);
}

void RetouchSettingsWidget::OnHidePanel()
{
    Guarded("Leaving the retouch item", [this] {
        infoTip->alwaysCheckParent = true;
        emit setWorkspaceFocus(true);
        // True means the user cancelled, so the panel stays open and hideRetouch is not emitted.
        if (ShowUnsavedChangesDialog(0))
            return;
        // The name lets the receiver reopen the matching group in its list; it is empty when there
        // is no item.
        emit hideRetouch(retouchSetting ? QString::fromStdString(retouchSetting->GetName()) : QString());
        m_intensitySliderButton->ActivateButton();
    });
}

// Returns true when the caller must stay where it is, and false when it may go on. Without an item
// or without changes it returns false and asks nothing. The reason selects only the wording: 2
// gives the text about pasting, and other values, such as the 0 from OnHidePanel, give the general
// one.
bool RetouchSettingsWidget::ShowUnsavedChangesDialog(int reason)
{
    if (!retouchSetting || !retouchSetting->HasChanges())
        return false;
    const QString text =
        reason == PASTING_IMAGE
            ? tr("Pasting the image will discard all your retouch changes.<br>Do you want to save changes?")
            : tr("<b>Would you like to save changes?</b><br>All unsaved changes will be lost if you leave.");
    Util::AlertBox box(Util::AlertBox::Question, tr("Attention"), text, QMessageBox::NoButton, this);
    const auto run = StyleAlertBox(box, {QMessageBox::Apply, QMessageBox::Reset, QMessageBox::Cancel},
                                   QMessageBox::NoButton);
    switch (run()) {
        case QMessageBox::Apply:
            ApplyOrReset(true);
            return false;
        case QMessageBox::Reset:
            ApplyOrReset(false);
            return false;
        // Cancel and any other way of closing the box count as a wish to stay, and the item is
        // left untouched.
        default:
            return true;
    }
}

void RetouchSettingsWidget::OnLeaveTool() const
{
    if (infoTip)
        infoTip->alwaysCheckParent = true;
}

QString RetouchSettingsWidget::GetDescription() const
{
    // The getter is callable only when set, so it is tested first. The text is fetched anew on
    // each call and not stored.
    if (!retouchSetting || !retouchSetting->GetToolTip().getter)
        return QString();
    return retouchSetting->GetToolTip().getter();
}

QString RetouchSettingsWidget::GetAnimationPath() const
{
    if (!retouchSetting || !retouchSetting->GetToolTip().hasAnimation)
        return QString();
    // The item's name goes into the resource path unchanged, so "teeth" gives
    // :/TirvaneRetouch/ToolTip/RetouchteethToolTip.gif. Renaming an item therefore means renaming
    // its resource.
    return QStringLiteral(":/TirvaneRetouch/ToolTip/Retouch%1ToolTip.gif")
        .arg(QString::fromStdString(retouchSetting->GetName()));
}

std::string RetouchSettingsWidget::GetSettingsName() const
{
    return retouchSetting ? retouchSetting->GetName() : std::string();
}

void RetouchSettingsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    setWindowTitle(QCoreApplication::translate("RetouchSettingsWidget", "Form"));
    // This puts the general title in place first, and UpdateTitle below replaces it with the
    // translated item name. With no item the general title remains, so the order matters.
    m_titleLabel->setText(QCoreApplication::translate("RetouchSettingsWidget", "Retouch"));
    m_applyBtn->setText(QCoreApplication::translate("RetouchSettingsWidget", "Apply"));
    m_resetBtn->setText(QCoreApplication::translate("RetouchSettingsWidget", "Reset"));
    UpdateInstrumentsNames();
    UpdateTitle();
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
