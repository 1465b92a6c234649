/*
 * Drives the object removal panel from button clicks and from the state of the drawer. A mode
 * button's click is seen both by the paint tool, which takes brush and painter settings from the
 * sliders, and by a slot here, which records the mode and shows its sliders. Frame events, tool
 * activation, a new document and the end of a render lead to UpdateSelectionState, which enables
 * the actions by what the drawer holds. Start Erasing hands the fill to a DocumentWork, and while
 * that is busy the actions stay off. Impl keeps the mode buttons, the slider setup and the
 * listened document.
 */
#include <TirvaneObjectRemove/UI/EraseObjectToolsWidget.h>

#include "Ui_EraseObjectToolsWidget.h"

#include <TirvaneObjectRemove/DrawingTool/DrawingToolClone.h>

#include <TirvaneUtil/DrawingTools/BrushSettings.h>
#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>
#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/InpaintSettings.h>
#include <EditCore/Painters/SettingsPainterClone.h>
#include <EditCore/Painters/SettingsPainterSelWand.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/AlertBox.h>

#include <PathHelper/URLKeys.h>

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QToolButton>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneObjectRemove {

namespace {

// Has to equal the context written in the macros below: they only mark the texts for translation,
// and the lookup in RetranslateCaptions uses this string.
const char* const CAPTION_CONTEXT = "Zelbor::Tirvane::TirvaneObjectRemove::EraseObjectToolsWidget";
// The diameter slider's captions by WidgetID.
const char* const g_widgets[] = {
    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneObjectRemove::EraseObjectToolsWidget", "Brush size:"),
    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneObjectRemove::EraseObjectToolsWidget", "Eraser size:"),
    QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneObjectRemove::EraseObjectToolsWidget", "Stamp size:"),
};

// The bits are combined per mode: the wand shows 1 | 2 = 3, the stamp 1 | 4 = 5, and the lasso
// modes 0, which hides all three sliders.
constexpr unsigned SHOW_DIAMETER = 1;
constexpr unsigned SHOW_WAND = 2;
constexpr unsigned SHOW_BLUR = 4;
// How long the Start button looks pressed when Return or Enter clicks it.
constexpr int START_ANIMATION_MS = 100;
constexpr int CLONE_INTENSITY = 100;

// The bounds go to the slider in the constructor; the default is used by LoadSettings when no
// value is stored.
struct SliderSetup
{
    int minimum;
    int maximum;
    int defaultValue;
};
constexpr SliderSetup DIAMETER{10, 100, 25};
constexpr SliderSetup WAND{1, 100, 90};
constexpr SliderSetup BLUR{0, 100, 30};
// The value of this slider becomes the inpaint effect's distance in StartButtonClicked.
constexpr SliderSetup SENSITIVITY{10, 100, 15};

// The clone stamp's tip: how to choose the source and paint.
class StampToolTipProvider : public QObject, public IToolTipProvider
{
public:
    // A QObject so that ShowStampTooltip can delete it through deleteLater once its tip is gone.
    explicit StampToolTipProvider(QObject* parent) : QObject(parent) {}

    QString GetDescription() const override
    {
        // The key name comes from the same helper as the stamp's alert, so both texts name the key
        // alike.
        return QCoreApplication::translate(
                   "DrawingToolClone",
                   "Hold down the %1 key and left-click on the area you want to clone. "
                   "Then, release the %1 key and paint over the area you want to erase.")
            .arg(DrawingToolClone::SourceKeyName());
    }
    QString GetAnimationPath() const override
    {
        return QStringLiteral(":/TirvaneObjectRemove/ToolTip/StampToolTip.gif");
    }
    std::string GetSettingsName() const override { return "StampToolTipProviderSettings"; }
};

}  // namespace

struct EraseObjectToolsWidget::Impl
{
    Ui_EraseObjectToolsWidget ui;
    // Kept so that the captions can be translated again when the language changes.
    SetupWidgetSettings setup;
    QAbstractButton* currentModeButton = nullptr;
    // The mode to go back to when the selection disappears under the eraser; set by
    // EraseModeActivated and cleared by a change to another mode.
    QAbstractButton* previousModeButton = nullptr;
    // The document this panel is registered with, which may differ from the current one during a
    // switch. Weak, so the panel does not keep a closed document alive.
    std::weak_ptr<IWorkspaceController> listenedDocument;
    // Where Start Erasing renders, off the interface thread.
    DocumentWork work;
};

int EraseObjectToolsWidget::WandTolerance(int colorDifference)
{
    // Integer division cuts toward zero: the default slider value 90 gives -8010 / 99 = -80, so a
    // tolerance of 20. Values 1 and 2 both give 100.
    return (90 - 90 * colorDifference) / 99 + 100;
}

EraseObjectToolsWidget::EraseObjectToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent,
                                               Qt::WindowFlags flags)
    : QWidget(parent, flags),
      ToolWidget(DovizIded::IToolsId::ObjectRemove, paintTool),
      m_impl(std::make_unique<Impl>())
{
    Ui_EraseObjectToolsWidget& ui = m_impl->ui;
    ui.setupUi(this);
    QToolButton* lasso = ui.lassoButton->AddItem(LassoSelectionWidget::Lasso, QStringLiteral("Lasso"));
    lasso->setObjectName(QStringLiteral("lassoButton"));
    QToolButton* polygon =
        ui.lassoButton->AddItem(LassoSelectionWidget::Polygon, QStringLiteral("Polygonal Lasso"));
    polygon->setObjectName(QStringLiteral("polygonButton"));

    using Brush = DovizIded::IDovizIdedBrush;
    const std::shared_ptr<IPaintTool> tool = GetPaintTool();
    AbstractSliderWidget* diameter = ui.diameterWidget;
    AbstractSliderWidget* blur = ui.blurWidget;
    AbstractSliderWidget* wand = ui.wandWidget;
    // The settings functions run later, after this constructor has returned, so they capture the
    // slider pointers by value and read the sliders at the time of the call.
    tool->AddControlWithSettingsToGroup(
        QPointer<QAbstractButton>(ui.brushButton), PaintTools::BRUSH,
        [diameter] { return new BrushSettings(diameter->GetValue(), 0, Brush::INDEX_SELECT_BACKGROUND); });
    tool->AddControlWithPainterSettingsToGroup(
        QPointer<QAbstractButton>(ui.wandButton), PaintTools::WAND,
        [diameter] { return new BrushSettings(diameter->GetValue(), 0, Brush::INDEX_SELECT_BACKGROUND); },
        [wand](const SP<DovizIded::ISettingsPainter>& settings) {
            // The function receives the general painter interface; a painter of another kind is
            // left as it is.
            auto* painter = dynamic_cast<DovizIded::SettingsPainterSelWand*>(settings.get());
            if (!painter)
                return;
            painter->SetTolerance(WandTolerance(wand->GetValue()));
            painter->SetCleanupMorphology(
                Proc::SettingsEffectMorphology(Proc::SettingsEffectMorphology::OPERATION_DILATE, 2,
                                               Proc::SettingsEffectMorphology::KERNEL_RECT, 2));
            painter->SetBlenderInitializer(
                DovizIded::Blender::IBlender::Initializer(0, Proc::Color(0, 0, 0, 0), false));
        });
    tool->AddControlWithSettingsToGroup(
        QPointer<QAbstractButton>(ui.eraseButton), PaintTools::ERASE,
        [diameter] { return new BrushSettings(diameter->GetValue(), -1, -1); });
    tool->AddControlWithPainterSettingsToGroup(
        QPointer<QAbstractButton>(ui.cloneButton), PaintTools::CLONE,
        [diameter, blur] { return new BrushSettings(diameter->GetValue(), blur->GetValue(), -1); },
        [](const SP<DovizIded::ISettingsPainter>& settings) {
            if (auto* painter = dynamic_cast<DovizIded::SettingsPainterClone*>(settings.get()))
                painter->SetIntensity(CLONE_INTENSITY);
        });
    // Lasso and polygon use a fixed size of 1, so the diameter slider has no effect on them and is
    // hidden in these modes.
    tool->AddControlWithSettingsToGroup(QPointer<QAbstractButton>(lasso), PaintTools::LASSO, [] {
        return new BrushSettings(1, 0, Brush::INDEX_SELECT_BACKGROUND);
    });
    tool->AddControlWithSettingsToGroup(QPointer<QAbstractButton>(polygon), PaintTools::POLYGON, [] {
        return new BrushSettings(1, 0, Brush::INDEX_SELECT_BACKGROUND);
    });

    ui.diameterWidget->SetIncreaseEventName(TirvaneInt::IObjectsConnectorID::BRUSH_SIZE_CHANGED, true);
    // The ranges are set before LoadSettings, so the sliders have their bounds when the stored
    // values arrive.
    ui.diameterWidget->SetConstraint(DIAMETER.minimum, DIAMETER.maximum);
    ui.wandWidget->SetConstraint(WAND.minimum, WAND.maximum);
    ui.blurWidget->SetConstraint(BLUR.minimum, BLUR.maximum);
    ui.sensitivityWidget->SetConstraint(SENSITIVITY.minimum, SENSITIVITY.maximum);
    // Loading comes before the connections below; otherwise filling in the wand slider could click
    // the wand button.
    LoadSettings();
    m_impl->currentModeButton = ui.brushButton;

    connect(ui.brushButton, &QToolButton::clicked, this, &EraseObjectToolsWidget::BrushModeActivated);
    connect(ui.eraseButton, &QToolButton::clicked, this, &EraseObjectToolsWidget::EraseModeActivated);
    connect(ui.wandButton, &QToolButton::clicked, this, &EraseObjectToolsWidget::WandModeActivated);
    connect(ui.cloneButton, &QToolButton::clicked, this, &EraseObjectToolsWidget::CloneModeActivated);
    connect(ui.lassoButton, &QToolButton::clicked, this, &EraseObjectToolsWidget::OnLassoButtonClicked);
    connect(ui.lassoButton, &LassoSelectionWidget::instrumentActivated, this,
            &EraseObjectToolsWidget::OnLassoInstrumentActivated);
    connect(ui.clearSelectionButton, &QToolButton::clicked, this,
            &EraseObjectToolsWidget::ClearSelectionButtonClicked);
    connect(ui.startButton, &QToolButton::clicked, this, &EraseObjectToolsWidget::StartButtonClicked);
    // The action buttons are switched off while the work is busy, and its end has to bring them
    // back if a selection remains.
    connect(&m_impl->work, &DocumentWork::busyChanged, this, [this] {
        LoggedCall("Object removal panel: erasing ended", [this] { UpdateSelectionState(); });
    });
    // Moving the colour slider counts as a click on the wand button, so it also switches the panel
    // to the wand.
    connect(ui.wandWidget, &AbstractSliderWidget::valueChanging, ui.wandButton,
            [button = ui.wandButton] { button->click(); });

    auto* tip = new InfoTipWidget(this, ui.baseHintInvisibleButton, ui.baseHintToolButton, true);
    tip->offset = QPoint(10, -7);
    ui.baseHintToolButton->Setup(QPointer<InfoTipWidget>(tip), true,
                                 DovizIded::IStatisticsEventHandler::VAL_HINT_NAME_OBLECT_RM);

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    // The SIGNAL and SLOT texts are matched at run time, so a changed signature must be changed
    // here too; the compiler will not notice a mismatch.
    ObjectsConnector::registerEmitter(Int::TRACK_EVENT_STRING, this,
                                      SIGNAL(trackEventString(std::string, DovizIded::ParamListString)));
    ObjectsConnector::registerEmitter(Int::EDIT_MENU_ACTION_COPY_ENABLE, this,
                                      SIGNAL(copyEnabled(MenuActionType)));
    ObjectsConnector::registerEmitter(Int::COPY_FRAME_TO_CLIPBOARD, this,
                                      SIGNAL(copyFrameToClipboard(const SP<const Proc::IDataVideo>&)));
    ObjectsConnector::registerReceiver(Int::REQUEST_TOOL_CHANGE, this,
                                       SLOT(OnRequestToolChange(RequestResponse&)));
    ObjectsConnector::registerReceiver(Int::ACTIVATE_TOOL_WIDGET, this, SLOT(OnCurrentToolsChanged(int)));
    ObjectsConnector::registerReceiver(Int::EDIT_MENU_ACTION_TRIGGERED, this,
                                       SLOT(OnEditMenuActionTriggered(MenuActionType)));
    ObjectsConnector::registerReceiver(Int::UNHANDLED_KEY_EVENT, this, SLOT(HandleKeyEvent(QKeyEvent*)));

    // Nothing to erase until this tool has made a selection.
    for (QWidget* action :
         {static_cast<QWidget*>(ui.startButton), static_cast<QWidget*>(ui.sensitivityWidget),
          static_cast<QWidget*>(ui.eraseButton), static_cast<QWidget*>(ui.clearSelectionButton)})
        action->setEnabled(false);

    // Sets the panel's own state without a click; the paint tool gets the mode's click when
    // OnCurrentToolsChanged reports this tool.
    SelectMode(ui.brushButton, SHOW_DIAMETER, BrushSize);
}

EraseObjectToolsWidget::~EraseObjectToolsWidget()
{
    // The document holds a pointer to this panel as an event handler, so it must be dropped before
    // the panel goes. The sliders are still alive for the saving below.
    UnregisterFromDocument();
    LoggedCall("Object removal panel: saving the sliders", [this] { SaveSettings(); });
}

void EraseObjectToolsWidget::UnregisterFromDocument()
{
    // A document that is already gone needs no unregistering; the pointer is cleared either way,
    // so a second call does nothing.
    if (const std::shared_ptr<IWorkspaceController> document = m_impl->listenedDocument.lock())
        document->UnregisterDrawerEventHandler(this);
    m_impl->listenedDocument.reset();
}

// Settings

std::string EraseObjectToolsWidget::PreferenceKey(const QObject* widget) const
{
    // The key is built from the widget's object name and this class's name, so renaming either one
    // makes the panel miss the values stored before.
    return RudidUtil::Settings::Name(widget->objectName().toStdString(), IRestorable::VALUE, className(this));
}

void EraseObjectToolsWidget::LoadSettings()
{
    // Without a settings manager the sliders keep the values they already have.
    if (!m_settingsManager)
        return;
    const Ui_EraseObjectToolsWidget& ui = m_impl->ui;
    const auto read = [this](AbstractSliderWidget* slider, const SliderSetup& setup) {
        // On a first run nothing is stored, so the diameter slider starts at 25 and the wand
        // slider at 90.
        slider->SetValue(m_settingsManager->GetInt(PreferenceKey(slider), setup.defaultValue));
    };
    read(ui.diameterWidget, DIAMETER);
    read(ui.wandWidget, WAND);
    read(ui.blurWidget, BLUR);
    read(ui.sensitivityWidget, SENSITIVITY);
}

void EraseObjectToolsWidget::SaveSettings() const
{
    if (!m_settingsManager)
        return;
    const Ui_EraseObjectToolsWidget& ui = m_impl->ui;
    // The same four sliders as in LoadSettings; one missing from either list would not keep its
    // value between sessions.
    for (const AbstractSliderWidget* slider :
         {static_cast<const AbstractSliderWidget*>(ui.diameterWidget),
          static_cast<const AbstractSliderWidget*>(ui.wandWidget),
          static_cast<const AbstractSliderWidget*>(ui.blurWidget),
          static_cast<const AbstractSliderWidget*>(ui.sensitivityWidget)})
        m_settingsManager->SetInt(PreferenceKey(slider), slider->GetValue());
}

// Modes

void EraseObjectToolsWidget::SetupWidgets(const SetupWidgetSettings& settings)
{
    m_impl->setup = settings;
    Ui_EraseObjectToolsWidget& ui = m_impl->ui;
    // Only these three sliders depend on the mode; the sensitivity slider is governed by the
    // selection in UpdateSelectionState.
    ui.diameterWidget->setVisible(settings.bits & SHOW_DIAMETER);
    ui.wandWidget->setVisible(settings.bits & SHOW_WAND);
    ui.blurWidget->setVisible(settings.bits & SHOW_BLUR);
    RetranslateCaptions();
}

void EraseObjectToolsWidget::RetranslateCaptions()
{
    // The lasso modes have no captions, so the loop does nothing for them.
    for (const auto& [widget, id] : m_impl->setup.captions) {
        if (auto* slider = qobject_cast<AbstractSliderWidget*>(widget))
            slider->setAccessibleName(QCoreApplication::translate(CAPTION_CONTEXT, g_widgets[id]));
    }
}

// Clears the button to go back to, so a caller that needs it must set it after this call.
void EraseObjectToolsWidget::SelectMode(QAbstractButton* button, unsigned bits, WidgetID caption)
{
    m_impl->previousModeButton = nullptr;
    m_impl->currentModeButton = button;
    SetupWidgets({bits, {{m_impl->ui.diameterWidget, caption}}});
}

void EraseObjectToolsWidget::BrushModeActivated()
{
    SelectMode(m_impl->ui.brushButton, SHOW_DIAMETER, BrushSize);
}

void EraseObjectToolsWidget::WandModeActivated()
{
    SelectMode(m_impl->ui.wandButton, SHOW_DIAMETER | SHOW_WAND, BrushSize);
}

void EraseObjectToolsWidget::CloneModeActivated()
{
    SelectMode(m_impl->ui.cloneButton, SHOW_DIAMETER | SHOW_BLUR, StampSize);
    LoggedCall("Object removal panel: stamp tip", [this] { ShowStampTooltip(); });
}

// A repeated click on the eraser changes nothing. Otherwise the eraser would be recorded as its
// own previous mode, and losing the selection would lead back to the eraser.
void EraseObjectToolsWidget::EraseModeActivated()
{
    QAbstractButton* erase = m_impl->ui.eraseButton;
    if (m_impl->currentModeButton == erase)
        return;
    QAbstractButton* previous = m_impl->currentModeButton;
    SelectMode(erase, SHOW_DIAMETER, EraserSize);
    // Stored after SelectMode, which has just cleared this field.
    m_impl->previousModeButton = previous;
}

void EraseObjectToolsWidget::OnLassoButtonClicked()
{
    // The lasso widget clicks its current item itself, which activates LASSO or POLYGON.
    m_impl->ui.lassoButton->setChecked(true);
}

void EraseObjectToolsWidget::OnLassoInstrumentActivated()
{
    m_impl->previousModeButton = nullptr;
    // The container offers two tools, so the item now current in it, lasso or polygon, is recorded
    // and not the container itself.
    m_impl->currentModeButton = m_impl->ui.lassoButton->GetCurrentControl().data();
    SetupWidgets({0, {}});
}

void EraseObjectToolsWidget::ShowStampTooltip()
{
    const std::shared_ptr<IPaintTool> tool = GetPaintTool();
    // The tip depends on the mode that was active before the stamp; if that mode is not
    // restorable, no tip is shown.
    if (!tool->IsModeRestorable(tool->GetPreviousMode()))
        return;
    // Each call makes a new provider and tip. Hiding the tip deletes it, and its destruction then
    // deletes the provider, so the tip never outlives the texts it asks for.
    auto* provider = new StampToolTipProvider(this);
    auto* tip = new InfoTipWidget(provider, m_impl->ui.baseHintInvisibleButton, nullptr, false);
    tip->setObjectName(QStringLiteral("stampInfoTip"));
    tip->offset = QPoint(10, -7);
    connect(tip, &InfoTipWidget::hidden, tip, &QObject::deleteLater);
    connect(tip, &QObject::destroyed, provider, &QObject::deleteLater);
    tip->show(true);
}

// Selection state

bool EraseObjectToolsWidget::HasOwnSelection() const
{
    // False without a document, a drawer or a mask. A mask alone is not enough: another tool may
    // have made it, so the painter recorded with the mask must carry this tool's id.
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer || !drawer->GetSelectionMask(-1))
        return false;
    const DovizIded::MaskInfo::MaskInfoEx record = drawer->GetMaskInfo(-1);
    const SP<DovizIded::ISettingsPainter>& painter = record.GetSettingsPainter();
    return painter && painter->GetCurrentToolID() == GetId();
}

// Brings the actions, the eraser mode and the copy command in line with the drawer. Hidden panels
// are skipped, so OnCurrentToolsChanged calls this again when the tool is activated.
void EraseObjectToolsWidget::UpdateSelectionState()
{
    if (!isVisible() || !GetWorkspaceController(false))
        return;
    Ui_EraseObjectToolsWidget& ui = m_impl->ui;
    const std::initializer_list<QWidget*> actions = {
        static_cast<QWidget*>(ui.startButton), static_cast<QWidget*>(ui.sensitivityWidget),
        static_cast<QWidget*>(ui.eraseButton), static_cast<QWidget*>(ui.clearSelectionButton)};
    // While the erasing renders the selection is not asked for (the question would wait for the render)
    // and nothing that changes it can be used; the end of the work asks again.
    if (m_impl->work.IsBusy()) {
        for (QWidget* action : actions)
            action->setEnabled(false);
        return;
    }
    const bool selection = HasOwnSelection();
    for (QWidget* action : actions)
        action->setEnabled(selection);
    // Erasing needs something to erase: after brush, eraser and Reset Selection, the panel clicks
    // the brush button and is back in brush mode.
    if (!selection && m_impl->previousModeButton) {
        QAbstractButton* previous = m_impl->previousModeButton;
        m_impl->currentModeButton = previous;
        // Both fields are settled before the click, because click() runs the connected slots at
        // once and they may lead back here; with the field still set, the button would be clicked
        // again.
        m_impl->previousModeButton = nullptr;
        previous->click();
    }
    // The value 2 is the action that OnEditMenuActionTriggered answers by copying; 0 takes the
    // offer back. Visibility is asked again because the click above may have run other slots.
    if (selection)
        emit copyEnabled(MenuActionType(2));
    else if (isVisible())
        emit copyEnabled(MenuActionType(0));
}

// The event's content is not used; the state is read afresh from the drawer.
void EraseObjectToolsWidget::HandleFrameInternal(const DrawerEventFrame&)
{
    LoggedCall("Object removal panel: frame event", [this] { UpdateSelectionState(); });
}

void EraseObjectToolsWidget::OnCurrentToolsChanged(int index)
{
    LoggedCall("Object removal panel: tool activated", [this, index] {
        // The signal reports a tool id for any tool, so the others are ignored here.
        if (index != GetId())
            return;
        // Clicking the remembered button gives the paint tool this panel's mode again. If that is
        // the eraser and its selection is gone, the update below moves on to the mode before it.
        if (m_impl->currentModeButton)
            m_impl->currentModeButton->click();
        UpdateSelectionState();
    });
}

void EraseObjectToolsWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // An erasing still rendering on the old document ends before it goes.
    m_impl->work.Finish();
    // Works on the remembered document, so the old one is released before the new one is
    // registered.
    UnregisterFromDocument();
    IWorkspaceUser::SetWorkspaceController(controller);
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    document->RegisterDrawerEventHandler(this);
    // Remembered with the registration, so that UnregisterFromDocument later reaches the same
    // document.
    m_impl->listenedDocument = document;
    // A panel already on screen may get no activation signal for the new document, so it runs the
    // same steps itself.
    if (isVisible())
        OnCurrentToolsChanged(GetId());
    LoggedCall("Object removal panel: new document", [this] { UpdateSelectionState(); });
}

// Actions

void EraseObjectToolsWidget::StartButtonClicked()
{
    LoggedCall("Object removal panel: Start Erasing", [this] {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
        const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
        // Without a selection of this tool the core would fill the whole picture.
        if (!drawer || m_impl->work.IsBusy() || !HasOwnSelection())
            return;
        // The slider is read here on the interface thread; the work receives only the finished
        // settings and never touches a widget.
        const int distance = m_impl->ui.sensitivityWidget->GetValue();
        Proc::SettingsEffectInpaint inpaint;
        inpaint.Value = distance;
        DovizIded::EffectsSettings settings(
            DovizIded::IEffectSettings::Ptr(new DovizIded::InpaintSettings(inpaint)));
        settings.SetEnabled(false);
        using Stats = DovizIded::IStatisticsEventHandler;
        DovizIded::StatisticSettings& statistics = settings.GetStatisticSettings();
        statistics.SetName(Stats::NAME_OBJECT_RM);
        statistics.SetEffectNames({Proc::SettingsEffectInpaint::CLASS_ID});
        statistics.SetOnce(true);
        // The chosen distance is reported with the event: the default slider position gives 15.0.
        statistics.AddSetting(Stats::KEY_OBJECT_RM_VARIATION, static_cast<double>(distance));
        // The fill of the whole photo renders off the interface thread and lands as one step.
        m_impl->work.Run([drawer, settings] { drawer->ApplyEffectsSettings(settings, {}); });
    });
}

void EraseObjectToolsWidget::ClearSelectionButtonClicked()
{
    LoggedCall("Object removal panel: Reset Selection", [this] {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
        const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
        if (!drawer)
            return;
        // There is no check here for whose selection it is, because the button is enabled only for
        // this tool's own. The buttons are not changed here either; they follow at the next
        // UpdateSelectionState.
        drawer->ClearMask(false);
        using Stats = DovizIded::IStatisticsEventHandler;
        emit trackEventString(Stats::NAME_OBJECT_RM + Stats::SUFFIX_RESETED, {});
    });
}

// Lets the change pass untouched unless the user cancels: the response is written only in that
// case, so every early return leaves the sender's answer as it was.
void EraseObjectToolsWidget::OnRequestToolChange(RequestResponse& response)
{
    LoggedCall("Object removal panel: tool change", [this, &response] {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
        const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
        // The question is asked only when the panel is visible and the drawer has selection marks;
        // the next check adds that the selection must be this tool's.
        if (!isVisible() || !drawer ||
            !drawer->HasMarks({DovizIded::IDovizIdedBrush::INDEX_SELECT_BACKGROUND}))
            return;
        if (!HasOwnSelection())
            return;
        // Reason 2 stands for a paste; any other reason gets the text about leaving the tab.
        const QString text =
            response.reason == 2
                ? QCoreApplication::translate("QWidget", "Pasting the image leads to loss of selection")
                : QCoreApplication::translate("QWidget", "Leaving the tab leads to loss of selection");
        Util::AlertBox box(Util::AlertBox::Information, QCoreApplication::translate("QWidget", "Attention"),
                           text, QMessageBox::Ok | QMessageBox::Cancel, this,
                           Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        // The returned function opens the box when called, so the OK button can still be renamed
        // in between.
        const auto run = StyleAlertBox(box, {}, QMessageBox::NoButton);
        if (QAbstractButton* ok = box.button(QMessageBox::Ok))
            ok->setText(QCoreApplication::translate("QWidget", "Continue"));
        if (run() == QMessageBox::Cancel) {
            response.accepted = false;
            return;
        }
        // After Continue the selection is removed at once, so it does not stay behind for the next
        // tool.
        drawer->ClearMask(false);
    });
}

void EraseObjectToolsWidget::OnEditMenuActionTriggered(MenuActionType action)
{
    LoggedCall("Object removal panel: copy", [this, action] {
        // The menu action reaches this slot whichever tool is open, so a hidden panel leaves it to
        // others.
        if (action != MenuActionType(2) || !isVisible())
            return;
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
        const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
        if (!drawer)
            return;
        // An empty result sends nothing, so the clipboard keeps its content.
        if (const SP<Proc::IDataVideo> frame = drawer->GetSelectedArea())
            emit copyFrameToClipboard(frame);
    });
}

void EraseObjectToolsWidget::HandleKeyEvent(QKeyEvent* event)
{
    if (!isVisible() || !event)
        return;
    // animateClick does nothing on a disabled button, so the keys start an erasing only when a
    // click could.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_impl->ui.startButton->animateClick(START_ANIMATION_MS);
}

// Tip and language

QString EraseObjectToolsWidget::GetAnimationPath() const
{
    return QStringLiteral(":/TirvaneObjectRemove/ToolTip/ObjectRemoveToolTip.gif");
}

QString EraseObjectToolsWidget::GetDescription() const
{
    return tr("How to erase objects:");
}

std::string EraseObjectToolsWidget::GetSettingsName() const
{
    // The same class name goes into the slider keys in PreferenceKey.
    return className(this);
}

std::pair<QString, QString> EraseObjectToolsWidget::GetLearnMoreUrl() const
{
    const auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
    // With another kind of application object there is no address to look up, so the link is empty
    // while its caption stays.
    const QString url = application ? application->GetUrl(int(ERASING_OBJECTS_MORE_URL_tooltip)) : QString();
    return {url, tr("Detailed instructions")};
}

const EraseObjectToolsWidget::SetupWidgetSettings& EraseObjectToolsWidget::GetSetupWidgetSettings() const
{
    return m_impl->setup;
}

QAbstractButton* EraseObjectToolsWidget::CurrentModeButton() const
{
    return m_impl->currentModeButton;
}

QAbstractButton* EraseObjectToolsWidget::PreviousModeButton() const
{
    return m_impl->previousModeButton;
}

void EraseObjectToolsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The form's own texts are renewed first; the diameter caption depends on the current mode
        // and is put back from the stored setup afterwards.
        m_impl->ui.retranslateUi(this);
        RetranslateCaptions();
    }
}

}  // namespace TirvaneObjectRemove
}  // namespace Tirvane
}  // namespace Zelbor
