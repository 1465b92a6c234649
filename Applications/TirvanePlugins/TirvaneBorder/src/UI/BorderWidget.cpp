#include <TirvaneBorder/DrawingTool/DrawingToolBorder.h>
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
#include <TirvaneUtil/UI/Gallery/GalleryPanel.h>
#include <TirvaneUtil/UI/Gallery/RememberedPreset.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Utils/ShapeRun.h>
#include <TirvaneUtil/Utils/ToolChangeAfterWork.h>
#include <TirvaneUtil/Workspace/DocumentBinding.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Document/IDovizIdedTrackerEngine.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Shapes/ShapeType.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QEvent>
#include <QPointer>

#include <glog/logging.h>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

namespace {

const QSize PREVIEW_SIZE(210, 140);
const std::string CONFIG_FILENAME = "Borders-utf8-rudid.json";
const std::string RESOURCE_SUBFOLDER = "TirvaneBorder";
const std::string COLOR = "color";
const std::string COLOR_OUTLINE = "colorOutline";
const std::string SLIDER_RADIUS = "sliderRadius";
const std::string SLIDER_WIDTH = "sliderWidth";
const std::string SLIDER_WIDTH_EXTRA = "sliderWidthExtra";
// The usage event of the tool, followed by the applied or reset suffix.
const std::string STATISTICS_EVENT = "NAME_BORDER";
const char* const PANEL_CONTEXT = "Zelbor::Tirvane::TirvaneBorder::BorderWidget";
constexpr int WHEEL_STEP = 35;

IItemInfoProvider::Ptr InfoAt(const QModelIndex& index)
{
    return GalleryPanel::ProviderAt<IItemInfoProvider>(index, PresetGalleryModel::InfoProviderRole);
}

}  // namespace

struct BorderWidget::Impl : public PreviewProvider
{
    explicit Impl(BorderWidget& panel)
        : activator(new ToolActivator(&panel)), model(new ModelBorder(*this, &panel)), binding(panel, panel)
    {
    }

    QPointer<ToolActivator> activator;
    QPointer<ModelBorder> model;
    // The gallery, its pages and settings controls; made with the form.
    std::unique_ptr<GalleryPanel> gallery;
    // The document the panel listens to.
    DocumentBinding binding;
    // The document's record as the settings page found it when it opened.
    DovizIded::ShapeInfo openedRecord;
    // While set, shape events are followed also while the panel is hidden.
    bool forcedUpdate = false;
    // Where Apply draws the border into the photo.
    DocumentWork work;
    // A tool clicked while the work renders opens once it has ended.
    ToolChangeAfterWork toolChange{work};
};

BorderWidget::BorderWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags),
      ToolWidget(DovizIded::IToolsId::Border, paintTool),
      ui(std::make_unique<Ui_BorderWidget>()),
      impl(std::make_unique<Impl>(*this))
{
    ui->setupUi(this);
    impl->gallery =
        std::make_unique<GalleryPanel>(*this, *ui->listView, *ui->stackedWidget,
                                       *ui->settings.verticalLayoutSettings, PANEL_CONTEXT, WHEEL_STEP);

    // The panel keeps the delegate for as long as the view lives.
    auto* delegate = new BorderDelegate(*ui->listView, this);
    connect(delegate, &BorderDelegate::settingsClicked, this, &BorderWidget::OnSettingsOpened);
    connect(delegate, &BorderDelegate::itemClicked, this, &BorderWidget::OnListClicked);
    connect(delegate, &BorderDelegate::applyClicked, this, &BorderWidget::OnApply);
    connect(delegate, &BorderDelegate::cancelClicked, this, &BorderWidget::OnCancel);
    ui->listView->setItemDelegate(delegate);
    impl->gallery->Show(*impl->model, RESOURCE_SUBFOLDER, CONFIG_FILENAME, PREVIEW_SIZE);

    GetPaintTool()->AddControlToGroup(QPointer<QAbstractButton>(impl->activator.data()), PaintTools::BORDER);

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    ObjectsConnector::registerReceiver(Int::REQUEST_TOOL_CHANGE, this,
                                       "1OnRequestToolChange(RequestResponse&)", false);
    ObjectsConnector::registerReceiver(Int::ACTIVATE_TOOL_WIDGET, this, "1OnCurrentToolsChanged(int)", false);
    ObjectsConnector::registerEmitter(IObjectsConnectorID::SET_BORDER, this,
                                      "2setBorder(const DovizIded::BorderInfo&, bool)", false);
    ObjectsConnector::registerEmitter(Int::SET_WORKSPACE_FOCUS, this, "2setWorkspaceFocus(bool)", false);

    connect(ui->settings.btnBack, &QToolButton::clicked, this, &BorderWidget::OnBackClicked);
    connect(ui->settings.btnCancel, &QToolButton::clicked, this, &BorderWidget::OnCancelClicked);
    connect(ui->settings.btnOk, &QToolButton::clicked, this, &BorderWidget::OnOkClicked);
}

BorderWidget::~BorderWidget()
{
    impl->work.Finish();
    impl->binding.Join(nullptr);
    impl->gallery.reset();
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
    if (!impl->gallery->HasSelection())
        return false;
    const std::string selected = impl->gallery->SelectedPresetId().toStdString();
    const std::vector<DovizIded::ShapeInfo> borders = DocumentBorders();
    return std::any_of(borders.begin(), borders.end(), [&selected](const DovizIded::ShapeInfo& border) {
        return border->IsSaved() && border->name == selected;
    });
}

DocumentWork& BorderWidget::Work() const
{
    return impl->work;
}

void BorderWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // A border still being drawn into the old document ends before it goes.
    impl->work.Finish();
    impl->binding.Leave();
    IWorkspaceUser::SetWorkspaceController(controller);
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    impl->binding.Join(document);
    if (!document)
        return;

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
        if (impl->gallery->SelectedPresetId() != QString::fromUtf8(info.name.c_str())) {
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
        if (impl->work.IsBusy())
            return;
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
    return GalleryPanel::PresetKey(presetId, GetSettingsName());
}

void BorderWidget::SetBorder(const DovizIded::BorderInfo& info, bool changeFinished)
{
    emit setBorder(info, changeFinished);
    if (info.IsSaved() && !impl->gallery->Lend<IItemInfoProvider>(info))
        LOG(WARNING) << "The border \"" << info.name << "\" has no row in the gallery";
}

QModelIndex BorderWidget::Match(const DovizIded::BorderInfo& info) const
{
    return impl->gallery->Match(info.name);
}

void BorderWidget::OnResetSelectionClicked()
{
    ResetSelection(true);
}

void BorderWidget::ResetSelection(bool removeFromDocument)
{
    if (!impl->gallery->HasSelection())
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
    if (impl->work.IsBusy())
        return;
    SendStatistics(true);
    // The border's choice, its changes and the frame drawn into the photo are one change for the user:
    // one undo takes the photo back to before the border was chosen.
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    const std::vector<DovizIded::ShapeInfo> borders = DocumentBorders();
    if (drawer && !borders.empty() && borders.front()->IsSaved()) {
        const int before = drawer->GetCurrentPosition();
        const int start = ShapeRun::StartOf(*drawer, borders.front()->id);
        const SP<DovizIded::IDovizIdedUndoBase> undo = document->GetUndoEngine();
        // The whole photo is drawn on the work's thread; the document's events tell the panel and the
        // drawing tool the result.
        impl->work.Run([drawer, undo, start, before] {
            drawer->ApplyShapeRenderer(DrawingToolBorder::GetRenderer());
            if (undo)
                ShapeRun::FoldWithApply(*drawer, *undo, start, before);
        });
    }
    // The rendering takes the border out of the document's shapes: a hidden record sent now would race it
    // and, stored before the rendering ends, make a second step of one apply.
    ResetSelection(false);
}

void BorderWidget::OnCancel()
{
    if (impl->work.IsBusy())
        return;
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
    // While the border is drawn into the photo the document holds no border to ask about, and the next
    // tool waits for the drawing.
    if (impl->toolChange.Hold(response) || impl->work.IsBusy())
        return;
    ShowPage(0);
    if (DocumentBorders().empty())
        return;
    GalleryPanel::AskBeforeLeaving(
        tr("Attention"), tr("Would you like to apply the selected border?"), response, [this] { OnApply(); },
        [this] { OnCancel(); });
    // Applied: the tool asked for opens once the border is drawn.
    impl->toolChange.Hold(response);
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
    impl->gallery->ShowPage(page);
}

// The settings page

void BorderWidget::OnSettingsOpened()
{
    LoggedCall("Border panel: opening the settings", [this] {
        if (impl->work.IsBusy())
            return;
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
    impl->gallery->RecreateControls<IItemControlsProvider>([this](bool finished) { OnSetInfo(finished); });
}

void BorderWidget::SetupControls(const DovizIded::BorderInfo& info)
{
    if (!info.IsSaved()) {
        ShowPage(0);
        return;
    }
    GallerySettingsControls& controls = impl->gallery->Controls();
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
    impl->gallery->RetitleControls<IItemControlsProvider>();
}

void BorderWidget::OnSetInfo(bool changeFinished)
{
    LoggedCall("Border panel: a setting changed", [&] {
        if (!impl->openedRecord)
            return;
        DovizIded::ShapeInfo changed = impl->openedRecord.Clone();
        auto& settings = changed->ToBorderInfo().RenderingSettings();
        const GallerySettingsControls& controls = impl->gallery->Controls();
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
