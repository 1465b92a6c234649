/*
 * Connects the border gallery and its settings page to the border record of the document. Records
 * given to SendRecord and changed settings go out through SetBorder, which emits setBorder and
 * lends a saved record to the gallery. Changes in the document come back through
 * HandleChangeShapeItemInternal, which moves the selection and refreshes the controls. Apply
 * renders the border into the photo and Cancel resets the selection; both do nothing while work is
 * busy. Both report usage first, because the report takes the preset name from the document's
 * records.
 */
#include <TirvaneBorder/DrawingTool/DrawingToolBorder.h>
#include <TirvaneBorder/IObjectsConnectorID.h>
#include <TirvaneBorder/UI/BorderDelegate.h>
#include <TirvaneBorder/UI/BorderWidget.h>
#include <TirvaneBorder/UI/IItemControlsProvider.h>
#include <TirvaneBorder/UI/IItemInfoProvider.h>
#include <TirvaneBorder/UI/ModelBorder.h>
#include <TirvaneBorder/UI/PreviewProvider.h>

#include "Ui_BorderWidget.h"

#include <TirvaneUtil/UI/Gallery/GalleryPanel.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Utils/ShapeRun.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Document/IDovizIdedTrackerEngine.h>
#include <EditCore/Shapes/ShapeType.h>

#include <QtBridge/Bus/ObjectsConnector.h>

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
const std::string SLIDER_WIDTH_EXTRA = "sliderWidthExtra";
// The usage event of the tool, followed by the applied or reset suffix.
const std::string STATISTICS_EVENT = "NAME_BORDER";

GalleryToolWidget::Side BorderSide()
{
    // The fields are filled by position, so their order must match GalleryToolWidget::Side.
    // QT_TRANSLATE_NOOP only marks the question for extraction and leaves the literal untranslated
    // here.
    return {DovizIded::IToolsId::Border,
            DovizIded::ShapeTypeBorder,
            PaintTools::BORDER,
            "Zelbor::Tirvane::TirvaneBorder::BorderWidget",
            35,
            QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneBorder::BorderWidget",
                              "Would you like to apply the selected border?"),
            "Border panel",
            "border",
            "preset"};
}

}  // namespace

struct BorderWidget::Impl : public PreviewProvider
{
    // The PreviewProvider base is complete before the model receives a reference to it. The model
    // keeps only that reference, so it must not be asked for previews once this object is gone.
    explicit Impl(BorderWidget& panel) : model(new ModelBorder(*this, &panel)) {}

    // The panel owns the model as its QObject parent; this pointer turns null when the model is
    // deleted.
    QPointer<ModelBorder> model;
};

BorderWidget::BorderWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent, Qt::WindowFlags flags)
    : BorderPanelBase(BorderSide(), paintTool, parent, flags),
      ui(std::make_unique<Ui_BorderWidget>()),
      impl(std::make_unique<Impl>(*this))
{
    // The form comes first, because the delegate and the gallery below use the list view that
    // setupUi creates.
    ui->setupUi(this);
    auto* delegate = new BorderDelegate(*ui->listView, this);
    connect(delegate, &BorderDelegate::applyClicked, this, &BorderWidget::OnApply);
    connect(delegate, &BorderDelegate::cancelClicked, this, &BorderWidget::OnCancel);
    ShowGallery(*ui->listView, *ui->stackedWidget, ui->settings, delegate, *impl->model, RESOURCE_SUBFOLDER,
                CONFIG_FILENAME, PREVIEW_SIZE);
    // The leading 2 is what Qt's SIGNAL macro puts before a signature. The text has to follow the
    // declaration of setBorder, since the compiler does not compare them.
    Util::ObjectsConnector::registerEmitter(IObjectsConnectorID::SET_BORDER, this,
                                            "2setBorder(const DovizIded::BorderInfo&, bool)", false);
}

BorderWidget::~BorderWidget()
{
    // Has to run here, while ui and impl still exist: members are destroyed before the base class
    // destructor runs.
    Close();
}

void BorderWidget::Retranslate()
{
    ui->retranslateUi(this);
}

// The document

bool BorderWidget::SelectedPresetShown() const
{
    if (!Gallery().HasSelection())
        return false;
    const std::string selected = Gallery().SelectedPresetId().toStdString();
    const std::vector<DovizIded::ShapeInfo> borders = DocumentRecords();
    // The name serves as the preset id, as in ModelBorder::PresetIdAt. A hidden record with the
    // right name does not count.
    return std::any_of(borders.begin(), borders.end(), [&selected](const DovizIded::ShapeInfo& border) {
        return border->IsSaved() && border->name == selected;
    });
}

void BorderWidget::HandleChangeShapeItemInternal(const DrawerEventShapeItem& event)
{
    const DovizIded::ShapeInfo& shape = event.shapeInfo;
    // Null shapes and shapes of other tools or types stop here, so ToBorderInfo below is called on
    // a border only.
    if (!shape || shape->GetCurrentToolID() != DovizIded::IToolsId::Border ||
        shape->GetShapeType() != DovizIded::ShapeTypeBorder)
        return;
    if (!testAttribute(Qt::WA_WState_Visible) && !FollowsHidden())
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
        // An event for a changed setting carries the name of the selected preset, so the row is
        // left alone and only the controls are refreshed.
        if (Gallery().SelectedPresetId() != QString::fromUtf8(info.name.c_str())) {
            const QModelIndex row = Match(info);
            if (row.isValid())
                ui->listView->setCurrentIndex(row);
            else
                LOG(WARNING) << "The border \"" << info.name << "\" has no row in the gallery";
        }
        // Also runs when the preset is unchanged or has no row, so the controls still take the
        // document's values.
        UpdateControls(info);
    });
}

// The gallery

void BorderWidget::SendRecord(const DovizIded::ShapeInfo& record, bool changeFinished)
{
    SetBorder(record->ToBorderInfo(), changeFinished);
}

void BorderWidget::SetBorder(const DovizIded::BorderInfo& info, bool changeFinished)
{
    emit setBorder(info, changeFinished);
    // A hidden record skips Lend through the short circuit, and so gives no warning either.
    if (info.IsSaved() && !Gallery().Lend<IItemInfoProvider>(info))
        LOG(WARNING) << "The border \"" << info.name << "\" has no row in the gallery";
}

void BorderWidget::OnApply()
{
    if (Work().IsBusy())
        return;
    SendStatistics(true);
    // The border's choice, its changes and the frame drawn into the photo are one change for the user:
    // one undo takes the photo back to before the border was chosen.
    const std::vector<DovizIded::ShapeInfo> borders = DocumentRecords();
    // With no border, or a hidden one in front, nothing is rendered, but the selection is still
    // reset below.
    if (!borders.empty() && borders.front()->IsSaved()) {
        // Only the id goes into the lambda, by value, so the lambda does not depend on the local
        // records.
        const std::int32_t id = borders.front()->id;
        RenderIntoPhoto(
            [id](const DovizIded::IDovizIdedDrawer& drawer) { return ShapeRun::StartOf(drawer, id); },
            [](DovizIded::IDovizIdedDrawer& drawer) {
                drawer.ApplyShapeRenderer(DrawingToolBorder::GetRenderer());
            });
    }
    // The rendering takes the border out of the document's shapes: a hidden record sent now would race it
    // and, stored before the rendering ends, make a second step of one apply.
    ResetSelection(false);
}

void BorderWidget::OnCancel()
{
    if (Work().IsBusy())
        return;
    SendStatistics(false);
    OnResetSelectionClicked();
}

// Statistics

void BorderWidget::SendStatistics(bool applied)
{
    using Statistics = DovizIded::IStatisticsEventHandler;
    LoggedCall("Border panel: usage event", [&] {
        // The shared pointer holds the document for the whole block, as the statistics handler is
        // a raw pointer obtained from it.
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
        const std::vector<DovizIded::ShapeInfo> borders = DocumentRecords();
        DovizIded::IStatisticsEventHandler* statistics =
            document ? document->GetStatisticsEventHandler() : nullptr;
        // A null document also gives null statistics, so this test covers the uses of document
        // below.
        if (borders.empty() || !statistics) {
            LOG(WARNING) << "No border usage to report";
            return;
        }
        DovizIded::ParamListString params;
        params[Statistics::KEY_PRESET_NAME] = borders.front()->name;
        // The tracker engine is given the map before the event is sent, so whatever it changes
        // there is part of the event.
        document->GetTrackerEngine().UpdateParameters(params);
        statistics->TrackEventString(
            STATISTICS_EVENT + (applied ? Statistics::SUFFIX_APPLIED : Statistics::SUFFIX_RESETED), params);
    });
}

// The settings page

void BorderWidget::FillControls(const DovizIded::BorderInfo& info)
{
    // OnSetInfo reads the same five values back. A setting added on one side needs its counterpart
    // on the other, or the control and the record no longer agree.
    const auto& settings = info.RenderingSettings();
    ShowFrameSettings(settings.Color, settings.OutlineColor, settings.Radius, settings.Width);
    Gallery().Controls().SetValue(SLIDER_WIDTH_EXTRA, settings.WidthExtra);
}

void BorderWidget::OnSetInfo(bool changeFinished)
{
    LoggedCall("Border panel: a setting changed", [&] {
        // Without an opened record there is nothing to base the change on, and nothing is sent.
        if (!OpenedRecord())
            return;
        // The change is made on a clone, so the opened record is not edited in place; the new
        // values travel through SetBorder alone.
        DovizIded::ShapeInfo changed = OpenedRecord().Clone();
        auto& settings = changed->ToBorderInfo().RenderingSettings();
        ReadFrameSettings(settings.Color, settings.OutlineColor, settings.Radius, settings.Width);
        Gallery().Controls().GetValue(SLIDER_WIDTH_EXTRA, settings.WidthExtra);
        SetBorder(changed->ToBorderInfo(), changeFinished);
    });
}

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
