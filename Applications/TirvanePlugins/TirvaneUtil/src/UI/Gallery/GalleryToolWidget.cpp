/*
 * Runs a tool panel that links a gallery of presets, its settings page and the records in the open
 * document. A click on a preset sends its record to the document or takes it out again; opening
 * the settings clones the document's record, so that cancelling can send it back. ShowGallery has
 * to run before the methods that use the gallery, since it makes the GalleryPanel they
 * dereference. Rendering goes through m_impl->work, and while that is busy, clicks on presets and
 * settings are ignored.
 */
#include <TirvaneUtil/UI/Gallery/GalleryToolWidget.h>

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/UI/Gallery/GalleryDelegate.h>
#include <TirvaneUtil/UI/Gallery/GalleryPanel.h>
#include <TirvaneUtil/UI/Gallery/GallerySettingsPage.h>
#include <TirvaneUtil/UI/Gallery/RememberedPreset.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Utils/ShapeRun.h>
#include <TirvaneUtil/Utils/ToolChangeAfterWork.h>
#include <TirvaneUtil/Workspace/DocumentBinding.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/History/IDovizIdedUndoBase.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QCoreApplication>
#include <QEvent>
#include <QListView>
#include <QPointer>
#include <QToolButton>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {

namespace {

// The settings page's shared controls as the gallery configurations name them: the two colours, the
// corner rounding and the width.
const std::string FRAME_COLOR = "color", FRAME_SECOND_COLOR = "colorOutline";
// Configurations have to use these exact names, as ShowFrameSettings and ReadFrameSettings find
// the controls through them. A preset may leave some out; the calls for those then change nothing.
const std::string FRAME_RADIUS = "sliderRadius", FRAME_WIDTH = "sliderWidth";

}  // namespace

// work has to be declared before toolChange, which is initialised with it: members are built in
// declaration order and destroyed in reverse.
struct GalleryToolWidget::Impl
{
    Impl(GalleryToolWidget& panel, Side kind) : side(std::move(kind)), binding(panel, panel) {}

    const Side side;
    QPointer<ToolActivator> activator;
    QListView* list = nullptr;
    // The gallery, its pages and settings controls; made with the form.
    std::unique_ptr<GalleryPanel> gallery;
    // The document the panel listens to.
    DocumentBinding binding;
    // The document's record as the settings page found it when it opened.
    DovizIded::ShapeInfo openedRecord;
    // Where an apply renders into the photo.
    DocumentWork work;
    // A tool clicked while the work renders opens once it has ended.
    ToolChangeAfterWork toolChange{work};
};

GalleryToolWidget::GalleryToolWidget(Side side, const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent,
                                     Qt::WindowFlags flags)
    : QWidget(parent, flags), ToolWidget(side.tool, paintTool), m_impl(std::make_unique<Impl>(*this, side))
{
    m_impl->activator = new ToolActivator(this);
}

// Close comes first, so that rendering has ended and the document is left before the gallery goes.
// The gallery is dropped here, while the widget it refers to still exists.
GalleryToolWidget::~GalleryToolWidget()
{
    Close();
    m_impl->gallery.reset();
}

void GalleryToolWidget::Close()
{
    m_impl->work.Finish();
    m_impl->binding.Join(nullptr);
}

// Call it once, after the settings page's Setup: it needs that page's layout and buttons, and a
// second call would connect the buttons twice, running each handler twice per click.
void GalleryToolWidget::ShowGallery(QListView& list, QStackedWidget& pages, GallerySettingsPage& settings,
                                    GalleryDelegate* delegate, PresetGalleryModel& model,
                                    const std::string& resourceFolder, const std::string& fileName,
                                    const QSize& previewSize)
{
    const Side& side = m_impl->side;
    m_impl->list = &list;
    m_impl->gallery = std::make_unique<GalleryPanel>(*this, list, pages, *settings.verticalLayoutSettings,
                                                     side.context, side.wheelStep);
    // The panel keeps the delegate for as long as the view lives.
    delegate->setParent(this);
    connect(delegate, &GalleryDelegate::settingsClicked, this, &GalleryToolWidget::OnSettingsOpened);
    connect(delegate, &GalleryDelegate::itemClicked, this, &GalleryToolWidget::OnListClicked);
    list.setItemDelegate(delegate);
    m_impl->gallery->Show(model, resourceFolder, fileName, previewSize);

    GetPaintTool()->AddControlToGroup(QPointer<QAbstractButton>(m_impl->activator.data()), side.paintMode);

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    // The leading 1 and 2 are the codes that Qt's SLOT and SIGNAL macros put before a signature.
    // The compiler doesn't check these strings, so renaming a slot or the signal means changing
    // them too.
    ObjectsConnector::registerReceiver(Int::REQUEST_TOOL_CHANGE, this,
                                       "1OnRequestToolChange(RequestResponse&)", false);
    ObjectsConnector::registerReceiver(Int::ACTIVATE_TOOL_WIDGET, this, "1OnCurrentToolsChanged(int)", false);
    ObjectsConnector::registerEmitter(Int::SET_WORKSPACE_FOCUS, this, "2setWorkspaceFocus(bool)", false);

    connect(settings.btnBack, &QToolButton::clicked, this, &GalleryToolWidget::OnBackClicked);
    connect(settings.btnCancel, &QToolButton::clicked, this, &GalleryToolWidget::OnCancelClicked);
    connect(settings.btnOk, &QToolButton::clicked, this, &GalleryToolWidget::OnOkClicked);
}

QString GalleryToolWidget::GetAnimationPath() const
{
    return QString();
}

QString GalleryToolWidget::GetDescription() const
{
    return QString();
}

std::string GalleryToolWidget::GetSettingsName() const
{
    return className(this);
}

void GalleryToolWidget::LoadSettings() {}

void GalleryToolWidget::SaveSettings() const {}

GalleryPanel& GalleryToolWidget::Gallery() const
{
    return *m_impl->gallery;
}

const DovizIded::ShapeInfo& GalleryToolWidget::OpenedRecord() const
{
    return m_impl->openedRecord;
}

DocumentWork& GalleryToolWidget::Work() const
{
    return m_impl->work;
}

// The document

std::vector<DovizIded::ShapeInfo> GalleryToolWidget::DocumentRecords() const
{
    // Without a document the list is empty, just as for a document without records. Callers that
    // must tell the two apart check GetWorkspaceController themselves.
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return {};
    return document->GetTirvaneDrawer()->GetShapes(m_impl->side.shapeType);
}

void GalleryToolWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // A record still rendering into the old document ends before it goes.
    m_impl->work.Finish();
    // The binding leaves the old document before the controller is replaced, and joins the new one
    // only afterwards.
    m_impl->binding.Leave();
    IWorkspaceUser::SetWorkspaceController(controller);
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    m_impl->binding.Join(document);
    if (!document)
        return;

    const Side& side = m_impl->side;
    // Brings the gallery in line with the new document. Without records the selection is reset;
    // otherwise the first record is handled like a change reported by the drawer, with
    // m_followHidden raised for that call, and then sent with false, where clicks and cancelling
    // send true.
    LoggedCall((side.panelName + ": taking the document's " + side.recordName).c_str(), [this] {
        const std::vector<DovizIded::ShapeInfo> records = DocumentRecords();
        if (records.empty()) {
            OnResetSelectionClicked();
            return;
        }
        DrawerEventShapeItem event;
        event.shapeInfo = records.front();
        m_followHidden = true;
        HandleChangeShapeItemInternal(event);
        m_followHidden = false;
        SendRecord(records.front(), false);
    });
}

// The gallery

void GalleryToolWidget::OnListClicked(const QModelIndex& index)
{
    const Side& side = m_impl->side;
    LoggedCall((side.panelName + ": a " + side.presetName + " clicked").c_str(), [&] {
        if (m_impl->work.IsBusy())
            return;
        const DovizIded::ShapeInfo preset = PresetAt(index);
        if (!preset) {
            LOG(WARNING) << "A " << side.presetName << " click without a gallery row";
            return;
        }
        PresetClicked();
        if (!GetWorkspaceController(false)) {
            LOG(WARNING) << "A " << side.presetName << " click without a document";
            ShowPage(0);
            return;
        }
        // The document's record of this preset: the click takes it away. An applied record leaves only a
        // hidden record, and a click puts the preset in again.
        const std::vector<DovizIded::ShapeInfo> records = DocumentRecords();
        // With a saved record "gold" in front, a click on "gold" removes it, while a click on
        // "silver" goes on and sends "silver". If "gold" is there but not saved, the click sends
        // it again.
        if (!records.empty() && records.front()->IsSaved() && records.front()->name == preset->name) {
            OnResetSelectionClicked();
            return;
        }
        // Lays the settings that OnOkClicked stored under the same key over the preset; with none
        // stored, it goes out as PresetAt gave it. This has to come before SendRecord, or the
        // document would get the preset without them.
        ReadRememberedPreset(*m_settingsManager, PresetKey(preset->name), *preset);
        SendRecord(preset, true);
        PresetChosen(preset);
    });
}

std::string GalleryToolWidget::PresetKey(const std::string& presetId) const
{
    return GalleryPanel::PresetKey(presetId, GetSettingsName());
}

void GalleryToolWidget::OnResetSelectionClicked()
{
    ResetSelection(true);
}

// Without a selection nothing happens. With removeFromDocument false only the gallery is reset and
// no record is sent.
void GalleryToolWidget::ResetSelection(bool removeFromDocument)
{
    if (!m_impl->gallery->HasSelection())
        return;
    const DovizIded::ShapeInfo removed = PresetAt(m_impl->list->currentIndex());
    ShowPage(0);
    m_impl->list->clearSelection();
    SelectionCleared();
    emit setWorkspaceFocus(true);
    if (!removed || !removeFromDocument || !removed->IsSaved())
        return;
    // A removal is sent as a change: the preset's record goes out with its saved flag off. One
    // whose flag is already off needs no such message, hence the return above.
    removed->SetSaved(false);
    SendRecord(removed, true);
}

// start runs on the calling thread and returns the position handed on to the fold, or a negative
// number to call the rendering off. render runs later as part of the work, so it must not rely on
// anything that lives only as long as the caller.
void GalleryToolWidget::RenderIntoPhoto(const std::function<int(const DovizIded::IDovizIdedDrawer&)>& start,
                                        const std::function<void(DovizIded::IDovizIdedDrawer&)>& render)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer)
        return;
    // Read before start is called, so the fold gets the position as it was when the apply began.
    const int before = drawer->GetCurrentPosition();
    const int first = start(*drawer);
    if (first < 0)
        return;
    const SP<DovizIded::IDovizIdedUndoBase> undo = document->GetUndoEngine();
    // The whole photo is drawn on the work's thread; the document's events tell the panel and the drawing
    // tool the result.
    m_impl->work.Run([drawer, undo, first, before, render] {
        // The lambda holds copies of the pointers, the positions and render, since this method may
        // have returned by now. Without an undo engine the photo is still rendered and only the
        // fold is left out.
        render(*drawer);
        if (undo)
            ShapeRun::FoldWithApply(*drawer, *undo, first, before);
    });
}

// Activation, leaving the tool

void GalleryToolWidget::OnCurrentToolsChanged(int index)
{
    if (index != GetId())
        return;
    LoggedCall((m_impl->side.panelName + ": activation").c_str(), [this] {
        // Activating runs ahead of the button click and the switch of paint mode, so what it
        // prepares is in place for both. The activator is tested because a QPointer turns null
        // once its object is destroyed.
        Activating();
        if (m_impl->activator)
            m_impl->activator->click();
        GetPaintTool()->ActivateMode(m_impl->side.paintMode);
    });
}

void GalleryToolWidget::OnRequestToolChange(RequestResponse& response)
{
    // A hidden panel takes no part in the change and leaves the response untouched.
    if (!isVisible())
        return;
    // While the record renders into the photo the document holds no record to ask about, and the next
    // tool waits for the rendering.
    if (m_impl->toolChange.Hold(response) || m_impl->work.IsBusy())
        return;
    ShowPage(0);
    // With no record there is nothing to apply or cancel, so the question is skipped.
    if (DocumentRecords().empty()) {
        LeftWithoutRecord();
        return;
    }
    const Side& side = m_impl->side;
    // Applying may start a rendering that wasn't running at the first Hold, which is why the
    // response is offered to Hold again after the question.
    GalleryPanel::AskBeforeLeaving(
        QCoreApplication::translate(side.context, "Attention"),
        QCoreApplication::translate(side.context, side.question), response, [this] { OnApply(); },
        [this] { OnCancel(); });
    // Applied: the tool asked for opens once the record is rendered.
    m_impl->toolChange.Hold(response);
}

void GalleryToolWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Qt sends LanguageChange when a translator is installed or removed. Texts set from code
        // don't follow by themselves and have to be set again.
        Retranslate();
        UpdateControlsTitle();
    }
}

void GalleryToolWidget::ShowPage(int page)
{
    m_impl->gallery->ShowPage(page);
}

// The settings page

void GalleryToolWidget::OnSettingsOpened()
{
    const Side& side = m_impl->side;
    LoggedCall((side.panelName + ": opening the settings").c_str(), [&] {
        if (m_impl->work.IsBusy())
            return;
        if (!GetWorkspaceController(false)) {
            LOG(WARNING) << "The " << side.recordName << " settings without a document";
            ShowPage(0);
            return;
        }
        std::vector<DovizIded::ShapeInfo> records = DocumentRecords();
        // Opening the settings without a record counts as a click on the current row, which
        // normally puts one in. The records are read again because that click can also end without
        // a result, for example when no row is current.
        if (records.empty()) {
            OnListClicked(m_impl->list->currentIndex());
            records = DocumentRecords();
        }
        if (records.empty()) {
            LOG(WARNING) << "The " << side.recordName << " settings without a " << side.recordName;
            ShowPage(0);
            return;
        }
        // A clone, so that later changes to the document's record leave the opening state intact
        // for OnCancelClicked.
        m_impl->openedRecord = records.front().Clone();
        ShowPage(1);
        // Controls first, values second: a value set for a control that doesn't exist yet is lost.
        RecreateControls();
        ShowRecord(m_impl->openedRecord);
    });
}

void GalleryToolWidget::ShowFrameSettings(const Proc::Color& color, const Proc::Color& second, double radius,
                                          double width)
{
    GallerySettingsControls& controls = m_impl->gallery->Controls();
    controls.SetColor(FRAME_COLOR, color);
    controls.SetColor(FRAME_SECOND_COLOR, second);
    controls.SetValue(FRAME_RADIUS, radius);
    controls.SetValue(FRAME_WIDTH, width);
}

// Each argument comes in with its current value and changes only if the preset has that control.
// With just "color" and "sliderWidth" built, color and width are read, while second and radius
// keep what the caller passed.
void GalleryToolWidget::ReadFrameSettings(Proc::Color& color, Proc::Color& second, double& radius,
                                          double& width) const
{
    const GallerySettingsControls& controls = m_impl->gallery->Controls();
    controls.GetColor(FRAME_COLOR, color);
    controls.GetColor(FRAME_SECOND_COLOR, second);
    controls.GetValue(FRAME_RADIUS, radius);
    controls.GetValue(FRAME_WIDTH, width);
}

// Going back neither sends the opening record, as cancelling does, nor stores the settings, as
// OnOkClicked does.
void GalleryToolWidget::OnBackClicked()
{
    ShowPage(0);
}

void GalleryToolWidget::OnCancelClicked()
{
    ShowPage(0);
    // Empty until the settings have been opened once; there is then no earlier state to send back.
    if (m_impl->openedRecord)
        SendRecord(m_impl->openedRecord, true);
}

void GalleryToolWidget::OnOkClicked()
{
    ShowPage(0);
    const Side& side = m_impl->side;
    LoggedCall((side.panelName + ": remembering the settings").c_str(), [&] {
        // Stores the record as it now stands in the document, not openedRecord. The key is built
        // from the preset's name, so the next click on that preset finds the settings again.
        const std::vector<DovizIded::ShapeInfo> records = DocumentRecords();
        if (records.empty()) {
            LOG(WARNING) << "No " << side.recordName << " settings to remember";
            return;
        }
        RememberPreset(*m_settingsManager, PresetKey(records.front()->name), *records.front());
    });
}

}  // namespace Tirvane
}  // namespace Zelbor
