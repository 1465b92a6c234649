#include <TirvaneDenoise/UI/DenoiseToolsWidget.h>
#include <TirvaneDenoise/UI/EffectPresetController.h>

#include "Ui_DenoiseToolsWidget.h"

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/Utils/BusyCursor.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePresetsUtil/EffectPresets/EffectPresetModel.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <Neural/DownloadableResourse.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/DeepDenoiserSettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/SettingsCore.h>

#include <PictureParams/SettingsEffectDeepDenoiser.h>

#include <PathHelper/ResourcePaths.h>

#include <FormatInfo/Config/PresetConfig.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDenoise {

namespace {

const char* const PANEL_CONTEXT = "Zelbor::Tirvane::TirvaneDenoise::DenoiseToolsWidget";
const QString MODEL_EXTENSION = QStringLiteral("dat.zip");
const QString MODEL_FOLDER = QStringLiteral("libraries");
const char* const MOVIE_PATH = ":/TirvaneDenoise/Background/download/download.gif";
constexpr int NEURAL_CHANNELS = 3;
constexpr int NEURAL_MAX_SIZE = 3072;

const std::string& DENOISE_PACKAGE()
{
    return DovizIded::IDovizIdedDrawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DENOISE;
}

const std::string& DEEP_DENOISE_PACKAGE()
{
    return DovizIded::IDovizIdedDrawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_DENOISE;
}

}  // namespace

const char* const DenoiseToolsWidget::RESOURCE_FOLDER = "TirvaneDenoise";
const char* const DenoiseToolsWidget::CONFIG_FILE = "Denoise-utf8-rudid.json";
const std::string DenoiseToolsWidget::NO_PRESET;

class DenoiseToolsWidget::Impl
{
public:
    Impl()
        : work(std::make_unique<DocumentWork>()),
          model(std::make_unique<TirvanePresets::EffectPresetModel>(
              std::make_shared<EffectPresetControllerFactory>(work.get()), PANEL_CONTEXT))
    {
    }

    Ui_DenoiseToolsWidget ui;
    // Where the denoises render, off the interface thread; the presets apply through it.
    std::unique_ptr<DocumentWork> work;
    std::unique_ptr<TirvanePresets::EffectPresetModel> model;
    // The neural denoise package while it waits for the frame of the return from a classic denoise.
    std::string pending;
    // The document whose drawer events the panel receives, and the statistics handler taken from it.
};

DenoiseToolsWidget::DenoiseToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent,
                                       Qt::WindowFlags flags)
    : QWidget(parent, flags),
      ToolWidget(DovizIded::IToolsId::Denoise, paintTool),
      m_impl(std::make_unique<Impl>()),
      m_binding(*this, *this)
{
    m_impl->ui.setupUi(this);
    LoadPresets();
    m_impl->ui.presetList->SetModel(m_impl->model.get());

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    ObjectsConnector::registerReceiver(Int::ACTIVATE_TOOL_WIDGET, this, SLOT(OnCurrentToolsChanged(int)));
    ObjectsConnector::registerEmitter(Int::PROGRESS_DESCRIPTION_CHANGED, this,
                                      SIGNAL(setProgressDescription(QString)));
    ObjectsConnector::registerEmitter(Int::SET_PROGRESS_BAR_WIDGET, this,
                                      SIGNAL(setProgressBarType(ProgressBarWidgetType)));

    // A denoise that ends shows what the document ended with: a failed or refused one leaves no preset
    // chosen that the document does not carry, and the values of the step it made stand in the sliders
    // even when a frame of an earlier step came while it ran.
    connect(m_impl->work.get(), &DocumentWork::jobEnded, this, [this] {
        if (!m_impl->work->IsBusy())
            LoggedCall("Denoise panel: the end of a denoise",
                       [this] { ShowDocument(DovizIded::IDrawerEventHandler::FrameNewStep); });
    });
    QTimer::singleShot(0, this, [this] { InitializeDownloadButton(); });
    connect(m_impl->ui.autoDenoise, &QToolButton::clicked, this, &DenoiseToolsWidget::ApplyDeepDenoise);
    UpdateProgressDescription();
}

DenoiseToolsWidget::~DenoiseToolsWidget()
{
    LoggedCall("Denoise panel: saving the user presets", [this] { SavePresets(); });
    m_binding.Leave();
    m_impl->ui.presetList->disconnect();
}

TirvanePresets::EffectPresetModel& DenoiseToolsWidget::GetModel() const
{
    return *m_impl->model;
}

EffectPresetTabWidget* DenoiseToolsWidget::GetPresetList() const
{
    return m_impl->ui.presetList;
}

bool DenoiseToolsWidget::IsNeuralDenoisePending() const
{
    return !m_impl->pending.empty();
}

DocumentWork& DenoiseToolsWidget::GetWork() const
{
    return *m_impl->work;
}

void DenoiseToolsWidget::InitializeDownloadButton()
{
    DownloadableResourceButton::Initializer initializer;
    for (const Proc::DownloadableResourse::Item item :
         {Proc::DownloadableResourse::DeepDenoiser, Proc::DownloadableResourse::DeepDeblurer}) {
        initializer.items.push_back(
            DownloadableItem{QString::fromStdString(Proc::DownloadableResourse::GetResourceName(item)),
                             MODEL_EXTENSION, MODEL_FOLDER});
    }
    initializer.tooltip = QStringLiteral(
        QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneDenoise::DenoiseToolsWidget", "AutoDenoise Tooltip"));
    initializer.moviePath = QString::fromLatin1(MOVIE_PATH);
    initializer.enableOnError = true;
    initializer.textContext = PANEL_CONTEXT;
    initializer.text =
        QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneDenoise::DenoiseToolsWidget", "AutoDenoise");
    m_impl->ui.autoDenoise->Initialize(std::move(initializer));
}

void DenoiseToolsWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // A neural denoise asked for on the old document does not follow to the new one, and a denoise
    // rendering on it ends before it goes: asked to stop, when the window shows another document (the user
    // has let its changes go), rather than waited for to its end.
    m_impl->pending.clear();
    if (controller.lock() != m_binding.Document())
        m_impl->work->Abandon();
    else
        m_impl->work->Finish();
    m_binding.Leave();
    IWorkspaceUser::SetWorkspaceController(controller);
    m_impl->model->SetWorkspaceController(controller);
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    m_binding.Join(document);
    if (!document)
        return;
    ShowDocument(DovizIded::IDrawerEventHandler::FrameNewStep);
}

void DenoiseToolsWidget::ApplyDeepDenoise()
{
    // Refused while a denoise renders, as the presets are.
    if (m_impl->work->IsBusy())
        return;
    const BusyCursor busy;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer)
        return;
    const DovizIded::SettingsCore current = drawer->GetSettingsCore(-1);
    const DovizIded::EffectsSettingsPackage& package = current.GetEffectsSettings().GetPackage();
    if (package.GetName() != DENOISE_PACKAGE()) {
        ApplyNeuralPackage();
        return;
    }
    // A classic denoise step: go back to the step before it; the frame of that return applies the
    // neural denoise once.
    const SP<DovizIded::IDovizIdedUndoBase> undo = document->GetUndoEngine();
    if (!undo)
        return;
    m_impl->pending = DEEP_DENOISE_PACKAGE();
    try {
        undo->ResetEffectsPackage(
            DovizIded::ResetPackageRequest(package.GetIndex(), false, true, DovizIded::ToolsId(-1)));
    } catch (...) {
        m_impl->pending.clear();
        throw;
    }
}

void DenoiseToolsWidget::ApplyNeuralPackage()
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer)
        return;
    Proc::SettingsEffectDeepDenoiser neural(RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries));
    neural.channels = NEURAL_CHANNELS;
    neural.maxWidth = NEURAL_MAX_SIZE;
    neural.maxHeight = NEURAL_MAX_SIZE;
    DovizIded::EffectsSettings settings(
        DovizIded::IEffectSettings::ConstPtr(new DovizIded::DeepDenoiserSettings(neural)));
    settings.GetPackage().SetName(DEEP_DENOISE_PACKAGE());
    settings.SetEnabled(false);
    // The neural denoise belongs to no preset button: its progress shows in the window's progress dialog.
    emit setProgressBarType(ProgressBarWidgetType::Dialog);
    m_impl->work->Run(
        [drawer, settings] { drawer->ApplyEffectsSettings(settings, std::map<std::string, int>()); });
    if (DovizIded::IStatisticsEventHandler* statistics = document->GetStatisticsEventHandler())
        statistics->TrackEventString(DovizIded::IStatisticsEventHandler::NAME_AI_DENOISE_APPLIED,
                                     DovizIded::ParamListString());
}

void DenoiseToolsWidget::HandleFrameInternal(const DrawerEventFrame& event)
{
    // While the panel's own denoise runs, a frame may be one of the step before it (an undo heard late):
    // it would put that step's values back into the sliders just released. The work's end shows the
    // document instead.
    if (m_impl->work->IsBusy())
        return;
    ShowDocument(event.kind);
}

void DenoiseToolsWidget::ShowDocument(std::int32_t frameKind)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer)
        return;
    // The editing core reports no end of its renderings but the frame: a slider popup's rendering ends here.
    m_impl->ui.presetList->FinishRenderings();
    const DovizIded::SettingsCore current = drawer->GetSettingsCore(-1);
    const DovizIded::EffectsSettings& effects = current.GetEffectsSettings();
    const std::string& name = effects.GetPackage().GetName();
    // The waiting neural denoise is taken by this frame, whatever it shows: it runs at most once.
    const bool runNeural = !m_impl->pending.empty() && name != DEEP_DENOISE_PACKAGE();
    m_impl->pending.clear();

    if (name == DENOISE_PACKAGE()) {
        const std::string& presetId = effects.GetPackage().GetPresetId();
        if (!presetId.empty())
            m_impl->model->ActivatePreset(presetId, effects);
    } else {
        if (name != DEEP_DENOISE_PACKAGE() && !effects.IsReset())
            m_impl->model->SetResetIndex(static_cast<unsigned>(-1));
        if (frameKind == DovizIded::IDrawerEventHandler::FrameRefresh)
            m_impl->model->DiscardUserChanges();
        m_impl->model->ActivatePreset(NO_PRESET, DovizIded::EffectsSettings());
    }
    if (runNeural)
        ApplyNeuralPackage();
}

void DenoiseToolsWidget::OnCurrentToolsChanged(int index)
{
    if (index != DovizIded::IToolsId::Denoise) {
        // Leaving the tool drops a neural denoise still waiting for its frame.
        m_impl->pending.clear();
        return;
    }
    LoggedCall("Denoise panel: activation", [this] {
        if (const std::shared_ptr<IPaintTool> tool = GetPaintTool())
            tool->ActivateMode(PaintTools::EMPTY);
    });
}

void DenoiseToolsWidget::LoadPresets()
{
    RudidUtil::Config::PresetConfig(metaObject()->className())
        .Parse(*m_impl->model, RESOURCE_FOLDER, CONFIG_FILE, true);
}

void DenoiseToolsWidget::SavePresets()
{
    RudidUtil::Config::PresetConfig::SavePresetsInfo(metaObject()->className(), *m_impl->model);
}

void DenoiseToolsWidget::UpdateProgressDescription()
{
    emit setProgressDescription(tr("Denoise in progress, please wait\u2026"));
}

void DenoiseToolsWidget::ActivatePreset(std::string id, DovizIded::EffectsSettings effectSettings)
{
    m_impl->model->ActivatePreset(id, effectSettings);
}

void DenoiseToolsWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_impl->ui.retranslateUi(this);
        UpdateProgressDescription();
    }
    QWidget::changeEvent(event);
}

}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor
