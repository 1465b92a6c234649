#include <TirvaneBorder/IObjectsConnectorID.h>
#include <TirvaneBorder/UI/BorderDelegate.h>
#include <TirvaneBorder/UI/BorderWidget.h>
#include <TirvaneBorder/UI/IItemControlsProvider.h>
#include <TirvaneBorder/UI/IItemInfoProvider.h>
#include <TirvaneBorder/UI/ModelBorder.h>
#include <TirvaneBorder/UI/PreviewProvider.h>

#include "Ui_BorderWidget.h"

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/UI/Gallery/GallerySettingsControls.h>
#include <TirvaneUtil/UI/Gallery/RememberedPreset.h>
#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Document/IDovizIdedTrackerEngine.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Shapes/ShapeType.h>

#include <FormatInfo/Config/BaseConfig.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/AlertBox.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <QEvent>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <boost/throw_exception.hpp>

#include <glog/logging.h>

#include <algorithm>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

const QSize PREVIEW_SIZE(210, 140);
const std::string CONFIG_FILENAME = "Borders-utf8-rudid.json";
const std::string RESOURCE_SUBFOLDER = "TirvaneBorder";
const std::string LAST_PRESET_SETTINGS = "LastSettingsPreset";
const std::string COLOR = "color";
const std::string COLOR_OUTLINE = "colorOutline";
const std::string SLIDER_RADIUS = "sliderRadius";
const std::string SLIDER_WIDTH = "sliderWidth";
const std::string SLIDER_WIDTH_EXTRA = "sliderWidthExtra";
// The usage event of the tool, followed by the applied or reset suffix.
const std::string STATISTICS_EVENT = "NAME_BORDER";
const char* const PANEL_CONTEXT = "Zelbor::Tirvane::TirvaneBorder::BorderWidget";
constexpr int WHEEL_STEP = 35;
constexpr Qt::MatchFlags MATCH_FLAGS = Qt::MatchFixedString | Qt::MatchCaseSensitive | Qt::MatchWrap;

// Hands one record to the gallery model, which copies it into a row.
class ItemInfoProvider : public IItemInfoProvider
{
public:
    explicit ItemInfoProvider(const DovizIded::BorderInfo* info) : m_info(info) {}
    ~ItemInfoProvider() override {}

    const DovizIded::BorderInfo& GetInfo() const override { return *m_info; }
    DovizIded::BorderInfo& GetInfo() override
    {
        BOOST_THROW_EXCEPTION(AddStack(std::runtime_error("Not implemented")));
    }
    const DovizIded::BorderInfo& GetPreviewInfo() const override
    {
        BOOST_THROW_EXCEPTION(AddStack(std::runtime_error("Not implemented")));
    }

private:
    const DovizIded::BorderInfo* m_info;
};

// Scrolls the gallery by a fixed step per wheel event, whatever the wheel's delta or direction.
class WheelFilter : public QObject
{
public:
    explicit WheelFilter(QScrollBar* scrollBar) : QObject(scrollBar), m_scrollBar(scrollBar) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return QObject::eventFilter(watched, event);
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const int step = wheel->angleDelta().y() < 0 ? WHEEL_STEP : -WHEEL_STEP;
        m_scrollBar->setSliderPosition(m_scrollBar->sliderPosition() + step);
        return true;
    }

private:
    QScrollBar* m_scrollBar;
};

IItemInfoProvider::Ptr InfoAt(const QModelIndex& index)
{
    return index.data(PresetGalleryModel::InfoProviderRole).value<IItemInfoProvider::Ptr>();
}

IItemControlsProvider::Ptr ControlsAt(const QModelIndex& index)
{
    return index.data(PresetGalleryModel::ControlsProviderRole).value<IItemControlsProvider::Ptr>();
}

}  // namespace

struct BorderWidget::Impl : public PreviewProvider
{
    explicit Impl(BorderWidget& panel)
        : activator(new ToolActivator(&panel)), model(new ModelBorder(*this, &panel))
    {
    }

    QPointer<ToolActivator> activator;
    QPointer<ModelBorder> model;
    // The document's record as the settings page found it when it opened.
    DovizIded::ShapeInfo openedRecord;
    std::unique_ptr<GallerySettingsControls> controls;
    // While set, shape events are followed also while the panel is hidden.
    bool forcedUpdate = false;
    // The document this panel listens to and the statistics handler it took from it.
    std::weak_ptr<IWorkspaceController> listenedDocument;
    DovizIded::IStatisticsEventHandler* documentStatistics = nullptr;
};

BorderWidget::BorderWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags),
      ToolWidget(DovizIded::IToolsId::Border, paintTool),
      ui(std::make_unique<Ui_BorderWidget>()),
      impl(std::make_unique<Impl>(*this))
{
    ui->setupUi(this);
    impl->controls =
        std::make_unique<GallerySettingsControls>(*ui->verticalLayoutSettings, *this, PANEL_CONTEXT);

    Util::RemoveMacFocusBorder(ui->listView);
    ui->listView->setAttribute(Qt::WA_Hover);
    ui->listView->viewport()->setAttribute(Qt::WA_Hover);

    auto* wheelFilter = new WheelFilter(ui->listView->verticalScrollBar());
    ui->listView->viewport()->installEventFilter(wheelFilter);
    ui->listView->verticalScrollBar()->installEventFilter(wheelFilter);

    // The panel keeps the delegate for as long as the view lives.
    auto* delegate = new BorderDelegate(*ui->listView, this);
    connect(delegate, &BorderDelegate::settingsClicked, this, &BorderWidget::OnSettingsOpened);
    connect(delegate, &BorderDelegate::itemClicked, this, &BorderWidget::OnListClicked);
    connect(delegate, &BorderDelegate::applyClicked, this, &BorderWidget::OnApply);
    connect(delegate, &BorderDelegate::cancelClicked, this, &BorderWidget::OnCancel);
    ui->listView->setItemDelegate(delegate);
    ui->listView->setModel(impl->model);

    GetPaintTool()->AddControlToGroup(QPointer<QAbstractButton>(impl->activator.data()), PaintTools::BORDER);

    RudidUtil::Config::BaseConfig().Parse(*impl->model, RESOURCE_SUBFOLDER, CONFIG_FILENAME, true);

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    ObjectsConnector::registerReceiver(Int::REQUEST_TOOL_CHANGE, this,
                                       "1OnRequestToolChange(RequestResponse&)", false);
    ObjectsConnector::registerReceiver(Int::ACTIVATE_TOOL_WIDGET, this, "1OnCurrentToolsChanged(int)", false);
    ObjectsConnector::registerEmitter(IObjectsConnectorID::APPLY_BORDER, this, "2applyBorder()", false);
    ObjectsConnector::registerEmitter(IObjectsConnectorID::SET_BORDER, this,
                                      "2setBorder(const DovizIded::BorderInfo&, bool)", false);
    ObjectsConnector::registerEmitter(Int::SET_WORKSPACE_FOCUS, this, "2setWorkspaceFocus(bool)", false);

    connect(ui->btnBack, &QToolButton::clicked, this, &BorderWidget::OnBackClicked);
    connect(ui->btnCancel, &QToolButton::clicked, this, &BorderWidget::OnCancelClicked);
    connect(ui->btnOk, &QToolButton::clicked, this, &BorderWidget::OnOkClicked);

    impl->model->setData(QModelIndex(), PREVIEW_SIZE, PresetGalleryModel::PreviewSizeRole);

    connect(ui->listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ui->listView->doItemsLayout(); });
}

BorderWidget::~BorderWidget()
{
    UnregisterFromDocument();
    if (impl->documentStatistics)
        UnregisterEventHandler(impl->documentStatistics);
    ui->listView->setModel(nullptr);
    impl->controls.reset();
}

QString BorderWidget::GetAnimationPath() const
{
    return QString();
}

QString BorderWidget::GetDescription() const
{
    return QString();
}

std::string BorderWidget::GetSettingsName() const
{
    return className(this);
}

void BorderWidget::LoadSettings() {}

void BorderWidget::SaveSettings() const {}

// The document

std::vector<DovizIded::ShapeInfo> BorderWidget::DocumentBorders() const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return {};
    return document->GetTirvaneDrawer()->GetShapes(DovizIded::ShapeTypeBorder);
}

bool BorderWidget::SelectedPresetShown() const
{
    if (!ui->listView->selectionModel()->hasSelection())
        return false;
    const std::string selected =
        ui->listView->currentIndex().data(PresetGalleryModel::PresetIdRole).toString().toStdString();
    const std::vector<DovizIded::ShapeInfo> borders = DocumentBorders();
    return std::any_of(borders.begin(), borders.end(), [&selected](const DovizIded::ShapeInfo& border) {
        return border->IsSaved() && border->name == selected;
    });
}

void BorderWidget::UnregisterFromDocument()
{
    if (const std::shared_ptr<IWorkspaceController> document = impl->listenedDocument.lock())
        document->UnregisterDrawerEventHandler(this);
    impl->listenedDocument.reset();
}

void BorderWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    UnregisterFromDocument();
    IWorkspaceUser::SetWorkspaceController(controller);
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    // A closed document's statistics handler goes with it.
    DovizIded::IStatisticsEventHandler* statistics =
        document ? document->GetStatisticsEventHandler() : nullptr;
    if (impl->documentStatistics && impl->documentStatistics != statistics)
        UnregisterEventHandler(impl->documentStatistics);
    impl->documentStatistics = statistics;
    if (!document)
        return;
    document->RegisterDrawerEventHandler(this);
    impl->listenedDocument = document;
    if (statistics)
        RegisterEventHandler(statistics);

    LoggedCall("Border panel: taking the document's border", [this] {
        const std::vector<DovizIded::ShapeInfo> borders = DocumentBorders();
        if (borders.empty()) {
            OnResetSelectionClicked();
            return;
        }
        DrawerEventShapeItem event;
        event.shapeInfo = borders.front();
        impl->forcedUpdate = true;
        HandleChangeShapeItemInternal(event);
        impl->forcedUpdate = false;
        SetBorder(borders.front()->ToBorderInfo(), false);
    });
}

void BorderWidget::HandleChangeShapeItemInternal(const DrawerEventShapeItem& event)
{
    const DovizIded::ShapeInfo& shape = event.shapeInfo;
    if (!shape || shape->GetCurrentToolID() != DovizIded::IToolsId::Border ||
        shape->GetShapeType() != DovizIded::ShapeTypeBorder)
        return;
    if (!testAttribute(Qt::WA_WState_Visible) && !impl->forcedUpdate)
        return;
    LoggedCall("Border panel: following the document's border", [&] {
        const DovizIded::BorderInfo& info = shape->ToBorderInfo();
        if (!info.IsSaved()) {
            // The record is hidden already: only the selection follows it. The event may come after the
            // user chose a preset again (an applied border's record is hidden once its rendering ends):
            // a selected preset the document shows stays, and nothing is sent to the document.
            if (!SelectedPresetShown()) {
                ResetSelection(false);
                ShowPage(0);
            }
            return;
        }
        const QModelIndex current = ui->listView->currentIndex();
        if (!current.isValid() || !ui->listView->selectionModel()->hasSelection() ||
            current.data(PresetGalleryModel::PresetIdRole).toString() !=
                QString::fromUtf8(info.name.c_str())) {
            const QModelIndex row = Match(info);
            if (row.isValid())
                ui->listView->setCurrentIndex(row);
            else
                LOG(WARNING) << "The border \"" << info.name << "\" has no row in the gallery";
        }
        RecreateControls();
        SetupControls(info);
    });
}

// The gallery

void BorderWidget::OnListClicked(const QModelIndex& index)
{
    LoggedCall("Border panel: a preset clicked", [&] {
        const IItemInfoProvider::Ptr provider = InfoAt(index);
        if (!provider) {
            LOG(WARNING) << "A preset click without a gallery row";
            return;
        }
        if (!GetWorkspaceController(false)) {
            LOG(WARNING) << "A preset click without a document";
            ShowPage(0);
            return;
        }
        DovizIded::BorderInfo preset = provider->GetInfo();
        // The document's border of this preset: the click takes it away. An applied border leaves only a
        // hidden record, and a click puts the preset in again.
        const std::vector<DovizIded::ShapeInfo> borders = DocumentBorders();
        if (!borders.empty() && borders.front()->IsSaved() && borders.front()->name == preset.name) {
            OnResetSelectionClicked();
            return;
        }
        ReadRememberedPreset(*m_settingsManager, PresetKey(preset.name), preset);
        SetBorder(preset, true);
    });
}

std::string BorderWidget::PresetKey(const std::string& presetId) const
{
    return RudidUtil::Settings::Name(LAST_PRESET_SETTINGS, presetId, GetSettingsName());
}

void BorderWidget::SetBorder(const DovizIded::BorderInfo& info, bool changeFinished)
{
    emit setBorder(info, changeFinished);
    if (!info.IsSaved())
        return;
    const QModelIndex row = Match(info);
    if (!row.isValid()) {
        LOG(WARNING) << "The border \"" << info.name << "\" has no row in the gallery";
        return;
    }
    ItemInfoProvider provider(&info);
    impl->model->setData(row, QVariant::fromValue<IItemInfoProvider::Ptr>(&provider),
                         PresetGalleryModel::InfoProviderRole);
}

QModelIndex BorderWidget::Match(const DovizIded::BorderInfo& info) const
{
    const QModelIndex current = ui->listView->currentIndex();
    const QModelIndex start = current.isValid() ? current : impl->model->index(0, 0);
    const QModelIndexList hits = impl->model->match(start, PresetGalleryModel::PresetIdRole,
                                                    QString::fromUtf8(info.name.c_str()), 1, MATCH_FLAGS);
    return hits.isEmpty() ? QModelIndex() : hits.front();
}

void BorderWidget::OnResetSelectionClicked()
{
    ResetSelection(true);
}

void BorderWidget::ResetSelection(bool removeFromDocument)
{
    if (!ui->listView->selectionModel()->hasSelection())
        return;
    const IItemInfoProvider::Ptr provider = InfoAt(ui->listView->currentIndex());
    ShowPage(0);
    ui->listView->clearSelection();
    emit setWorkspaceFocus(true);
    if (!provider || !removeFromDocument)
        return;
    DovizIded::BorderInfo removed = provider->GetInfo();
    if (removed.IsSaved()) {
        removed.SetSaved(false);
        SetBorder(removed, true);
    }
}

void BorderWidget::OnApply()
{
    SendStatistics(true);
    emit applyBorder();
    // The rendering takes the border out of the document's shapes: a hidden record sent now would race it
    // and, stored before the rendering ends, make a second step of one apply.
    ResetSelection(false);
}

void BorderWidget::OnCancel()
{
    SendStatistics(false);
    OnResetSelectionClicked();
}

// Activation, leaving the tool, statistics

void BorderWidget::OnCurrentToolsChanged(int index)
{
    if (index != GetId())
        return;
    LoggedCall("Border panel: activation", [this] {
        if (impl->activator)
            impl->activator->click();
        GetPaintTool()->ActivateMode(PaintTools::BORDER);
    });
}

void BorderWidget::OnRequestToolChange(RequestResponse& response)
{
    if (!isVisible())
        return;
    ShowPage(0);
    if (DocumentBorders().empty())
        return;
    Util::AlertBox box(Util::AlertBox::Question, tr("Attention"),
                       tr("Would you like to apply the selected border?"), QMessageBox::NoButton,
                       GetMainWindow());
    const auto run =
        StyleAlertBox(box, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::NoButton);
    switch (run()) {
        case QMessageBox::Yes:
            OnApply();
            break;
        case QMessageBox::No:
            OnCancel();
            break;
        default:
            response.accepted = false;
            break;
    }
}

void BorderWidget::SendStatistics(bool applied)
{
    using Statistics = DovizIded::IStatisticsEventHandler;
    LoggedCall("Border panel: usage event", [&] {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
        const std::vector<DovizIded::ShapeInfo> borders = DocumentBorders();
        DovizIded::IStatisticsEventHandler* statistics =
            document ? document->GetStatisticsEventHandler() : nullptr;
        if (borders.empty() || !statistics) {
            LOG(WARNING) << "No border usage to report";
            return;
        }
        DovizIded::ParamListString params;
        params[Statistics::KEY_PRESET_NAME] = borders.front()->name;
        document->GetTrackerEngine().UpdateParameters(params);
        statistics->TrackEventString(
            STATISTICS_EVENT + (applied ? Statistics::SUFFIX_APPLIED : Statistics::SUFFIX_RESETED), params);
    });
}

void BorderWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        UpdateControlsTitle();
    }
}

void BorderWidget::ShowPage(int page)
{
    ui->stackedWidget->setCurrentIndex(page);
}

// The settings page

void BorderWidget::OnSettingsOpened()
{
    LoggedCall("Border panel: opening the settings", [this] {
        if (!GetWorkspaceController(false)) {
            LOG(WARNING) << "The border settings without a document";
            ShowPage(0);
            return;
        }
        std::vector<DovizIded::ShapeInfo> borders = DocumentBorders();
        if (borders.empty()) {
            OnListClicked(ui->listView->currentIndex());
            borders = DocumentBorders();
        }
        if (borders.empty()) {
            LOG(WARNING) << "The border settings without a border";
            ShowPage(0);
            return;
        }
        impl->openedRecord = borders.front().Clone();
        ShowPage(1);
        RecreateControls();
        SetupControls(impl->openedRecord->ToBorderInfo());
    });
}

void BorderWidget::RecreateControls()
{
    if (ui->stackedWidget->currentIndex() != 1)
        return;
    const QModelIndex current = ui->listView->currentIndex();
    const IItemControlsProvider::Ptr provider = ControlsAt(current);
    if (!provider)
        return;
    impl->controls->Build(current.data(PresetGalleryModel::PresetIdRole).toString().toStdString(),
                          provider->GetControls(), [this](bool finished) { OnSetInfo(finished); });
}

void BorderWidget::SetupControls(const DovizIded::BorderInfo& info)
{
    if (!info.IsSaved()) {
        ShowPage(0);
        return;
    }
    GallerySettingsControls& controls = *impl->controls;
    const auto& settings = info.RenderingSettings();
    controls.SetColor(COLOR, settings.Color);
    controls.SetColor(COLOR_OUTLINE, settings.OutlineColor);
    controls.SetValue(SLIDER_RADIUS, settings.Radius);
    controls.SetValue(SLIDER_WIDTH, settings.Width);
    controls.SetValue(SLIDER_WIDTH_EXTRA, settings.WidthExtra);
}

void BorderWidget::UpdateControls(const DovizIded::BorderInfo& info)
{
    RecreateControls();
    SetupControls(info);
}

void BorderWidget::UpdateControlsTitle()
{
    const QModelIndex current = ui->listView->currentIndex();
    if (!current.isValid())
        return;
    if (const IItemControlsProvider::Ptr provider = ControlsAt(current))
        impl->controls->Retitle(provider->GetControls());
}

void BorderWidget::OnSetInfo(bool changeFinished)
{
    LoggedCall("Border panel: a setting changed", [&] {
        if (!impl->openedRecord)
            return;
        DovizIded::ShapeInfo changed = impl->openedRecord.Clone();
        auto& settings = changed->ToBorderInfo().RenderingSettings();
        const GallerySettingsControls& controls = *impl->controls;
        controls.GetColor(COLOR, settings.Color);
        controls.GetColor(COLOR_OUTLINE, settings.OutlineColor);
        controls.GetValue(SLIDER_RADIUS, settings.Radius);
        controls.GetValue(SLIDER_WIDTH, settings.Width);
        controls.GetValue(SLIDER_WIDTH_EXTRA, settings.WidthExtra);
        SetBorder(changed->ToBorderInfo(), changeFinished);
    });
}

void BorderWidget::OnBackClicked()
{
    ShowPage(0);
}

void BorderWidget::OnCancelClicked()
{
    ShowPage(0);
    if (impl->openedRecord)
        SetBorder(impl->openedRecord->ToBorderInfo(), true);
}

void BorderWidget::OnOkClicked()
{
    ShowPage(0);
    LoggedCall("Border panel: remembering the settings", [this] {
        const std::vector<DovizIded::ShapeInfo> borders = DocumentBorders();
        if (borders.empty()) {
            LOG(WARNING) << "No border settings to remember";
            return;
        }
        RememberPreset(*m_settingsManager, PresetKey(borders.front()->name), *borders.front());
    });
}

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
