#include <TirvaneCollage/DrawingTool/DrawingToolCollage.h>
#include <TirvaneCollage/IObjectsConnectorID.h>
#include <TirvaneCollage/UI/CollageDelegate.h>
#include <TirvaneCollage/UI/CollageToolWidget.h>
#include <TirvaneCollage/UI/IItemControlsProvider.h>
#include <TirvaneCollage/UI/IItemInfoProvider.h>
#include <TirvaneCollage/UI/ModelCollage.h>
#include <TirvaneCollage/UI/PreviewProvider.h>

#include "Ui_CollageToolWidget.h"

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

#include <AppFrame/Settings/ISettingsManager.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Shapes/ShapeType.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QEvent>
#include <QPointer>

#include <glog/logging.h>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

namespace {

const QSize PREVIEW_SIZE(102, 102);
const std::string CONFIG_FILENAME = "Collages-utf8-rudid.json";
const std::string RESOURCE_SUBFOLDER = "TirvaneCollage";
const std::string COLOR = "color";
const std::string COLOR_OUTLINE = "colorOutline";
const std::string SLIDER_RADIUS = "sliderRadius";
const std::string SLIDER_WIDTH = "sliderWidth";
const char* const PANEL_CONTEXT = "Zelbor::Tirvane::TirvaneCollage::CollageToolWidget";
constexpr int WHEEL_STEP = 25;

IItemInfoProvider::Ptr InfoAt(const QModelIndex& index)
{
    return GalleryPanel::ProviderAt<IItemInfoProvider>(index, PresetGalleryModel::InfoProviderRole);
}

}  // namespace

struct CollageToolWidget::Impl
{
    explicit Impl(CollageToolWidget& panel)
        : activator(new ToolActivator(&panel)),
          model(new ModelCollage(previewProvider, &panel)),
          binding(panel, panel)
    {
    }

    PreviewProvider previewProvider;
    QPointer<ToolActivator> activator;
    QPointer<ModelCollage> model;
    // The document's record as the settings page found it when it opened.
    DovizIded::ShapeInfo openedRecord;
    // Whether the controls were filled since the last preset click, and the record they were first
    // filled with.
    bool referenced = false;
    DovizIded::ShapeInfo initialRecord;
    // The record after the last change made through the controls.
    DovizIded::ShapeInfo editedRecord;
    // The gallery, its pages and settings controls; made with the form.
    std::unique_ptr<GalleryPanel> gallery;
    // The document the panel listens to.
    DocumentBinding binding;
    // Where the apply renders the collage into the picture.
    DocumentWork work;
    // A tool clicked while the work renders opens once it has ended.
    ToolChangeAfterWork toolChange{work};
};

CollageToolWidget::CollageToolWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent,
                                     Qt::WindowFlags flags)
    : QWidget(parent, flags),
      ToolWidget(DovizIded::IToolsId::Collage, paintTool),
      ui(std::make_unique<Ui_CollageToolWidget>()),
      impl(std::make_unique<Impl>(*this))
{
    ui->setupUi(this);
    impl->gallery =
        std::make_unique<GalleryPanel>(*this, *ui->listView, *ui->stackedWidget,
                                       *ui->settings.verticalLayoutSettings, PANEL_CONTEXT, WHEEL_STEP);
    ui->btnReset->setEnabled(false);

    auto* delegate = new CollageDelegate(*ui->listView, this);
    connect(delegate, &CollageDelegate::settingsClicked, this, &CollageToolWidget::OnSettingsOpened);
    connect(delegate, &CollageDelegate::itemClicked, this, &CollageToolWidget::OnListClicked);
    ui->listView->setItemDelegate(delegate);
    impl->gallery->Show(*impl->model, RESOURCE_SUBFOLDER, CONFIG_FILENAME, PREVIEW_SIZE);

    GetPaintTool()->AddControlToGroup(QPointer<QAbstractButton>(impl->activator.data()), PaintTools::COLLAGE);

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    ObjectsConnector::registerReceiver(
        IObjectsConnectorID::SEND_STATISTICS_COLLAGE, this,
        "1OnSendStatisticsCollage(const std::string&, const DovizIded::ParamListString&)", false);
    ObjectsConnector::registerReceiver(Int::REQUEST_TOOL_CHANGE, this,
                                       "1OnRequestToolChange(RequestResponse&)", false);
    ObjectsConnector::registerReceiver(Int::ACTIVATE_TOOL_WIDGET, this, "1OnCurrentToolsChanged(int)", false);
    ObjectsConnector::registerEmitter(IObjectsConnectorID::SET_COLLAGE, this,
                                      "2setCollage(const DovizIded::CollageInfo&, bool)", false);
    ObjectsConnector::registerEmitter(Int::SET_WORKSPACE_FOCUS, this, "2setWorkspaceFocus(bool)", false);
    ObjectsConnector::registerEmitter(Int::DEACTIVATE_COMPARE_BUTTONS, this, "2disableCompareButtons(bool)",
                                      false);

    connect(ui->settings.btnBack, &QToolButton::clicked, this, &CollageToolWidget::OnBackClicked);
    connect(ui->settings.btnCancel, &QToolButton::clicked, this, &CollageToolWidget::OnCancelClicked);
    connect(ui->settings.btnOk, &QToolButton::clicked, this, &CollageToolWidget::OnOkClicked);
    connect(ui->btnReset, &QToolButton::clicked, this, &CollageToolWidget::OnResetClicked);
}

CollageToolWidget::~CollageToolWidget()
{
    impl->work.Finish();
    impl->binding.Join(nullptr);
    impl.reset();
}

QString CollageToolWidget::GetAnimationPath() const
{
    return QString();
}

QString CollageToolWidget::GetDescription() const
{
    return QString();
}

std::string CollageToolWidget::GetSettingsName() const
{
    return className(this);
}

void CollageToolWidget::LoadSettings() {}

void CollageToolWidget::SaveSettings() const {}

// The document

std::vector<DovizIded::ShapeInfo> CollageToolWidget::DocumentCollages() const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return {};
    return document->GetTirvaneDrawer()->GetShapes(DovizIded::ShapeTypeCollage);
}

void CollageToolWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // A collage still rendering into the old document ends before it goes.
    impl->work.Finish();
    impl->binding.Leave();
    IWorkspaceUser::SetWorkspaceController(controller);
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    impl->binding.Join(document);
    if (!document)
        return;

    LoggedCall("Collage panel: taking the document's collage", [this] {
        const std::vector<DovizIded::ShapeInfo> collages = DocumentCollages();
        if (collages.empty()) {
            OnResetSelectionClicked();
            return;
        }
        DrawerEventShapeItem event;
        event.shapeInfo = collages.front();
        HandleChangeShapeItemInternal(event);
        SetCollage(collages.front()->ToCollageInfo(), false);
    });
}

void CollageToolWidget::HandleChangeShapeItemInternal(const DrawerEventShapeItem& event)
{
    const DovizIded::ShapeInfo& shape = event.shapeInfo;
    if (!shape || shape->GetCurrentToolID() != DovizIded::IToolsId::Collage ||
        shape->GetShapeType() != DovizIded::ShapeTypeCollage)
        return;
    LoggedCall("Collage panel: following the document's collage", [&] {
        const DovizIded::CollageInfo& info = shape->ToCollageInfo();
        if (!info.IsSaved()) {
            // The record is hidden already: only the selection follows it. The event may come after the
            // user chose a layout again (an applied collage's record is hidden once its rendering ends):
            // a selected layout the document shows stays.
            const QString selected = impl->gallery->SelectedPresetId();
            const std::vector<DovizIded::ShapeInfo> collages = DocumentCollages();
            const bool shown = std::any_of(
                collages.begin(), collages.end(), [&selected](const DovizIded::ShapeInfo& collage) {
                    return collage->IsSaved() && QString::fromUtf8(collage->name.c_str()) == selected;
                });
            if (!shown)
                ResetSelection(false);
            return;
        }
        if (impl->gallery->SelectedPresetId() != QString::fromUtf8(info.name.c_str())) {
            const QModelIndex row = Match(info);
            if (row.isValid()) {
                ui->listView->setCurrentIndex(row);
                ui->btnReset->setEnabled(true);
            } else {
                LOG(WARNING) << "The collage \"" << info.name << "\" has no row in the gallery";
            }
        }
        RecreateControls();
        SetupControls(info);
    });
}

// The gallery

void CollageToolWidget::OnListClicked(const QModelIndex& index)
{
    LoggedCall("Collage panel: a layout clicked", [&] {
        if (impl->work.IsBusy())
            return;
        const IItemInfoProvider::Ptr provider = InfoAt(index);
        if (!provider) {
            LOG(WARNING) << "A layout click without a gallery row";
            return;
        }
        const DovizIded::CollageInfo preset = provider->GetInfo();
        impl->referenced = false;
        if (!GetWorkspaceController(false)) {
            LOG(WARNING) << "A layout click without a document";
            ShowPage(0);
            return;
        }
        // The document's collage of this layout: the click takes it away. A collage that was applied
        // leaves only a hidden record, and a click puts the layout in again.
        const std::vector<DovizIded::ShapeInfo> collages = DocumentCollages();
        if (!collages.empty() && collages.front()->IsSaved() && collages.front()->name == preset.name) {
            OnResetSelectionClicked();
            return;
        }
        DovizIded::CollageInfo chosen = preset;
        ReadRememberedPreset(*m_settingsManager, PresetKey(preset.name), chosen);
        SetCollage(chosen, true);
        // The usage report starts from the layout as chosen, also when the tool is left before the
        // document's event about it arrives.
        if (!impl->referenced) {
            impl->referenced = true;
            impl->initialRecord = DovizIded::ShapeInfo(chosen);
        }
        ui->btnReset->setEnabled(true);
    });
}

std::string CollageToolWidget::PresetKey(const std::string& presetId) const
{
    return GalleryPanel::PresetKey(presetId, GetSettingsName());
}

void CollageToolWidget::SetCollage(const DovizIded::CollageInfo& info, bool changeFinished)
{
    emit setCollage(info, changeFinished);
    if (!info.IsSaved())
        return;
    if (!impl->gallery->Lend<IItemInfoProvider>(info)) {
        LOG(WARNING) << "The collage \"" << info.name << "\" has no row in the gallery";
        return;
    }
    ui->btnReset->setEnabled(true);
}

QModelIndex CollageToolWidget::Match(const DovizIded::CollageInfo& info) const
{
    return impl->gallery->Match(info.name);
}

void CollageToolWidget::OnResetClicked()
{
    OnResetSelectionClicked();
}

void CollageToolWidget::OnResetSelectionClicked()
{
    ResetSelection(true);
}

void CollageToolWidget::ResetSelection(bool removeFromDocument)
{
    if (!impl->gallery->HasSelection())
        return;
    const IItemInfoProvider::Ptr provider = InfoAt(ui->listView->currentIndex());
    ShowPage(0);
    ui->listView->clearSelection();
    ui->btnReset->setEnabled(false);
    emit setWorkspaceFocus(true);
    if (!provider || !removeFromDocument)
        return;
    DovizIded::CollageInfo removed = provider->GetInfo();
    if (removed.IsSaved()) {
        removed.SetSaved(false);
        SetCollage(removed, true);
    }
}

// Activation, leaving the tool, statistics

void CollageToolWidget::OnCurrentToolsChanged(int index)
{
    if (index != GetId())
        return;
    LoggedCall("Collage panel: activation", [this] {
        emit disableCompareButtons(true);
        if (impl->activator)
            impl->activator->click();
        GetPaintTool()->ActivateMode(PaintTools::COLLAGE);
    });
}

void CollageToolWidget::OnRequestToolChange(RequestResponse& response)
{
    if (!isVisible())
        return;
    // While the collage renders into the picture the document holds no collage to ask about, and the next
    // tool waits for the rendering.
    if (impl->toolChange.Hold(response) || impl->work.IsBusy())
        return;
    ShowPage(0);
    if (DocumentCollages().empty()) {
        emit disableCompareButtons(false);
        return;
    }
    GalleryPanel::AskBeforeLeaving(
        tr("Attention"), tr("Would you like to apply the selected collage?"), response, [this] { OnApply(); },
        [this] { OnCancel(); });
    // Applied: the tool asked for opens once the collage is rendered.
    impl->toolChange.Hold(response);
}

void CollageToolWidget::OnApply()
{
    if (impl->work.IsBusy())
        return;
    SendStatistics(true);
    // The layout's canvas with the photo in its first cell, the photos placed, the changes of the layout
    // and the collage drawn into the picture are one change for the user: one undo gives back the picture
    // as it was before the collage, one redo the applied collage.
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (drawer && drawer->GetShapeCount(DovizIded::ShapeTypeCollage) > 0) {
        const int before = drawer->GetCurrentPosition();
        const int start = ShapeRun::StartOfKind(*drawer, DovizIded::ShapeTypeCollage);
        const SP<DovizIded::IDovizIdedUndoBase> undo = document->GetUndoEngine();
        // The whole collage renders on the work's thread; the document's events tell the panel and the
        // drawing tool the result.
        impl->work.Run([drawer, undo, start, before] {
            DrawingToolCollage::RenderInto(*drawer);
            if (undo)
                ShapeRun::FoldWithApply(*drawer, *undo, start, before);
        });
    }
    emit disableCompareButtons(false);
    // The rendering takes the collage out of the document's shapes: a hidden record sent now would race it.
    ResetSelection(false);
}

DocumentWork& CollageToolWidget::Work() const
{
    return impl->work;
}

void CollageToolWidget::OnCancel()
{
    if (impl->work.IsBusy())
        return;
    SendStatistics(false);
    emit disableCompareButtons(false);
    OnResetSelectionClicked();
}

void CollageToolWidget::SendStatistics(bool applied)
{
    using Statistics = DovizIded::IStatisticsEventHandler;
    if (!impl->initialRecord) {
        LOG(WARNING) << "No collage usage to report";
        return;
    }
    const DovizIded::CollageInfo initial = impl->initialRecord->ToCollageInfo();
    const DovizIded::CollageInfo edited = impl->editedRecord ? impl->editedRecord->ToCollageInfo() : initial;
    const auto percent = [](double value) { return std::to_string(static_cast<int>(value * 100)); };
    DovizIded::ParamListString params;
    params[Statistics::KEY_COLLAGE_NAME] = edited.name;
    params[Statistics::KEY_SPACING] = percent(edited.RenderingSettings().Width);
    params[Statistics::KEY_ROUNDING] = percent(edited.RenderingSettings().Radius);
    params[Statistics::KEY_COLOR] = initial.RenderingSettings().Color != edited.RenderingSettings().Color
                                        ? Statistics::VAL_YES
                                        : Statistics::VAL_NO;
    OnSendStatisticsCollage(
        Statistics::NAME_COLLAGE + (applied ? Statistics::SUFFIX_APPLIED : Statistics::SUFFIX_RESETED),
        params);
}

void CollageToolWidget::OnSendStatisticsCollage(const std::string& eventName,
                                                const DovizIded::ParamListString& params)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    DovizIded::IStatisticsEventHandler* statistics =
        document ? document->GetStatisticsEventHandler() : nullptr;
    if (!statistics) {
        LOG(WARNING) << "The usage event " << eventName << " has no document to go to";
        return;
    }
    statistics->TrackEventString(eventName, params);
}

void CollageToolWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        UpdateControlsTitle();
    }
}

void CollageToolWidget::ShowPage(int page)
{
    impl->gallery->ShowPage(page);
}

// The settings page

void CollageToolWidget::OnSettingsOpened()
{
    LoggedCall("Collage panel: opening the settings", [this] {
        if (impl->work.IsBusy())
            return;
        if (!GetWorkspaceController(false)) {
            LOG(WARNING) << "The collage settings without a document";
            ShowPage(0);
            return;
        }
        std::vector<DovizIded::ShapeInfo> collages = DocumentCollages();
        if (collages.empty()) {
            OnListClicked(ui->listView->currentIndex());
            collages = DocumentCollages();
        }
        if (collages.empty()) {
            LOG(WARNING) << "The collage settings without a collage";
            ShowPage(0);
            return;
        }
        impl->openedRecord = collages.front().Clone();
        ShowPage(1);
        RecreateControls();
        SetupControls(impl->openedRecord->ToCollageInfo());
    });
}

void CollageToolWidget::RecreateControls()
{
    impl->gallery->RecreateControls<IItemControlsProvider>([this](bool finished) { OnSetInfo(finished); });
}

void CollageToolWidget::SetupControls(const DovizIded::CollageInfo& info)
{
    if (!info.IsSaved()) {
        ShowPage(0);
        return;
    }
    GallerySettingsControls& controls = impl->gallery->Controls();
    const auto& settings = info.RenderingSettings();
    controls.SetColor(COLOR, settings.Color);
    controls.SetColor(COLOR_OUTLINE, settings.SecondColor);
    controls.SetValue(SLIDER_RADIUS, settings.Radius);
    controls.SetValue(SLIDER_WIDTH, settings.Width);
    if (!impl->referenced) {
        impl->referenced = true;
        impl->initialRecord = DovizIded::ShapeInfo(info);
    }
}

void CollageToolWidget::UpdateControls(const DovizIded::CollageInfo& info)
{
    RecreateControls();
    SetupControls(info);
}

void CollageToolWidget::UpdateControlsTitle()
{
    impl->gallery->RetitleControls<IItemControlsProvider>();
}

void CollageToolWidget::OnSetInfo(bool changeFinished)
{
    LoggedCall("Collage panel: a setting changed", [&] {
        if (!impl->openedRecord)
            return;
        DovizIded::ShapeInfo changed = impl->openedRecord.Clone();
        auto& settings = changed->ToCollageInfo().RenderingSettings();
        const GallerySettingsControls& controls = impl->gallery->Controls();
        controls.GetColor(COLOR, settings.Color);
        controls.GetColor(COLOR_OUTLINE, settings.SecondColor);
        controls.GetValue(SLIDER_RADIUS, settings.Radius);
        controls.GetValue(SLIDER_WIDTH, settings.Width);
        SetCollage(changed->ToCollageInfo(), changeFinished);
        impl->editedRecord = changed.Clone();
    });
}

void CollageToolWidget::OnBackClicked()
{
    ShowPage(0);
}

void CollageToolWidget::OnCancelClicked()
{
    ShowPage(0);
    if (impl->openedRecord)
        SetCollage(impl->openedRecord->ToCollageInfo(), true);
}

void CollageToolWidget::OnOkClicked()
{
    ShowPage(0);
    LoggedCall("Collage panel: remembering the settings", [this] {
        const std::vector<DovizIded::ShapeInfo> collages = DocumentCollages();
        if (collages.empty()) {
            LOG(WARNING) << "No collage settings to remember";
            return;
        }
        RememberPreset(*m_settingsManager, PresetKey(collages.front()->name), *collages.front());
    });
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
