/*
 * Runs the collage panel between the layout gallery, the settings page and the document. A chosen
 * layout or a changed setting leaves as a record through setCollage; the document's shape event
 * then selects the matching row and refills the controls. For the usage report the panel keeps the
 * record as first chosen and the one last edited. Apply and cancel both do nothing while work is
 * running, and otherwise report before they render or reset. Activation turns the compare buttons
 * off, and the exits turn them on again.
 */
#include <TirvaneCollage/DrawingTool/DrawingToolCollage.h>
#include <TirvaneCollage/IObjectsConnectorID.h>
#include <TirvaneCollage/UI/CollageDelegate.h>
#include <TirvaneCollage/UI/CollageToolWidget.h>
#include <TirvaneCollage/UI/IItemControlsProvider.h>
#include <TirvaneCollage/UI/IItemInfoProvider.h>
#include <TirvaneCollage/UI/ModelCollage.h>
#include <TirvaneCollage/UI/PreviewProvider.h>

#include "Ui_CollageToolWidget.h"

#include <TirvaneUtil/UI/Gallery/GalleryPanel.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Utils/ShapeRun.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Shapes/ShapeType.h>

#include <QtBridge/Bus/ObjectsConnector.h>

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

// The values are matched by position, so their order has to follow the fields of Side.
// QT_TRANSLATE_NOOP only marks the question for translation under the given context; the text
// stored here is still the source text.
GalleryToolWidget::Side CollageSide()
{
    return {DovizIded::IToolsId::Collage,
            DovizIded::ShapeTypeCollage,
            PaintTools::COLLAGE,
            "Zelbor::Tirvane::TirvaneCollage::CollageToolWidget",
            25,
            QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneCollage::CollageToolWidget",
                              "Would you like to apply the selected collage?"),
            "Collage panel",
            "collage",
            "layout"};
}

}  // namespace

struct CollageToolWidget::Impl
{
    explicit Impl(CollageToolWidget& panel) : model(new ModelCollage(previewProvider, &panel)) {}

    // Declared before the model because the model's constructor receives it, and members are built
    // in the order of declaration.
    PreviewProvider previewProvider;
    // Does not own the model: the pointer turns null by itself when the model is deleted.
    QPointer<ModelCollage> model;
    // Whether the controls were filled since the last preset click, and the record they were first
    // filled with.
    bool referenced = false;
    // Empty until a layout is chosen or the controls are filled, in which case SendStatistics has
    // nothing to report.
    DovizIded::ShapeInfo initialRecord;
    // The record after the last change made through the controls.
    DovizIded::ShapeInfo editedRecord;
};

CollageToolWidget::CollageToolWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent,
                                     Qt::WindowFlags flags)
    : CollagePanelBase(CollageSide(), paintTool, parent, flags),
      ui(std::make_unique<Ui_CollageToolWidget>()),
      impl(std::make_unique<Impl>(*this))
{
    // Has to come first: the gallery, the button and the connections below use the widgets made
    // here.
    ui->setupUi(this);
    ui->btnReset->setEnabled(false);
    ShowGallery(*ui->listView, *ui->stackedWidget, ui->settings, new CollageDelegate(*ui->listView, this),
                *impl->model, RESOURCE_SUBFOLDER, CONFIG_FILENAME, PREVIEW_SIZE);

    using Util::ObjectsConnector;
    // The leading 1 marks a slot and the 2 in the next calls a signal, as in Qt's textual
    // signatures. The picture editor registers its sendStatistics signal under this same
    // identifier, so its events end in OnSendStatisticsCollage.
    ObjectsConnector::registerReceiver(
        IObjectsConnectorID::SEND_STATISTICS_COLLAGE, this,
        "1OnSendStatisticsCollage(const std::string&, const DovizIded::ParamListString&)", false);
    ObjectsConnector::registerEmitter(IObjectsConnectorID::SET_COLLAGE, this,
                                      "2setCollage(const DovizIded::CollageInfo&, bool)", false);
    ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::DEACTIVATE_COMPARE_BUTTONS, this,
                                      "2disableCompareButtons(bool)", false);
    connect(ui->btnReset, &QToolButton::clicked, this, &CollageToolWidget::OnResetClicked);
}

CollageToolWidget::~CollageToolWidget()
{
    // Closing happens here because the overrides of this class can still be called and impl still
    // exists. By the time the base destructor runs, neither is true.
    Close();
    impl.reset();
}

void CollageToolWidget::Retranslate()
{
    ui->retranslateUi(this);
}

// The document

void CollageToolWidget::HandleChangeShapeItemInternal(const DrawerEventShapeItem& event)
{
    const DovizIded::ShapeInfo& shape = event.shapeInfo;
    // Both the tool and the shape type must match; events about other shapes leave the panel
    // untouched.
    if (!shape || shape->GetCurrentToolID() != DovizIded::IToolsId::Collage ||
        shape->GetShapeType() != DovizIded::ShapeTypeCollage)
        return;
    LoggedCall("Collage panel: following the document's collage", [&] {
        const DovizIded::CollageInfo& info = shape->ToCollageInfo();
        if (!info.IsSaved()) {
            // The record is hidden already: only the selection follows it. The event may come after the
            // user chose a layout again (an applied collage's record is hidden once its rendering ends):
            // a selected layout the document shows stays.
            const QString selected = Gallery().SelectedPresetId();
            const std::vector<DovizIded::ShapeInfo> collages = DocumentRecords();
            // Suppose collage A was applied and the user has since chosen B. The late event about
            // A finds a saved B in the document and keeps B selected. If no saved collage carries
            // the selected name, the selection is cleared.
            const bool shown = std::any_of(
                collages.begin(), collages.end(), [&selected](const DovizIded::ShapeInfo& collage) {
                    return collage->IsSaved() && QString::fromUtf8(collage->name.c_str()) == selected;
                });
            if (!shown)
                ResetSelection(false);
            return;
        }
        // The row is searched only when the name differs, so an event about the layout already
        // selected does not set the current index again. The controls are refilled in either case,
        // even when no row matches.
        if (Gallery().SelectedPresetId() != QString::fromUtf8(info.name.c_str())) {
            const QModelIndex row = Match(info);
            if (row.isValid()) {
                ui->listView->setCurrentIndex(row);
                ui->btnReset->setEnabled(true);
            } else {
                LOG(WARNING) << "The collage \"" << info.name << "\" has no row in the gallery";
            }
        }
        UpdateControls(info);
    });
}

// The gallery

void CollageToolWidget::PresetClicked()
{
    // Lets the next PresetChosen or FillControls, whichever comes first, store a new starting
    // record for the usage report.
    impl->referenced = false;
}

void CollageToolWidget::PresetChosen(const DovizIded::ShapeInfo& record)
{
    // The usage report starts from the layout as chosen, also when the tool is left before the document's
    // event about it arrives.
    if (!impl->referenced) {
        impl->referenced = true;
        // A copy, so the starting point stays apart from the record handed in. Later calls leave
        // it alone until the next preset click.
        impl->initialRecord = record.Clone();
    }
    ui->btnReset->setEnabled(true);
}

void CollageToolWidget::SendRecord(const DovizIded::ShapeInfo& record, bool changeFinished)
{
    SetCollage(record->ToCollageInfo(), changeFinished);
}

void CollageToolWidget::SetCollage(const DovizIded::CollageInfo& info, bool changeFinished)
{
    // The document is told first, whatever the gallery holds. A hidden record ends there; a saved
    // one is also lent to its gallery row, and the reset button is enabled only when that row
    // exists.
    emit setCollage(info, changeFinished);
    if (!info.IsSaved())
        return;
    if (!Gallery().Lend<IItemInfoProvider>(info)) {
        LOG(WARNING) << "The collage \"" << info.name << "\" has no row in the gallery";
        return;
    }
    ui->btnReset->setEnabled(true);
}

void CollageToolWidget::OnResetClicked()
{
    OnResetSelectionClicked();
}

void CollageToolWidget::SelectionCleared()
{
    ui->btnReset->setEnabled(false);
}

// Activation, leaving the tool, statistics

void CollageToolWidget::Activating()
{
    // Each way out has to send the opposite value: LeftWithoutRecord, OnApply and OnCancel do so.
    emit disableCompareButtons(true);
}

void CollageToolWidget::LeftWithoutRecord()
{
    emit disableCompareButtons(false);
}

void CollageToolWidget::OnApply()
{
    if (Work().IsBusy())
        return;
    // Sent before the rendering, which takes the collage out of the document's shapes.
    SendStatistics(true);
    // The layout's canvas with the photo in its first cell, the photos placed, the changes of the layout
    // and the collage drawn into the picture are one change for the user: one undo gives back the picture
    // as it was before the collage, one redo the applied collage.
    RenderIntoPhoto(
        [](const DovizIded::IDovizIdedDrawer& drawer) {
            // Finds where the run of collage shapes starts; -1 stands for a document without a
            // collage.
            return drawer.GetShapeCount(DovizIded::ShapeTypeCollage) > 0
                       ? ShapeRun::StartOfKind(drawer, DovizIded::ShapeTypeCollage)
                       : -1;
        },
        [](DovizIded::IDovizIdedDrawer& drawer) { DrawingToolCollage::RenderInto(drawer); });
    emit disableCompareButtons(false);
    // The rendering takes the collage out of the document's shapes: a hidden record sent now would race it.
    ResetSelection(false);
}

void CollageToolWidget::OnCancel()
{
    if (Work().IsBusy())
        return;
    SendStatistics(false);
    emit disableCompareButtons(false);
    // Nothing was rendered on this path, so it takes the same full reset as the reset button,
    // unlike OnApply, which must not send a hidden record.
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
    // When no setting was ever changed through the controls, the starting record serves as the
    // edited one, and the colour is then reported as unchanged.
    const DovizIded::CollageInfo edited = impl->editedRecord ? impl->editedRecord->ToCollageInfo() : initial;
    // Whole percent, with the fraction cut off and not rounded: 0.256 becomes 25.6 and is sent as
    // "25".
    const auto percent = [](double value) { return std::to_string(static_cast<int>(value * 100)); };
    DovizIded::ParamListString params;
    params[Statistics::KEY_COLLAGE_NAME] = edited.name;
    params[Statistics::KEY_SPACING] = percent(edited.RenderingSettings().Width);
    params[Statistics::KEY_ROUNDING] = percent(edited.RenderingSettings().Radius);
    // Tells whether the colour was changed, not which colour it is.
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
    // The shared pointer is held until the end of the method, which keeps the controller alive
    // while its raw handler pointer is in use. Without a document or a handler the event is logged
    // and dropped.
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    DovizIded::IStatisticsEventHandler* statistics =
        document ? document->GetStatisticsEventHandler() : nullptr;
    if (!statistics) {
        LOG(WARNING) << "The usage event " << eventName << " has no document to go to";
        return;
    }
    statistics->TrackEventString(eventName, params);
}

// The settings page

void CollageToolWidget::FillControls(const DovizIded::CollageInfo& info)
{
    const auto& settings = info.RenderingSettings();
    // The argument order, colour, second colour, radius, width, is the one ReadFrameSettings uses
    // in OnSetInfo; keep the two calls alike.
    ShowFrameSettings(settings.Color, settings.SecondColor, settings.Radius, settings.Width);
    // Controls are refilled after each document event, but only the first fill since a preset
    // click may set the starting record. Otherwise the report would compare the edited collage
    // with itself.
    if (!impl->referenced) {
        impl->referenced = true;
        impl->initialRecord = DovizIded::ShapeInfo(info);
    }
}

void CollageToolWidget::OnSetInfo(bool changeFinished)
{
    LoggedCall("Collage panel: a setting changed", [&] {
        // With no record opened there is nothing to apply the controls to, so the change is
        // ignored.
        if (!OpenedRecord())
            return;
        // The controls are read into a copy, so the opened record is not written here; the change
        // reaches the document through SetCollage.
        DovizIded::ShapeInfo changed = OpenedRecord().Clone();
        auto& settings = changed->ToCollageInfo().RenderingSettings();
        ReadFrameSettings(settings.Color, settings.SecondColor, settings.Radius, settings.Width);
        SetCollage(changed->ToCollageInfo(), changeFinished);
        // Stored for unfinished changes too, each replacing the one before, so the report sees the
        // latest values even if the tool is left in the middle of a change.
        impl->editedRecord = changed.Clone();
    });
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
