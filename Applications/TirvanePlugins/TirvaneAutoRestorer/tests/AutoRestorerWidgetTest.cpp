// The restoration panel on real documents: the plug-in entry, the boxes' keys, the package a restoration
// builds for images of each size and resolution (with the size question answered), the optional steps
// switched after a restoration, and the download page and information box.
#include <TirvaneAutoRestorer/RudidPlugin.h>
#include <TirvaneAutoRestorer/UI/AutoRestorerWidget.h>
#include <TirvaneAutoRestorer/UI/DownloadableStackedWidget.h>
#include <TirvaneAutoRestorer/UI/InfoLabel.h>
#include <TirvaneAutoRestorer/UI/InfoWidget.h>

#include <TirvaneUtil/DownloadingUtil/DownloadInfo.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableResourceMonitor.h>
#include <TirvaneUtil/Utils/DocumentWork.h>

#include <TirvanePluginsInt/IPaintToolsRegistrator.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/ResizeSettings.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Helpers/HelperSettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <PictureParams/SettingsEffectAutoEnhance.h>
#include <PictureParams/SettingsEffectDeepColorizer.h>
#include <PictureParams/SettingsEffectDeepRestorer.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <MediaCore/Effects/IEffectRegistry.h>
#include <MediaCore/Settings/SettingsResizer.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <BaseRuntime/Modules/PluginLoader.h>
#include <PathHelper/ResourcePaths.h>

#include <Testing/EffectLibraries.h>
#include <Testing/PanelDocumentSwitch.h>
#include <Testing/StandInModels.h>
#include <Testing/StepFrames.h>
#include <Testing/ToolPanelDocument.h>
#include <Testing/WaitForCondition.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAutoRestorer {
namespace {

using Statistics = DovizIded::IStatisticsEventHandler;
using Drawer = DovizIded::IDovizIdedDrawer;
using Panel = AutoRestorerWidget;

const std::string IMPROVE_KEY =
    "Zelbor::Tirvane::TirvaneAutoRestorer::AutoRestorerWidget_improveCheckBoxValue";
const std::string COLORIZE_KEY =
    "Zelbor::Tirvane::TirvaneAutoRestorer::AutoRestorerWidget_colorizeCheckBoxValue";

std::shared_ptr<App::ISettingsManager> Preferences()
{
    return qobject_cast<App::Application*>(QCoreApplication::instance())->GetSettingsManager();
}

// Answers the next modal message box with the button of the given text, keeping the box's text.
class QuestionAnswer
{
public:
    explicit QuestionAnswer(const QString& button)
    {
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, button, poll] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(20, *poll);
                return;
            }
            text = box->text();
            for (QAbstractButton* candidate : box->buttons()) {
                if (candidate->text() == button) {
                    candidate->click();
                    return;
                }
            }
            box->reject();
        };
        QTimer::singleShot(20, *poll);
    }

    QString text;
};

class AutoRestorerWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences()->SetBool(IMPROVE_KEY, true);
        Preferences()->SetBool(COLORIZE_KEY, false);
    }
    void Open(int width = 160, int height = 120, double resolution = 0)
    {
        m_frames.reset();
        m_panel.reset();
        // The document that goes takes the edition's customization with it: it goes before the next sets
        // its own.
        m_document.reset();
        m_document = std::make_unique<Testing::ToolPanelDocument>(width, height, resolution);
        m_plugin = RudidPlugin::Create({}, m_document->registry);
        m_panel.reset(static_cast<Panel*>(m_plugin->items.at(0).panelFactory()));
        m_panel->SetWorkspaceController(m_document->document);
        m_frames = std::make_unique<Testing::StepFrames>(m_document->document);
        m_panel->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        m_frames.reset();
        m_panel.reset();
        m_plugin = nullptr;
        m_document.reset();
    }
    template <class T>
    T* Find(const char* name) const
    {
        T* child = m_panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    unsigned Steps() const { return m_document->Drawer()->GetStepCount(); }
    // The document holds that many steps and the frame event of the last one has reached the panel (its
    // boxes follow the document only then).
    // The step, its frame at the panel, and the end of the work that made it: the panel's boxes and
    // Restore take clicks again only then.
    bool WaitForStep(unsigned steps) const
    {
        return Testing::WaitForCondition([&] { return Steps() == steps; }, 30000) &&
               m_frames->WaitForSteps(static_cast<int>(steps)) &&
               Testing::WaitForCondition([&] { return !m_panel->GetWork().IsBusy(); }, 30000);
    }
    DovizIded::EffectsSettings Current() const
    {
        return m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings();
    }

    std::unique_ptr<Testing::ToolPanelDocument> m_document;
    boost::intrusive_ptr<IRudidPlugin> m_plugin;
    std::unique_ptr<Panel> m_panel;
    std::unique_ptr<Testing::StepFrames> m_frames;
};

TEST_F(AutoRestorerWidgetTest, PluginOffersTheRestorationToolWithAnEmptyMode)
{
    Open();
    ASSERT_EQ(m_plugin->items.size(), 1u);
    EXPECT_EQ(m_plugin->items[0].toolId, DovizIded::IToolsId::AutoRestorer);
    EXPECT_EQ(m_plugin->items[0].name, QStringLiteral("autoRestorer"));
    const auto mode = IPaintToolsRegistrator::s_paintModes.find(PaintTools::AUTO_RESTORER);
    ASSERT_NE(mode, IPaintToolsRegistrator::s_paintModes.end());
    EXPECT_EQ(mode->second.toolId, DovizIded::IToolsId::AutoRestorer);

    m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::AutoRestorer);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_document->registry->GetActiveMode(), PaintTools::AUTO_RESTORER);
}

// The boxes start from their keys (improve on, colorize off by default) and are stored when the panel
// goes; frame events set them without running a toggle.
TEST_F(AutoRestorerWidgetTest, BoxesKeepTheirStateUnderTheirKeys)
{
    Preferences()->SetBool(IMPROVE_KEY, false);
    Preferences()->SetBool(COLORIZE_KEY, true);
    Open();
    EXPECT_FALSE(Find<QCheckBox>("improveCheckBox")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("colorizeCheckBox")->isChecked());
    EXPECT_EQ(m_panel->GetEffectSet(), Panel::EffectSet{Panel::Colorizer});
    // No restoration: a switch changes nothing in the document.
    Find<QCheckBox>("improveCheckBox")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Steps(), 0u);
    m_panel.reset();
    EXPECT_TRUE(Preferences()->GetBool(IMPROVE_KEY, false));
    EXPECT_TRUE(Preferences()->GetBool(COLORIZE_KEY, false));
}

// The restoration package for images of each size and resolution: the question and its answers, the
// resizer first when asked, the restorer's target size at high resolution, the chain flags and the
// statistics.
TEST_F(AutoRestorerWidgetTest, ThePackageFollowsTheImagesSizeAndResolution)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        double resolution;
        QString answer;  // empty: no question expected
        bool applied;
        bool resized;
        QSize target;  // empty: none
    };
    const Case cases[] = {
        {"4000 x 3000 at 72 dpi, Yes", 4000, 3000, 72, QStringLiteral("Yes"), true, true, QSize()},
        {"4000 x 3000 at 72 dpi, No", 4000, 3000, 72, QStringLiteral("No"), true, false, QSize()},
        {"4000 x 3000 at 72 dpi, Cancel", 4000, 3000, 72, QStringLiteral("Cancel"), false, false, QSize()},
        {"2048 x 1500", 2048, 1500, 72, QString(), true, false, QSize()},
        {"6000 x 4000 at 600 dpi", 6000, 4000, 600, QString(), true, false, QSize(3000, 2000)},
        {"3000 x 2000 at 600 dpi", 3000, 2000, 600, QStringLiteral("No"), true, false, QSize()},
        {"3000 x 2000 without resolution", 3000, 2000, 0, QStringLiteral("No"), true, false, QSize()},
    };
    const Panel::EffectSet both{Panel::AutoEnhance, Panel::Colorizer};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.width, c.height, c.resolution);
        std::unique_ptr<QuestionAnswer> answer;
        if (!c.answer.isEmpty())
            answer = std::make_unique<QuestionAnswer>(c.answer);
        DovizIded::EffectsSettings package;
        const bool made = m_panel->MakeRestorePackage(both, package);
        QCoreApplication::processEvents();
        EXPECT_EQ(made, c.applied);
        if (answer) {
            if (c.width == 4000)
                EXPECT_EQ(answer->text, QStringLiteral("Your image is too large. Resize it to 2048 × 1536?"));
            else
                EXPECT_FALSE(answer->text.isEmpty()) << "the question was asked";
        }
        if (!made)
            continue;
        EXPECT_EQ(package.GetPackage().GetName(), Drawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_AUTO_RESTORER);
        EXPECT_FALSE(package.IsEnabled()) << "the trailing flag of a restoration is cleared";
        const auto& effects = package.GetEffects();
        std::vector<std::string> ids;
        for (const auto& effect : effects)
            ids.push_back(effect->GetClassId());
        std::vector<std::string> expected = {Proc::SettingsEffectDeepRestorer::CLASS_ID,
                                             Proc::SettingsEffectDeepColorizer::CLASS_ID,
                                             Proc::SettingsEffectAutoEnhance::CLASS_ID};
        if (c.resized)
            expected.insert(expected.begin(), Proc::SettingsResizer::CLASS_ID);
        ASSERT_EQ(ids, expected);
        for (std::size_t i = 0; i < effects.size(); ++i) {
            const bool resizer = c.resized && i == 0;
            EXPECT_EQ(effects[i]->HelperSetting().IsChained(), !resizer && i + 1 < effects.size()) << i;
        }
        if (c.resized) {
            const auto& resize =
                dynamic_cast<const Proc::SettingsResizer&>(effects[0]->GetEffectSettingsRef());
            EXPECT_EQ(resize.Mode, Proc::SettingsResizer::MODE_SIZE);
            EXPECT_EQ(resize.Fit, Proc::SettingsResizer::FIT_INSIDE_SHRINK);
            EXPECT_EQ(resize.Method, Proc::SettingsResizer::METHOD_BICUBIC);
        }
        const auto& restorer = effects[c.resized ? 1 : 0]->HelperSetting().GetBlenderInitializer();
        EXPECT_EQ(QSize(restorer.GetTargetWidth(), restorer.GetTargetHeight()),
                  c.target.isEmpty() ? QSize(0, 0) : c.target);
        const auto& enhance =
            dynamic_cast<const Proc::SettingsEffectAutoEnhance&>(effects.back()->GetEffectSettingsRef());
        EXPECT_DOUBLE_EQ(enhance.Strength, 30.0);
        const DovizIded::StatisticSettings& record = package.GetStatisticSettings();
        EXPECT_EQ(record.GetName(), Statistics::NAME_RESTORE);
        EXPECT_EQ(record.GetParams().at(Statistics::KEY_ADJUST_APPLIED), Statistics::VAL_YES);
        EXPECT_EQ(record.GetParams().at(Statistics::KEY_COLORIZE_APPLIED), Statistics::VAL_YES);
    }
    // Nothing optional: the restorer alone, and both answers "no".
    Open();
    DovizIded::EffectsSettings alone;
    ASSERT_TRUE(m_panel->MakeRestorePackage({}, alone));
    ASSERT_EQ(alone.GetEffects().size(), 1u);
    EXPECT_FALSE(alone.GetEffects()[0]->HelperSetting().IsChained());
    EXPECT_EQ(alone.GetStatisticSettings().GetParams().at(Statistics::KEY_ADJUST_APPLIED),
              Statistics::VAL_NO);
    EXPECT_EQ(alone.GetStatisticSettings().GetParams().at(Statistics::KEY_COLORIZE_APPLIED),
              Statistics::VAL_NO);
}

// With the stand-in models: a restoration is one step that the boxes show; switching improve off returns
// to the restoration alone (a partial reset, the box off), on again rebuilds it; after another tool's step
// a switch changes nothing.
TEST_F(AutoRestorerWidgetTest, SwitchingTheBoxesAfterARestorationRebuildsOrReturns)
{
    Open();
    // The stock, neural-processor and image effects (the restorer and the colouriser among them).
    std::string unavailable = Testing::LoadEffectLibraries({"StockFx", "NetFx", "ImageFx"});
    if (unavailable.empty())
        unavailable = Testing::InstallStandInModels(
            QStringLiteral(":/testmodels/make_wrapper_models.py"),
            {{"half_1", "DeepRestorerEntire"}, {"colour_planes", "DeepChromatron"}});
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    m_panel->OnDownloadFinish();
    auto* improve = Find<QCheckBox>("improveCheckBox");
    auto* colorize = Find<QCheckBox>("colorizeCheckBox");
    EXPECT_EQ(m_panel->FindRestorationPosition(), -1);

    Find<QToolButton>("restoreButton")->click();
    ASSERT_TRUE(WaitForStep(1));
    EXPECT_EQ(Current().GetPackage().GetName(), Drawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_AUTO_RESTORER);
    EXPECT_TRUE(improve->isChecked());
    EXPECT_FALSE(colorize->isChecked());
    const int position = m_panel->FindRestorationPosition();
    EXPECT_EQ(position, Current().GetPackage().GetIndex() + 1);

    improve->click();  // off: back to the restoration alone
    ASSERT_TRUE(WaitForStep(2));
    EXPECT_TRUE(Current().IsReset());
    EXPECT_FALSE(Current().IsResetAll());
    EXPECT_FALSE(improve->isChecked());

    colorize->click();  // on, from the partial reset: the colouriser on top of the restoration
    ASSERT_TRUE(WaitForStep(3));
    EXPECT_EQ(Current().GetPackage().GetName(), Drawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_AUTO_RESTORER);
    EXPECT_TRUE(Current().IsEnabled()) << "a switch leaves the trailing flag on";
    EXPECT_TRUE(DovizIded::IEffectSettings::Find(Current().GetEffects(),
                                                 Proc::SettingsEffectDeepColorizer::CLASS_ID));
    EXPECT_FALSE(
        DovizIded::IEffectSettings::Find(Current().GetEffects(), Proc::SettingsEffectDeepRestorer::CLASS_ID));
    EXPECT_TRUE(colorize->isChecked());

    // Another tool's step: a switch leaves the document alone.
    Proc::SettingsEffectVibrance vibrance;
    vibrance.SetStrength(40);
    DovizIded::EffectsSettings adjust(
        DovizIded::IEffectSettings::ConstPtr(new DovizIded::VibranceSettings(vibrance)));
    m_document->Drawer()->ApplyEffectsSettings(adjust, {});
    ASSERT_TRUE(WaitForStep(4));
    improve->click();
    // The document makes its steps in the order asked: once a step asked after the switch is there, a step
    // the switch had asked for would be there before it.
    m_document->Drawer()->ApplyEffectsSettings(adjust, {});
    ASSERT_TRUE(m_frames->WaitForSteps(5));
    EXPECT_EQ(Steps(), 5u);
}

// Restore renders off the interface thread: the click returns with the restoration running under the busy
// cursor, Restore and the boxes off until its end (a second restoration asked meanwhile starts nothing); it
// lands as one step that one undo takes back and one redo brings again. A box switched afterwards renders
// its optional step off the interface thread too.
TEST_F(AutoRestorerWidgetTest, RestoreRendersOffTheInterfaceThreadAsOneStep)
{
    Open(640, 480);
    std::string unavailable = Testing::LoadEffectLibraries({"StockFx", "NetFx", "ImageFx"});
    if (unavailable.empty())
        unavailable = Testing::InstallStandInModels(
            QStringLiteral(":/testmodels/make_wrapper_models.py"),
            {{"half_1", "DeepRestorerEntire"}, {"colour_planes", "DeepChromatron"}});
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    m_panel->OnDownloadFinish();
    auto* restore = Find<QToolButton>("restoreButton");
    auto* improve = Find<QCheckBox>("improveCheckBox");
    auto* colorize = Find<QCheckBox>("colorizeCheckBox");
    const auto busySign = [] {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    };

    restore->click();
    EXPECT_TRUE(m_panel->GetWork().IsBusy()) << "the click returns while the restoration renders";
    EXPECT_TRUE(busySign());
    EXPECT_FALSE(restore->isEnabled());
    EXPECT_FALSE(improve->isEnabled());
    EXPECT_FALSE(colorize->isEnabled());
    m_panel->OnRestore();
    ASSERT_TRUE(WaitForStep(1));
    ASSERT_TRUE(Testing::WaitForCondition([&] { return !m_panel->GetWork().IsBusy(); }, 30000));
    EXPECT_EQ(Steps(), 1u) << "the restoration asked meanwhile started nothing";
    EXPECT_FALSE(busySign());
    EXPECT_TRUE(restore->isEnabled());
    EXPECT_TRUE(colorize->isEnabled());
    EXPECT_EQ(Current().GetPackage().GetName(), Drawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_AUTO_RESTORER);
    const SP<DovizIded::IDovizIdedUndoBase> undo = m_document->document->GetUndoEngine();
    undo->Undo();
    ASSERT_TRUE(Testing::WaitForCondition([&] { return Steps() == 0; }, 30000));
    EXPECT_NE(Current().GetPackage().GetName(), Drawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_AUTO_RESTORER);
    undo->Redo();
    ASSERT_TRUE(Testing::WaitForCondition([&] { return Steps() == 1; }, 30000));
    EXPECT_EQ(Current().GetPackage().GetName(), Drawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_AUTO_RESTORER);

    colorize->click();
    EXPECT_TRUE(m_panel->GetWork().IsBusy()) << "a switch renders off the interface thread";
    ASSERT_TRUE(WaitForStep(2));
    ASSERT_TRUE(Testing::WaitForCondition([&] { return !m_panel->GetWork().IsBusy(); }, 30000));
    EXPECT_TRUE(DovizIded::IEffectSettings::Find(Current().GetEffects(),
                                                 Proc::SettingsEffectDeepColorizer::CLASS_ID));
    EXPECT_TRUE(colorize->isChecked());
}

// Without a document the panel's slots and its frame hook do nothing (they used to throw into the loop).
TEST_F(AutoRestorerWidgetTest, WithoutADocumentNothingHappens)
{
    Open();
    m_panel->SetWorkspaceController(std::weak_ptr<IWorkspaceController>());
    EXPECT_NO_THROW(m_panel->Toggle({Panel::Colorizer}));
    DovizIded::EffectsSettings package;
    EXPECT_FALSE(m_panel->MakeRestorePackage({}, package));
    EXPECT_NO_THROW(Find<QCheckBox>("colorizeCheckBox")->click());
    EXPECT_EQ(Steps(), 0u);
}

// The information box shows once, never after "Do not show", and follows an advice list of another length.
TEST_F(AutoRestorerWidgetTest, TheInformationBoxShowsAtMostOnce)
{
    QWidget holder;
    auto* box = new InfoWidget(&holder);
    box->setObjectName(QStringLiteral("infoWidget"));
    EXPECT_EQ(box->DontShowKey(),
              "Zelbor::Tirvane::TirvaneAutoRestorer::InfoWidget_infoWidget_"
              "Zelbor::Tirvane::TirvaneAutoRestorer::InfoWidget_infoWidgetDontShowAnymoreValue");
    Preferences()->SetBool(box->DontShowKey(), false);
    box->SetData({"one", "two"});
    EXPECT_EQ(box->findChildren<InfoLabel*>().size(), 2);
    box->SetData({"one", "two", "three"});
    QCoreApplication::processEvents();
    EXPECT_EQ(box->findChildren<InfoLabel*>().size(), 3) << "a longer list gets its lines";
    holder.show();
    box->show();
    EXPECT_TRUE(box->isVisible());
    box->hide();
    box->show();
    EXPECT_FALSE(box->isVisible()) << "once per run";

    box->findChild<QCheckBox*>(QStringLiteral("checkBox"))->setChecked(true);
    auto* later = new InfoWidget(&holder);
    later->setObjectName(QStringLiteral("infoWidget"));
    later->SetData({"one"});
    later->show();
    EXPECT_FALSE(later->isVisible()) << "never after Do not show";
    Preferences()->SetBool(box->DontShowKey(), false);
}

// The download page: an error shows its text in the button's tool tip; all present tells the panel.
TEST_F(AutoRestorerWidgetTest, TheDownloadPageFollowsTheStatus)
{
    DownloadableStackedWidget page;
    QSignalSpy finished(&page, &DownloadableStackedWidget::downloadFinish);
    auto* pages = page.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    auto* button = page.findChild<QToolButton*>(QStringLiteral("downloadButton"));
    DownloadInfo info;
    info.status = DownloadInfo::Downloading;
    page.HandleStatus(info);
    EXPECT_EQ(pages->currentIndex(), 1);
    info.status = DownloadInfo::Error;
    page.HandleStatus(info);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(button->toolTip().startsWith(QStringLiteral("We have a problem with downloading")));
    // With the panel's list, the error names the models still missing.
    page.SetMissingNames([] { return QStringList{"DeepRestorerEntire", "DeepChromatron"}; });
    EXPECT_TRUE(button->toolTip().startsWith(QStringLiteral("We have a problem with downloading")));
    EXPECT_TRUE(button->toolTip().endsWith(
        QStringLiteral("\nThe models DeepRestorerEntire and DeepChromatron are missing: they could not be "
                       "downloaded.")))
        << button->toolTip().toStdString();
    info.status = DownloadInfo::Done;
    page.HandleStatus(info);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(button->toolTip().isEmpty());
    info.status = 9;
    page.HandleStatus(info);
    EXPECT_EQ(finished.count(), 1);
}

// Every start of the downloads (the first once the window shows, then each retry after another tool's
// download failed) checks the panel's models again. With both installed Restore stays usable while that
// check runs (here it never answers: no validator runs, as with a slow check); with one missing the panel
// shows the download page.
TEST_F(AutoRestorerWidgetTest, RestoreStaysWhileTheInstalledModelsAreChecked)
{
    // The models folder follows the edition the document sets up.
    Open();
    const QString libraries =
        QString::fromStdString(RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries));
    ASSERT_TRUE(QDir().mkpath(libraries));
    const QString restorer = libraries + QStringLiteral("/DeepRestorerEntire.dat");
    const QString colourer = libraries + QStringLiteral("/DeepChromatron.dat");
    // The files as they were before, put back at the end.
    std::vector<std::pair<QString, QByteArray>> before;
    for (const QString& path : {restorer, colourer}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            before.emplace_back(path, file.readAll());
    }
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    };
    DownloadableResourceMonitor& monitor = DownloadableResourceMonitor::Instance();

    struct Row
    {
        const char* what;
        bool colourerInstalled;
    };
    for (const Row& row : {Row{"both models installed", true}, Row{"the colouriser missing", false}}) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(write(restorer, "model"));
        if (row.colourerInstalled)
            ASSERT_TRUE(write(colourer, "model"));
        else
            QFile::remove(colourer);
        monitor.ResetForTests();
        Open();
        auto* restore = Find<QToolButton>("restoreButton");
        // The panel's own pages (the download page holds a stack of the same name).
        auto* pages = qobject_cast<QStackedWidget*>(Find<QWidget>("pluginPage")->parentWidget());
        ASSERT_NE(pages, nullptr);
        ASSERT_TRUE(restore->isVisible());
        for (const char* start : {"the window shows", "a retry after a failed download"}) {
            SCOPED_TRACE(start);
            monitor.OnStartDownloadingMedia();
            QCoreApplication::processEvents();
            EXPECT_EQ(restore->isVisible() && restore->isEnabled(), row.colourerInstalled);
            EXPECT_EQ(pages->currentWidget()->objectName().toStdString(),
                      row.colourerInstalled ? "pluginPage" : "downloadPage");
        }
    }
    m_panel.reset();
    monitor.ResetForTests();
    QFile::remove(restorer);
    QFile::remove(colourer);
    for (const auto& file : before)
        EXPECT_TRUE(write(file.first, file.second));
}

// A reset of everything turns both boxes off, without running a switch of the optional steps.
TEST_F(AutoRestorerWidgetTest, AResetOfEverythingTurnsBothBoxesOff)
{
    Preferences()->SetBool(COLORIZE_KEY, true);
    Open();
    auto* improve = Find<QCheckBox>("improveCheckBox");
    auto* colorize = Find<QCheckBox>("colorizeCheckBox");
    ASSERT_TRUE(improve->isChecked());
    ASSERT_TRUE(colorize->isChecked());
    Testing::CropToTheCorner(*m_document);
    ASSERT_TRUE(WaitForStep(1));
    m_document->document->GetUndoEngine()->ResetEffectsPackage(
        DovizIded::ResetPackageRequest(-1, false, false, DovizIded::ToolsId(-1)));
    ASSERT_TRUE(Testing::WaitForCondition([&] { return !improve->isChecked(); }, 30000));
    EXPECT_FALSE(colorize->isChecked());
    EXPECT_TRUE(Current().IsResetAll());
    // A step asked after the reset comes after any step a switch would have asked for.
    Testing::CropToTheCorner(*m_document);
    ASSERT_TRUE(m_frames->WaitForSteps(2));
    EXPECT_EQ(Steps(), 3u) << "a switch ran after the reset";
    EXPECT_TRUE(m_document->Drawer()->GetSettingsCore(2).GetEffectsSettings().IsResetAll());
}

// A panel given another document no longer hears the first one's steps, nor any once it is gone.
TEST_F(AutoRestorerWidgetTest, APanelHearsItsLastDocumentOnly)
{
    Testing::ExpectThePanelHearsItsLastDocumentOnly<AutoRestorerWidget>();
}

}  // namespace
}  // namespace TirvaneAutoRestorer
}  // namespace Tirvane
}  // namespace Zelbor
