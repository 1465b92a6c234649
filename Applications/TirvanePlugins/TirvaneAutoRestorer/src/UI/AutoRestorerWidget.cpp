/*
 * Turns the panel's buttons and boxes into effect packages and hands them to the document's
 * drawer. Restore builds a package around the restorer; a switched box goes through
 * OnEffectStateChanged to Toggle, which finds the restoration's position and puts the optional
 * effects after it or resets to it. In the other direction HandleFrameInternal reads the
 * document's steps and sets the boxes with their signals blocked, so the two directions do not
 * feed each other. The models folder is shared by the downloader, which learns it, and the effect
 * builder, which writes it into the neural settings.
 */
#include <TirvaneAutoRestorer/UI/AutoRestorerWidget.h>

#include "Ui_AutoRestorerWidget.h"

#include <TirvaneUtil/DownloadingUtil/DownloadInfo.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableItem.h>
#include <TirvaneUtil/DownloadingUtil/IDownloadStatusHandler.h>
#include <TirvaneUtil/DownloadingUtil/IndexedDownloadableResourceList.h>
#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>
#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IRestorable.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <Neural/DownloadableResourse.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/AutoEnhanceSettings.h>
#include <EditCore/Effects/DeepColorizerSettings.h>
#include <EditCore/Effects/DeepRestorerSettings.h>
#include <EditCore/Effects/ResizeSettings.h>
#include <EditCore/Helpers/HelperSettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/SettingsCore.h>

#include <PictureParams/SettingsEffectAutoEnhance.h>
#include <PictureParams/SettingsEffectDeepColorizer.h>
#include <PictureParams/SettingsEffectDeepRestorer.h>

#include <MediaCore/Settings/SettingsResizer.h>

#include <AppFrame/Settings/ISettingsManager.h>

#include <PathHelper/ResourcePaths.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/AlertBox.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAutoRestorer {

namespace {

// The translation context for the texts this file translates itself. It is part of the lookup, so
// it has to stay equal to the context used in the translation files, or the texts come out
// untranslated.
const char* const PANEL_CONTEXT = "Zelbor::Tirvane::TirvaneAutoRestorer::AutoRestorerWidget";
const QString MODEL_EXTENSION = QStringLiteral("dat.zip");
const QString MODEL_FOLDER = QStringLiteral("libraries");
constexpr double ENHANCE_AMOUNT = 30.0;

// Reads the name on use instead of copying it into a constant here, so nothing depends on the
// order in which the statics of different files are initialised. The name marks the packages of
// Restore and of Toggle alike; it does not tell whether a package holds the restorer.
const std::string& RESTORER_PACKAGE()
{
    return DovizIded::IDovizIdedDrawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_AUTO_RESTORER;
}

}  // namespace

// The package's builder and the models' download handler, private to this file (a named namespace, as
// the panel's private state holds them).
namespace RestorerParts {

// Builds the settings of the package's effects, with the folder of the downloaded models.
class EffectImpl : public virtual IWorkspaceUser
{
public:
    using EffectType = AutoRestorerWidget::EffectType;

    // Makes new settings on each call, so a caller may change the result, as MakeRestorePackage
    // does with the target size, without touching another package. The models folder goes in at
    // creation: settings made while it is still empty carry the empty string. A value outside the
    // enumeration gives null, which AddEffect leaves out.
    DovizIded::IEffectSettings::Ptr CreateEffectSettings(EffectType type) const
    {
        switch (type) {
            case AutoRestorerWidget::Resizer: {
                Proc::SettingsResizer resizer;
                resizer.Mode = Proc::SettingsResizer::MODE_SIZE;
                resizer.Fit = Proc::SettingsResizer::FIT_INSIDE_SHRINK;
                // Both sides get the same limit, so one set of settings serves wide and upright
                // images.
                resizer.Width = AutoRestorerWidget::LARGEST_SIDE;
                resizer.Height = AutoRestorerWidget::LARGEST_SIDE;
                resizer.AspectNum = 1;
                resizer.AspectDen = 1;
                resizer.ExactWidth = true;
                resizer.ExactHeight = true;
                resizer.Method = Proc::SettingsResizer::METHOD_BICUBIC;
                auto* settings = new DovizIded::ResizeSettings(resizer);
                settings->SetResolution(DovizIded::ResizeSettings::NO_RESOLUTION);
                settings->SetUOM(DovizIded::ResizeSettings::Pixels);
                return DovizIded::IEffectSettings::Ptr(settings);
            }
            case AutoRestorerWidget::Restorer:
                return DovizIded::IEffectSettings::Ptr(
                    new DovizIded::DeepRestorerSettings(Proc::SettingsEffectDeepRestorer(modelsFolder)));
            case AutoRestorerWidget::Colorizer:
                return DovizIded::IEffectSettings::Ptr(
                    new DovizIded::DeepColorizerSettings(Proc::SettingsEffectDeepColorizer(modelsFolder)));
            case AutoRestorerWidget::AutoEnhance: {
                Proc::SettingsEffectAutoEnhance enhance;
                enhance.Strength = ENHANCE_AMOUNT;
                return DovizIded::IEffectSettings::Ptr(new DovizIded::AutoEnhanceSettings(enhance));
            }
        }
        return nullptr;
    }

    // Chains the package's last entry to the one appended now.
    void AddEffect(DovizIded::EffectsSettings& package, EffectType type) const
    {
        DovizIded::IEffectSettings::List& effects = package.GetEffects();
        // The flag goes on the entry before the new one, so the last entry stays unmarked. After
        // the restorer, adding Colorizer marks the restorer, and adding AutoEnhance then marks the
        // colouriser. In an empty package, as Toggle starts with, the first effect finds nothing
        // to mark.
        if (!effects.empty() && effects.back())
            effects.back()->HelperSetting().SetChained(true);
        if (DovizIded::IEffectSettings::Ptr settings = CreateEffectSettings(type))
            effects.push_back(settings);
    }

    // Empty until the downloader hears Done or OnRestore fills it in; the restorer and the
    // colouriser are both built with it.
    std::string modelsFolder;
};

// Learns the models folder once the resource list reports every model present, and tells when a model
// has to be fetched after all (missing, or found damaged by the check).
class ModelsDownloader : public IDownloadStatusHandler
{
public:
    explicit ModelsDownloader(EffectImpl& effects) : m_effects(effects) {}

    void HandleStatus(const DownloadInfo& info) override
    {
        // Done is the one status that sets the folder; every other status counts as fetching. The
        // constructor sets the callback only after the list is made and filled, and calling an
        // empty std::function throws, so the test covers a status that arrives earlier.
        if (info.status == DownloadInfo::Done)
            m_effects.modelsFolder = RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries);
        else if (fetching)
            fetching();
    }

    std::unique_ptr<IndexedDownloadableResourceList> list;
    std::function<void()> fetching;

private:
    EffectImpl& m_effects;
};

}  // namespace RestorerParts

namespace {

using RestorerParts::EffectImpl;
using RestorerParts::ModelsDownloader;

// Both models are required together: Restore asks the list whether its resources exist, so a
// missing colouriser model sends the user to the download page even when the colouriser box is
// off.
std::vector<DownloadableItem> Models()
{
    std::vector<DownloadableItem> items;
    for (const Proc::DownloadableResourse::Item item :
         {Proc::DownloadableResourse::DeepRestorerEntire, Proc::DownloadableResourse::DeepChromatron}) {
        items.push_back(
            DownloadableItem{QString::fromStdString(Proc::DownloadableResourse::GetResourceName(item)),
                             MODEL_EXTENSION, MODEL_FOLDER});
    }
    return items;
}

bool Holds(const DovizIded::EffectsSettings& package, const std::string& classId)
{
    return static_cast<bool>(DovizIded::IEffectSettings::Find(package.GetEffects(), classId));
}

}  // namespace

class AutoRestorerWidget::Impl
{
public:
    // The downloader keeps a reference to the effect builder. As effects is declared before
    // downloader, it is built earlier and destroyed later, so the reference holds for the
    // downloader's whole life; keep that order of the members.
    Impl() : downloader(effects) {}

    Ui_AutoRestorerWidget ui;
    QPointer<ToolActivator> activator;
    EffectImpl effects;
    ModelsDownloader downloader;
    QPointer<InfoTipWidget> tip;
    // Where the restorations and the switches of their optional steps render, off the interface thread.
    DocumentWork work;
};

AutoRestorerWidget::AutoRestorerWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent,
                                       Qt::WindowFlags flags)
    : QWidget(parent, flags),
      ToolWidget(DovizIded::IToolsId::AutoRestorer, paintTool),
      m_impl(std::make_unique<Impl>()),
      m_binding(*this, *this)
{
    Impl& impl = *m_impl;
    impl.activator = new ToolActivator(this);
    impl.ui.setupUi(this);
    // QT_TRANSLATE_NOOP only marks the texts for the translation tools and passes them on
    // unchanged. They are registered under the context of InfoWidget, not under the panel's own.
    impl.ui.infoWidget->SetData(
        {QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAutoRestorer::InfoWidget", "Text of the first advice"),
         QT_TRANSLATE_NOOP("Zelbor::Tirvane::TirvaneAutoRestorer::InfoWidget", "Text of the second advice")});
    // The list reports to two handlers: the page, which shows the progress, and the downloader,
    // which keeps the folder and brings the page forward.
    impl.downloader.list = std::make_unique<IndexedDownloadableResourceList>(
        std::vector<IDownloadStatusHandler*>{impl.ui.downloadPage, &impl.downloader});
    impl.downloader.list->SetResources(Models());
    // The page's function holds a plain pointer to the list, so the list must not be replaced by
    // another while the page may still ask for names.
    impl.ui.downloadPage->SetMissingNames(
        [list = impl.downloader.list.get()] { return list->MissingNames(); });
    // The download page comes forward only while a model is really being fetched or has failed to be:
    // the check of installed models, started again each time any download is retried, leaves Restore
    // where it is.
    impl.downloader.fetching = [this] {
        m_impl->ui.stackedWidget->setCurrentWidget(m_impl->ui.downloadPage);
    };

    if (const std::shared_ptr<IPaintTool> tool = GetPaintTool())
        tool->AddControlToGroup(QPointer<QAbstractButton>(impl.activator.data()), PaintTools::AUTO_RESTORER);

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    // SLOT and SIGNAL turn the signatures into strings that are matched at run time. Renaming one
    // of these methods or changing its parameters still compiles here, but breaks the connection.
    ObjectsConnector::registerReceiver(Int::REQUEST_TOOL_CHANGE, this, SLOT(OnRequestToolChange()));
    ObjectsConnector::registerReceiver(Int::ACTIVATE_TOOL_WIDGET, this, SLOT(OnCurrentToolsChanged(int)));
    ObjectsConnector::registerEmitter(Int::SET_WORKSPACE_FOCUS, this, SIGNAL(setWorkspaceFocus(bool)));

    impl.tip = new InfoTipWidget(this, impl.ui.baseHintInvisibleButton, impl.ui.infoButton, true, false);
    impl.tip->offset = QPoint(12, -12);
    impl.ui.infoButton->Setup(impl.tip, true,
                              DovizIded::IStatisticsEventHandler::VAL_HINT_NAME_AUTO_RESTORER);

    connect(impl.ui.downloadPage, &DownloadableStackedWidget::startDownload, this,
            &AutoRestorerWidget::OnStartDownload);
    connect(impl.ui.downloadPage, &DownloadableStackedWidget::downloadFinish, this,
            &AutoRestorerWidget::OnDownloadFinish);
    connect(impl.ui.restoreButton, &QToolButton::clicked, this, &AutoRestorerWidget::OnRestore);
    connect(impl.ui.improveCheckBox, &QCheckBox::toggled, this, &AutoRestorerWidget::OnEffectStateChanged);
    connect(impl.ui.colorizeCheckBox, &QCheckBox::toggled, this, &AutoRestorerWidget::OnEffectStateChanged);
    // While a restoration renders, Restore and the boxes wait for its end: the boxes show the document's
    // package again with the frame of its step.
    connect(&impl.work, &DocumentWork::busyChanged, this, [this](bool busy) {
        Ui_AutoRestorerWidget& ui = m_impl->ui;
        for (QWidget* control :
             std::initializer_list<QWidget*>{ui.restoreButton, ui.improveCheckBox, ui.colorizeCheckBox})
            control->setEnabled(!busy);
    });
    // Runs after the boxes are connected, so the stored states would set off OnEffectStateChanged
    // if LoadSettings did not block the signals.
    LoadSettings();
}

// The boxes are saved first, while the panel's private state is complete. Then the work is brought
// to its end and the document binding is left, both before the members they use are destroyed
// after this body.
AutoRestorerWidget::~AutoRestorerWidget()
{
    LoggedCall("Restoration panel: saving the boxes", [this] { SaveSettings(); });
    m_impl->work.Finish();
    m_binding.Leave();
}

// Loading and saving both build their keys here, so they agree. The box names are passed as
// literals: changing one, or the class name, makes a new key, and the state stored under the old
// one is no longer found.
std::string AutoRestorerWidget::CheckBoxKey(const char* objectName) const
{
    return RudidUtil::Settings::Name(objectName, IRestorable::VALUE, className(this));
}

// Without a settings manager the boxes keep the state they have. With one, a key not stored yet
// gives improvement on and colouriser off. The signals are blocked because setChecked would
// otherwise emit toggled and could rebuild the optional steps of an open document.
void AutoRestorerWidget::LoadSettings()
{
    if (!m_settingsManager)
        return;
    const QSignalBlocker improve(m_impl->ui.improveCheckBox);
    const QSignalBlocker colorize(m_impl->ui.colorizeCheckBox);
    m_impl->ui.improveCheckBox->setChecked(m_settingsManager->GetBool(CheckBoxKey("improveCheckBox"), true));
    m_impl->ui.colorizeCheckBox->setChecked(
        m_settingsManager->GetBool(CheckBoxKey("colorizeCheckBox"), false));
}

void AutoRestorerWidget::SaveSettings() const
{
    if (!m_settingsManager)
        return;
    m_settingsManager->SetBool(CheckBoxKey("improveCheckBox"), m_impl->ui.improveCheckBox->isChecked());
    m_settingsManager->SetBool(CheckBoxKey("colorizeCheckBox"), m_impl->ui.colorizeCheckBox->isChecked());
}

// The whole markup, tabs included, is the key of the translation, so even a change in the white
// space loses the translated text. The picture is put in for %1 after the translation, which lets
// each language place it freely and keeps its path out of the key.
QString AutoRestorerWidget::GetDescription() const
{
    const QString tabs11(11, QLatin1Char('\t'));
    const QString tabs10(10, QLatin1Char('\t'));
    const QString source = QStringLiteral("<html><head/><body>") + tabs11 +
                           QStringLiteral("<style> P { font: 12px; } </style>") + tabs11 +
                           QStringLiteral("<P>How to restore photo:</P>") + tabs11 +
                           QStringLiteral("<P>%1 Image will become grayscale.</P>") + tabs10 +
                           QStringLiteral("</body></html>");
    const QString pin = QStringLiteral("<img src=\"%1\"/>")
                            .arg(QStringLiteral(":/TirvaneAutoRestorer/ToolTip/Pin/tooltipPin.png"));
    return QCoreApplication::translate(PANEL_CONTEXT, source.toUtf8().constData()).arg(pin);
}

QString AutoRestorerWidget::GetAnimationPath() const
{
    return QStringLiteral(":/TirvaneAutoRestorer/RestorerToolTip.gif");
}

std::string AutoRestorerWidget::GetSettingsName() const
{
    return metaObject()->className();
}

// The set sorts by the enumeration's values, so Colorizer (2) comes before AutoEnhance (3)
// whatever the order of insertion, and the improvement works on the coloured image. Resizer and
// Restorer are never in the result: MakeRestorePackage adds them itself.
AutoRestorerWidget::EffectSet AutoRestorerWidget::GetEffectSet() const
{
    EffectSet effects;
    if (m_impl->ui.colorizeCheckBox->isChecked())
        effects.insert(Colorizer);
    if (m_impl->ui.improveCheckBox->isChecked())
        effects.insert(AutoEnhance);
    return effects;
}

const std::string& AutoRestorerWidget::GetModelsFolder() const
{
    return m_impl->effects.modelsFolder;
}

// The binding leaves while the old controller is still set and joins once the new one is in place,
// so it is never joined to both. The effect builder is a workspace user of its own and has to be
// given the same controller.
void AutoRestorerWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // A restoration rendering on the old document ends before it goes.
    m_impl->work.Finish();
    m_binding.Leave();
    IWorkspaceUser::SetWorkspaceController(controller);
    m_impl->effects.SetWorkspaceController(controller);
    m_binding.Join(GetWorkspaceController(false));
}

void AutoRestorerWidget::OnRequestToolChange()
{
    if (isVisible())
        m_impl->ui.infoWidget->hide();
}

// Ignores the other tools' indices. For its own it clicks the activator, if that still exists, and
// shows the download page when models are missing; the download itself is not started here.
void AutoRestorerWidget::OnCurrentToolsChanged(int index)
{
    if (index != DovizIded::IToolsId::AutoRestorer)
        return;
    if (m_impl->activator)
        m_impl->activator->click();
    if (!m_impl->downloader.list->IsResourcesExists())
        m_impl->ui.stackedWidget->setCurrentWidget(m_impl->ui.downloadPage);
}

void AutoRestorerWidget::OnStartDownload()
{
    // With the models installed the start only checks them: the panel keeps its Restore button, and
    // moves to the download page when the check finds one to fetch.
    if (!m_impl->downloader.list->IsResourcesExists())
        m_impl->ui.stackedWidget->setCurrentWidget(m_impl->ui.downloadPage);
    m_impl->downloader.list->StartDownload();
}

void AutoRestorerWidget::OnDownloadFinish()
{
    m_impl->ui.stackedWidget->setCurrentWidget(m_impl->ui.pluginPage);
}

DocumentWork& AutoRestorerWidget::GetWork() const
{
    return m_impl->work;
}

// With models missing, the click starts their download and ends there. The restoration is not
// remembered: when the download finishes, OnDownloadFinish only brings the Restore page back, and
// the user has to press Restore again.
void AutoRestorerWidget::OnRestore()
{
    if (m_impl->work.IsBusy())
        return;
    if (!m_impl->downloader.list->IsResourcesExists()) {
        m_impl->ui.stackedWidget->setCurrentWidget(m_impl->ui.downloadPage);
        m_impl->downloader.list->StartDownload();
        return;
    }
    // The models are there: the folder they lie in, also before the list has reported them.
    if (m_impl->effects.modelsFolder.empty())
        m_impl->effects.modelsFolder = RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries);
    LoggedCall("Restoration panel: restoring", [this] { Restore(GetEffectSet()); });
}

void AutoRestorerWidget::Restore(const EffectSet& effects)
{
    DovizIded::EffectsSettings package;
    if (!MakeRestorePackage(effects, package))
        return;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    // The drawer and the package are captured by value, because Run returns while the rendering
    // goes on and the local variables are gone by then.
    if (const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr)
        m_impl->work.Run([drawer, package] { drawer->ApplyEffectsSettings(package, {}); });
}

// Builds in a local package and copies it to the result at the very end, so each early return
// leaves the caller's package as it was. The effects go in as the resizer, if accepted, then the
// restorer, then the optional ones in the set's order.
bool AutoRestorerWidget::MakeRestorePackage(const EffectSet& effects, DovizIded::EffectsSettings& result)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer)
        return false;
    DovizIded::EffectsSettings package;
    package.GetPackage().SetName(RESTORER_PACKAGE());
    package.SetEnabled(false);

    const DovizIded::DocumentFrameInfo frame = drawer->GetFrameInfo(-1);
    const auto width = static_cast<double>(frame.width);
    const auto height = static_cast<double>(frame.height);
    const double resolution = drawer->GetSettingsCore(-1).GetPassThroughSettings().GetResolution();
    // A scan counts as high resolution only when its shorter side is above 2048 as well. At 600
    // dots per inch, 6000 × 4000 passes and gets no question, while 3000 × 2000 fails on its
    // shorter side and, with 3000 above 2048, comes to the question below.
    const bool byResolution = resolution > HIGH_RESOLUTION &&
                              std::min(frame.width, frame.height) > static_cast<std::uint32_t>(LARGEST_SIDE);
    if (!byResolution && std::max(frame.width, frame.height) > static_cast<std::uint32_t>(LARGEST_SIDE)) {
        const DovizIded::IEffectSettings::Ptr resizer = m_impl->effects.CreateEffectSettings(Resizer);
        const auto& resize = dynamic_cast<const Proc::SettingsResizer&>(resizer->GetEffectSettingsRef());
        // The size in the question is computed by the same settings that go into the package on
        // Yes, so the user is shown what the resizer will be asked for.
        const Conf::FrameInfo size = resize.GetOutputFrameSize(frame);
        Util::AlertBox box(
            Util::AlertBox::Question, QCoreApplication::translate(PANEL_CONTEXT, "Attention"),
            QCoreApplication::translate(PANEL_CONTEXT, "Your image is too large. Resize it to %1 × %2?")
                .arg(size.width)
                .arg(size.height),
            QMessageBox::NoButton, GetMainWindow());
        const auto run = StyleAlertBox(box, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
                                       QMessageBox::NoButton);
        const QMessageBox::StandardButton answer = run();
        // Cancel drops the restoration. No falls through with neither a resizer nor a target size,
        // so the image is restored at its full size.
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Yes)
            package.GetEffects().push_back(resizer);
    }

    const DovizIded::IEffectSettings::Ptr restorer = m_impl->effects.CreateEffectSettings(Restorer);
    if (byResolution) {
        // Scales both sides to 300 dots per inch and rounds to the nearest pixel by adding a half
        // before cutting off. For 5001 × 4000 at 600 the scale is 0.5: 2500.5 becomes 2501, and
        // 4000 becomes 2000.
        const double scale = HIGH_RESOLUTION / resolution;
        restorer->HelperSetting().GetBlenderInitializer().SetTargetSize(
            static_cast<std::int32_t>(std::trunc(width * scale + 0.5)),
            static_cast<std::int32_t>(std::trunc(height * scale + 0.5)));
    }
    package.GetEffects().push_back(restorer);
    for (const EffectType type : effects)
        m_impl->effects.AddEffect(package, type);

    using Statistics = DovizIded::IStatisticsEventHandler;
    DovizIded::StatisticSettings& record = package.GetStatisticSettings();
    record.SetName(Statistics::NAME_RESTORE);
    record.SetEnabled(true);
    // The three names are listed whichever effects were chosen; the two settings after them record
    // what was asked for.
    record.SetEffectNames({Proc::SettingsEffectDeepRestorer::CLASS_ID,
                           Proc::SettingsEffectAutoEnhance::CLASS_ID,
                           Proc::SettingsEffectDeepColorizer::CLASS_ID});
    record.AddSetting(Statistics::KEY_ADJUST_APPLIED,
                      effects.count(AutoEnhance) != 0 ? Statistics::VAL_YES : Statistics::VAL_NO);
    record.AddSetting(Statistics::KEY_COLORIZE_APPLIED,
                      effects.count(Colorizer) != 0 ? Statistics::VAL_YES : Statistics::VAL_NO);
    result = package;
    return true;
}

// The new state in the argument is not needed, as GetEffectSet reads both boxes. The switch
// reaches the document only if its current step is a restoration package or a partial reset;
// otherwise the box just keeps its state for the next Restore.
void AutoRestorerWidget::OnEffectStateChanged(bool)
{
    if (m_impl->work.IsBusy())
        return;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer)
        return;
    const DovizIded::EffectsSettings current = drawer->GetSettingsCore(-1).GetEffectsSettings();
    const bool partialReset = current.IsReset() && !current.IsResetAll();
    if (!partialReset && current.GetPackage().GetName() != RESTORER_PACKAGE())
        return;
    const EffectSet effects = GetEffectSet();
    LoggedCall("Restoration panel: switching the optional effects", [this, &effects] { Toggle(effects); });
}

// Builds a package with the optional effects only and gives it the position after the restorer, so
// the costly restoration is not computed again. With both boxes on it holds the colouriser,
// chained, and then the improvement.
void AutoRestorerWidget::Toggle(const EffectSet& effects)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer)
        return;
    const int position = FindRestorationPosition();
    if (!effects.empty()) {
        DovizIded::EffectsSettings package;
        package.GetPackage().SetName(RESTORER_PACKAGE());
        package.GetPackage().SetIndex(position);
        for (const EffectType type : effects)
            m_impl->effects.AddEffect(package, type);
        m_impl->work.Run([drawer, package] { drawer->ApplyEffectsSettings(package, {}); });
        return;
    }
    // The document needs no test of its own here: without one the drawer would be null and the
    // method would have returned. Unlike the branch above, the reset is called directly and not
    // through the work.
    if (const SP<DovizIded::IDovizIdedUndoBase> undo = document->GetUndoEngine())
        undo->ResetEffectsPackage(
            DovizIded::ResetPackageRequest(position, false, false, DovizIded::ToolsId(-1)));
}

// Looks for the restorer effect rather than the package name, because the packages made by Toggle
// carry the same name without a restorer. With the restoration at step 1 and a switched option at
// step 2, step 2 is passed over, and a package index of 0 at step 1 gives 1.
int AutoRestorerWidget::FindRestorationPosition() const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer)
        return -1;
    for (int step = static_cast<int>(drawer->GetStepCount()); step >= 1; --step) {
        const DovizIded::EffectsSettings package = drawer->GetSettingsCore(step).GetEffectsSettings();
        if (Holds(package, Proc::SettingsEffectDeepRestorer::CLASS_ID))
            return package.GetPackage().GetIndex() + 1;
    }
    return -1;
}

void AutoRestorerWidget::HandleFrameInternal(const DrawerEventFrame& event)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document ? document->GetTirvaneDrawer() : nullptr;
    if (!drawer)
        return;
    Ui_AutoRestorerWidget& ui = m_impl->ui;
    // Blocked for the whole method: the boxes only follow the document here, and a toggled signal
    // would lead through OnEffectStateChanged to Toggle and change the document again.
    const QSignalBlocker improve(ui.improveCheckBox);
    const QSignalBlocker colorize(ui.colorizeCheckBox);
    const DovizIded::EffectsSettings current = drawer->GetSettingsCore(-1).GetEffectsSettings();
    if (current.GetPackage().GetName() == RESTORER_PACKAGE()) {
        ui.improveCheckBox->setChecked(Holds(current, Proc::SettingsEffectAutoEnhance::CLASS_ID));
        ui.colorizeCheckBox->setChecked(Holds(current, Proc::SettingsEffectDeepColorizer::CLASS_ID));
        // Other kinds of frame, such as a changed mask, update the boxes but do not bring up the
        // advice.
        if (event.kind == DovizIded::IDrawerEventHandler::FrameNewStep)
            ui.infoWidget->show();
        return;
    }
    const unsigned steps = drawer->GetStepCount();
    // With no steps, the index of the previous step below would be 0 - 1 = -1, which stands for
    // the current step in these calls.
    if (event.kind == DovizIded::IDrawerEventHandler::FrameMaskChanged || steps == 0 || !current.IsReset())
        return;
    if (current.IsResetAll()) {
        ui.improveCheckBox->setChecked(false);
        ui.colorizeCheckBox->setChecked(false);
        return;
    }
    // After a partial reset the step before it tells what was taken away: with three steps, step 2
    // is read. Only the boxes whose effects that step held are cleared; a box without its effect
    // there keeps the user's choice.
    const DovizIded::EffectsSettings previous =
        drawer->GetSettingsCore(static_cast<int>(steps) - 1).GetEffectsSettings();
    if (previous.GetPackage().GetName() != RESTORER_PACKAGE())
        return;
    if (Holds(previous, Proc::SettingsEffectAutoEnhance::CLASS_ID))
        ui.improveCheckBox->setChecked(false);
    if (Holds(previous, Proc::SettingsEffectDeepColorizer::CLASS_ID))
        ui.colorizeCheckBox->setChecked(false);
}

// Renews the form's texts when the language changes; the event goes on to QWidget in every case,
// so its own handling is kept.
void AutoRestorerWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_impl->ui.retranslateUi(this);
    QWidget::changeEvent(event);
}

}  // namespace TirvaneAutoRestorer
}  // namespace Tirvane
}  // namespace Zelbor
