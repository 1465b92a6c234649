/*
 * Runs the filters panel: a group button chooses which preset model the tile view shows, and the
 * applier, preview generator and event tracker are handed to that model when its group is chosen.
 * Requests to the presets go through the group model as setData() calls with command roles. The
 * document decides which filter counts as applied: its frame events, a change of document and the
 * end of a render all lead to FollowFrame(), which brings the applier and the tiles into line with
 * the document's settings. The panel listens to one document at a time and must unregister from it
 * before taking another or being destroyed.
 */
#include <TirvaneEffects/UI/EffectsToolsWidget.h>

#include <TirvaneEffects/EffectApplier.h>
#include <TirvaneEffects/EffectEventTracker.h>
#include <TirvaneEffects/EffectsConstants.h>
#include <TirvaneEffects/ModelEffectPreset/ModelEffectPreset.h>
#include <TirvaneEffects/ModelEffectPreset/ModelEffectPresetGroup.h>
#include <TirvaneEffects/PreviewGenerator.h>
#include <TirvaneEffects/UI/EffectsDelegate.h>
#include <TirvaneEffects/UI/Ui_EffectsToolsWidget.h>

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/UI/Gallery/WheelStepFilter.h>
#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Document/IDovizIdedTrackerEngine.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <FormatInfo/Config/PresetConfig.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/AlertBox.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QAbstractSlider>
#include <QEvent>
#include <QScrollBar>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {
namespace {

const std::string CONFIG_FILENAME = "Filters-utf8-rudid.json";
const std::string RESOURCE_SUBFOLDER = "TirvaneEffects";
constexpr int WHEEL_STEP = 35;

// The favourites key: the panel's class name.
std::string FavouritesKey()
{
    // The same key is used to load the favourites in the constructor and to save them in the
    // destructor. className() includes the namespaces, so renaming or moving the class changes the
    // key, and favourites saved under the old one are no longer found.
    return EffectsToolsWidget::staticMetaObject.className();
}

}  // namespace

EffectsToolsWidget::EffectsToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent,
                                       Qt::WindowFlags flags)
    : QWidget(parent, flags),
      ToolWidget(DovizIded::IToolsId::Effects, paintTool),
      m_work(std::make_unique<DocumentWork>()),
      m_ui(std::make_unique<Ui_EffectsToolsWidget>()),
      m_groupModel(std::make_unique<ModelEffectPresetGroup>()),
      m_applier(std::make_unique<EffectApplier>()),
      m_previewGenerator(std::make_unique<PreviewGenerator>()),
      m_tracker(std::make_unique<EffectEventTracker>())
{
    m_ui->setupUi(this);
    // The applier gets a plain pointer to the job runner, which this panel owns, so m_work has to
    // live for as long as the applier uses it.
    m_applier->SetWork(m_work.get());
    // A filter whose render failed leaves no tile applied that the document does not carry.
    connect(m_work.get(), &DocumentWork::jobEnded, this, [this] {
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
        // While further jobs run, the document may still change, so the comparison waits for the
        // end of the last one.
        if (m_work->IsBusy() || !document)
            return;
        const DovizIded::SettingsCore current = document->GetTirvaneDrawer()->GetSettingsCore(-1);
        const DovizIded::EffectsSettingsPackage& package = current.GetEffectsSettings().GetPackage();
        // A package of another kind counts as no filter and is compared as an empty id. If the
        // applier holds "a" and the document carries no filter, the two differ and the tiles are
        // brought back to the document's state. If both say "a", nothing is done.
        const bool filters =
            package.GetName() == DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS;
        if ((filters ? package.GetPresetId() : std::string()) == m_applier->GetId())
            return;
        DrawerEventFrame event;
        event.line = -1;
        event.kind = 0;
        LoggedCall("Following the document's filter after its render",
                   [this, &event] { FollowFrame(event); });
    });
    // Connected before the first group is chosen further down, because that choice is reported
    // through this signal and is what gives the view its first model.
    connect(m_ui->effectGroupsButton, &GroupCombobox::currentIndexChanged, this,
            &EffectsToolsWidget::OnCurrentGroupChange);
    connect(m_ui->randomButton, &QPushButton::clicked, this, &EffectsToolsWidget::OnSelectRandomEffect);

    RudidUtil::Config::PresetConfig(FavouritesKey())
        .Parse(*m_groupModel, RESOURCE_SUBFOLDER, CONFIG_FILENAME, true);
    // The special groups must be in place before SetGroupModel(), which works out the height of
    // the pop-up list from the row count once, when the model is set. Groups added later would not
    // be counted.
    m_groupModel->setData(QModelIndex(), QVariant(), ModelEffectPresetGroup::AddSpecialGroupsRole);
    m_ui->effectGroupsButton->SetGroupModel(m_groupModel.get());

    // Opens with the popular presets. match() compares from the start of the text by default and
    // stops after one hit here. If there is no such group, none is chosen and the view has no
    // model until the user picks one.
    const QModelIndexList start =
        m_groupModel->match(m_groupModel->index(0, 0), ModelEffectPresetGroup::GroupNameRole,
                            QString::fromStdString(SpecialGroups::POPULAR_PRESETS), 1);
    if (!start.isEmpty())
        m_ui->effectGroupsButton->SetCurrentIndex(start.first());

    // A view does not take ownership of its delegate, so the view is also made the delegate's
    // parent and deletes it.
    m_ui->effectsView->setItemDelegate(new EffectsDelegate(*m_ui->effectsView, m_ui->effectsView));
    connect(m_groupModel.get(), &ModelEffectPresetGroup::activateGroup, this,
            &EffectsToolsWidget::OnActivateGroup);
    Util::RemoveMacFocusBorder(m_ui->effectsView);
    // Wheel events over a scroll area arrive at its viewport, so the filter has to be installed
    // there and not on the view itself.
    m_ui->effectsView->viewport()->installEventFilter(
        new WheelStepFilter(m_ui->effectsView->verticalScrollBar(), WHEEL_STEP));

    // SLOT() turns the signature into text that is resolved only at run time. Renaming either slot
    // or changing its parameter type still compiles, but the receiver is no longer found.
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::ACTIVATE_TOOL_WIDGET, this,
                                             SLOT(OnCurrentToolsChanged(int)), false);
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::REQUEST_TOOL_CHANGE, this,
                                             SLOT(OnRequestToolChange(RequestResponse&)), false);
}

// The views are child widgets, which the QWidget base class deletes only after this class's
// members are gone. Without the explicit steps below they would outlive the models they show.
EffectsToolsWidget::~EffectsToolsWidget()
{
    // The favourites first, while every filter still exists; nothing may escape a destructor.
    LoggedCall("Saving the favourite filters",
               [this] { RudidUtil::Config::PresetConfig::SavePresetsInfo(FavouritesKey(), *m_groupModel); });
    // From here on no frame event can reach the panel while its parts are being taken down.
    UnregisterFromDocument();
    // A running render has to end before the applier is destroyed further down.
    m_work->Finish();
    // The view and its tiles point at the preset models, which point at the applier, the generator and
    // the tracker: the view lets go first, then the models, then what they point at.
    m_ui->effectsView->setModel(nullptr);
    m_ui->effectGroupsButton->GetListView()->setModel(nullptr);
    m_groupModel.reset();
    m_applier.reset();
    m_previewGenerator.reset();
    m_tracker.reset();
}

// Works on the document that was registered with, remembered separately, because the current
// controller may already be another one. The pointer is weak: a document that no longer exists
// needs no unregistering and is just forgotten. Calling this twice does no harm, since the pointer
// is empty the second time.
void EffectsToolsWidget::UnregisterFromDocument()
{
    if (const std::shared_ptr<IWorkspaceController> document = m_listenedDocument.lock())
        document->UnregisterDrawerEventHandler(this);
    m_listenedDocument.reset();
}

void EffectsToolsWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // A filter still rendering on the old document ends before it goes.
    m_work->Finish();
    UnregisterFromDocument();
    // The panel and its three helpers must all switch to the same document before its filter is
    // adopted below, as FollowFrame() reads the document and then writes to the applier. Without a
    // new document the helpers still receive the empty controller, and the panel stays
    // unregistered.
    IWorkspaceUser::SetWorkspaceController(controller);
    m_applier->SetWorkspaceController(controller);
    m_previewGenerator->SetWorkspaceController(controller);
    m_tracker->SetWorkspaceController(controller);
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    document->RegisterDrawerEventHandler(this);
    m_listenedDocument = document;
    DrawerEventFrame event;
    event.line = -1;
    event.kind = 0;
    // The new document may already carry a filter, and nothing above has read it, so it is taken
    // over here without waiting for a frame event.
    LoggedCall("Adopting the document's filter", [this, &event] { FollowFrame(event); });
}

// Passes the id and the settings on as one value, and the group model finds the preset.
// FollowFrame() also calls it with an empty id and default settings when the document carries no
// filter.
void EffectsToolsWidget::ActivatePreset(const std::string& id, const DovizIded::EffectsSettings& settings)
{
    m_groupModel->setData(QModelIndex(),
                          QVariant::fromValue(ModelEffectPresetGroup::PresetParam(id, settings)),
                          ModelEffectPresetGroup::ActivatePresetRole);
}

void EffectsToolsWidget::HandleFrameInternal(const DrawerEventFrame& event)
{
    // Before the rows are reported changed, so that the tiles ask for thumbnails of the new picture.
    m_previewGenerator->DocumentChanged();
    LoggedCall("Following the document's frame", [this, &event] { FollowFrame(event); });
}

// Makes the panel match the document. With a filter package whose id is "a", the applier gets "a"
// and the preset is activated with the document's own settings, then the method returns. A filter
// package without an id clears the applier's id and leaves the tiles alone. With another kind of
// package the id stays empty and the preset activation is cleared at the end.
void EffectsToolsWidget::FollowFrame(const DrawerEventFrame& event)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const DovizIded::SettingsCore current = document->GetTirvaneDrawer()->GetSettingsCore(-1);
    const DovizIded::EffectsSettings& effects = current.GetEffectsSettings();
    const DovizIded::EffectsSettingsPackage& package = effects.GetPackage();
    // Cleared first, so that an id from an earlier state cannot survive on the paths that set no
    // new one.
    m_applier->SetId(std::string());
    if (package.GetName() == DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS) {
        m_applier->SetId(package.GetPresetId());
        if (!package.GetPresetId().empty())
            ActivatePreset(package.GetPresetId(), effects);
        return;
    }
    if (!effects.IsReset())
        m_applier->SetResetIndex(static_cast<unsigned>(-1));
    // Only a refresh event puts the presets' values back. The calls made from this class on a
    // change of document or after a render pass kind 0.
    if (event.kind == DovizIded::IDrawerEventHandler::FrameRefresh)
        m_groupModel->setData(QModelIndex(), QVariant(), ModelEffectPresetGroup::ResetPresetValuesRole);
    ActivatePreset(std::string(), DovizIded::EffectsSettings());
}

// Makes the chosen group's presets the content of the tile view. An index that is invalid or has
// no preset model behind it leaves the view as it was.
void EffectsToolsWidget::OnCurrentGroupChange(QModelIndex index)
{
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return;
    auto* model = qobject_cast<QAbstractItemModel*>(
        index.data(ModelEffectPresetGroup::GroupModelRole).value<QObject*>());
    if (!model)
        return;
    m_groupModel->setData(QModelIndex(), index.row(), ModelEffectPresetGroup::CurrentGroupRole);
    // The model gets its helpers before the view gets the model, because the view starts asking
    // for tile data as soon as it is set.
    model->setData(QModelIndex(), QVariant::fromValue(static_cast<QObject*>(m_applier.get())),
                   ModelEffectPreset::ApplierRole);
    model->setData(QModelIndex(), QVariant::fromValue(static_cast<QObject*>(m_previewGenerator.get())),
                   ModelEffectPreset::PreviewGeneratorRole);
    model->setData(QModelIndex(), QVariant::fromValue(m_tracker.get()), ModelEffectPreset::EventTrackerRole);
    // Choosing the shown group again skips setModel(), which would reset the view and its scroll
    // position.
    if (m_ui->effectsView->model() != model)
        m_ui->effectsView->setModel(model);
    // match() needs a valid start index, which an empty model cannot give.
    if (model->rowCount() == 0)
        return;
    // Scrolls to the applied preset if this group has one. With its default flags match() compares
    // as text, so ApplyRole has to return a real bool: true reads as "true", while an int 1 would
    // read as "1" and not be found.
    const QModelIndexList applied = model->match(model->index(0, 0), ModelEffectPreset::ApplyRole, true, 1);
    if (!applied.isEmpty())
        m_ui->effectsView->scrollTo(applied.first(), QAbstractItemView::EnsureVisible);
}

// Goes through the button instead of calling OnCurrentGroupChange() directly. The button reports
// the choice back to that slot and updates its own text and icon on the way.
void EffectsToolsWidget::OnActivateGroup(QModelIndex index)
{
    m_ui->effectGroupsButton->SetCurrentIndex(index);
}

// The message names whichever tool was activated, so ids other than this panel's own are ignored.
void EffectsToolsWidget::OnCurrentToolsChanged(int toolId)
{
    if (toolId != GetId())
        return;
    LoggedCall("Activating the filters tool", [this] { GetPaintTool()->ActivateMode(PaintTools::EMPTY); });
}

// The id of the present filter goes along with the request, and it is empty when none is applied.
// The click is counted only after the model has handled the request.
void EffectsToolsWidget::OnSelectRandomEffect()
{
    LoggedCall("Choosing a random filter", [this] {
        m_groupModel->setData(QModelIndex(), QString::fromStdString(m_applier->GetId()),
                              ModelEffectPresetGroup::RandomPresetRole);
        const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
        document->GetTrackerEngine().TrackEvent(
            DovizIded::IStatisticsEventHandler::RANDOM_SELECTION_CLICK,
            {{DovizIded::IStatisticsEventHandler::KEY_TAB_NAME, "EFFECTS"}});
    });
}

// Asks what to do with an unconfirmed filter before the user leaves. The answer travels back in
// response, so it has to be settled by the time this returns. A hidden panel, or one with no
// filter applied, has nothing to ask and leaves the response untouched.
void EffectsToolsWidget::OnRequestToolChange(RequestResponse& response)
{
    if (!isVisible() || m_applier->GetId().empty())
        return;
    const QString text =
        response.reason == 2
            ? tr("Pasting the image will discard all your changes.<br>Do you want to save changes?")
            : tr("Leaving the tab will discard all your changes.<br>Do you want to save changes?");
    Util::AlertBox box(Util::AlertBox::Question, tr("Attention"), text, QMessageBox::NoButton, this);
    const auto run = StyleAlertBox(box, {QMessageBox::Apply, QMessageBox::Reset, QMessageBox::Cancel},
                                   QMessageBox::NoButton);
    // Apply keeps the filter and Reset withdraws it, and both let the change of tool go ahead.
    // Every other result, such as Cancel, refuses it.
    switch (run()) {
        case QMessageBox::Apply:
            LoggedCall("Confirming the filter", [this] {
                m_groupModel->setData(QModelIndex(), QVariant(), ModelEffectPresetGroup::ConfirmAppliedRole);
            });
            break;
        case QMessageBox::Reset:
            LoggedCall("Withdrawing the filter", [this] {
                m_groupModel->setData(QModelIndex(), QVariant(), ModelEffectPresetGroup::ResetAppliedRole);
            });
            break;
        default:
            response.accepted = false;
            break;
    }
}

// Only the panel's own form is translated again here. The group button and the tiles are widgets
// with their own changeEvent() and look after their texts themselves.
void EffectsToolsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
