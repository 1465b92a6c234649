// The adjust panel's two model buttons: their set-up recipes, and what the panel shows and does with no
// model and no server (a closed port on 127.0.0.1), with only one model, and with generated models that
// the resource check accepts.
#include "AutoEnhanceTestSupport.h"

#include <TirvaneAdjust/UI/AdjustDownloadRecipes.h>
#include <TirvaneAdjust/UI/AdjustToolsWidget.h>
#include <TirvaneAdjust/UI/AutoEnhanceWidget.h>

#include <TirvaneUtil/DownloadingUtil/ConfigProviderManager.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableResourceButton.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableResourceMonitor.h>
#include <TirvaneUtil/DownloadingUtil/IndexedDownloadableResourceList.h>
#include <TirvaneUtil/DownloadingUtil/ResourceValidatorManager.h>
#include <TirvaneUtil/Utils/DocumentWork.h>

#include <EditCore/Drawer/DrawerConstants.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <FormatInfo/Checksum/Crc32.h>
#include <PathHelper/ResourcePaths.h>

#include <Testing/MediaServer.h>
#include <Testing/WaitForCondition.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QMovie>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace {

using namespace Testing;
using DovizIded::DrawerConstants;

// Drives the adjust panel with its two download buttons through three model situations: none, only
// one, and all of them present. A fixture test first installs models if it needs them, then calls
// ShowPanel, which attaches the state recorders before the buttons are set up, and then clicks
// through Release. Fetches and renders finish later, so a test waits for a style, a tool tip or
// the end of the panel's work before it reads what the paint tool and the drawer recorded. The
// tests outside the fixture check the recipes by themselves and the HDR strip's effect on the
// panel's package.
const QString DOWNLOADING = QStringLiteral("Resourses are downloading!");
// The failed button's tool tip: the status, then the missing models by name.
const QString NOT_DOWNLOADED_ADJUST = QStringLiteral(
    "Resourses are not downloaded!\nThe models DeepAdjuster256 and ImageQualityAssessment are missing: they "
    "could not be downloaded.");
const QString NOT_DOWNLOADED_HDR = QStringLiteral(
    "Resourses are not downloaded!\nThe models DeepEnhancerJedi, DeepEnhancerSyth and DeepHazeDetector256 "
    "are "
    "missing: they could not be downloaded.");

// All waits share one generous limit, so a slow machine does not fail a test. The callers assert
// on the result, which is how a wait that ran out becomes a failure.
bool WaitFor(const std::function<bool()>& condition)
{
    return Zelbor::Testing::WaitForCondition(condition, 30000);
}

// Every (tool tip, enabled) state a button passes through, from the moment it is watched.
struct ButtonStates : QObject
{
    // Qt drops an event filter when the filter object is destroyed, so a recorder may live shorter
    // than its button, as the local one in the retry loop does.
    explicit ButtonStates(QWidget* button) { button->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* button = static_cast<QWidget*>(watched);
        // Qt sends both events after the property has changed, so the getters below read the new
        // values. Tool tip and enabled flag change one at a time, so a step that changes both
        // leaves an intermediate pair in the list.
        if (event->type() == QEvent::ToolTipChange || event->type() == QEvent::EnabledChange) {
            const std::pair<QString, bool> state(button->toolTip(), button->isEnabled());
            // Only a repeat of the last state is dropped. A state that comes back later is stored
            // again, so the list keeps the order of the changes.
            if (states.empty() || states.back() != state)
                states.push_back(state);
        }
        // False lets the event go on to the button; the recorder only watches.
        return false;
    }
    // Searches the whole history, not the present state. The state the button had when the watch
    // began is missing until a change leads back to it.
    bool Saw(const QString& tooltip, bool enabled) const
    {
        return std::find(states.begin(), states.end(), std::make_pair(tooltip, enabled)) != states.end();
    }
    std::vector<std::pair<QString, bool>> states;
};

// An edition whose media server is a closed port on 127.0.0.1, with fresh resource folders, and the
// download services of the program; the connection check says yes, so every fetch reaches the port.
class ClosedMediaServer : public ::testing::Test
{
protected:
    ClosedMediaServer()
        : m_edition("[Links]\nDOWNLOAD_MEDIA_CONTENT_URL=" + Zelbor::Testing::ClosedPortAddress().toUtf8() +
                    "\n")
    {
        // Models left by an earlier run would be found by the resource check and hide the download
        // path. The folder goes and the monitor is reset before the two managers are created.
        QDir(Resources()).removeRecursively();
        DownloadableResourceMonitor::Instance().ResetForTests();
        IndexedDownloadableResourceList::SetInternetCheck([] { return true; });
        m_provider = std::make_unique<ConfigProviderManager>();
        m_validator = std::make_unique<ResourceValidatorManager>();
    }
    ~ClosedMediaServer() override
    {
        // The panel goes first because its buttons work with the download services, then the
        // managers in reverse order of creation. The connection check and the monitor belong to
        // the whole process, so they are put back for the tests that run afterwards.
        m_panel.reset();
        m_validator.reset();
        m_provider.reset();
        IndexedDownloadableResourceList::SetInternetCheck({});
        DownloadableResourceMonitor::Instance().ResetForTests();
        QDir(Resources()).removeRecursively();
    }

    static QString Resources() { return QString::fromStdString(RudidUtil::GetDownloadableResourcesPath("")); }
    static QString Libraries()
    {
        return QString::fromStdString(RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries));
    }

    // Generated ONNX models under the catalogue names; with listed, the libraries' configuration names
    // their CRC-32, so the resource check accepts them. The reason when they cannot be written.
    static std::string InstallModels(const std::vector<QString>& names, bool listed)
    {
        QTemporaryDir folder;
        QFile source(QStringLiteral(":/testmodels/make_test_models.py"));
        const QByteArray code = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
        QProcess script;
        // The script lives in the Qt resources and has no path on disk, so python reads it from
        // standard input, which is what the dash means. The folder becomes its first argument, the
        // place for the generated files.
        script.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-"), folder.path()});
        script.write(code);
        // Python starts running the script only after it has seen the end of its input; with the
        // channel left open the wait below would run out.
        script.closeWriteChannel();
        // An unreadable resource, a python that does not start or finish within two minutes, and a
        // script that fails all end here. The caller gets the reason and skips the test instead of
        // failing it.
        if (code.isEmpty() || !script.waitForFinished(120000) || script.exitCode() != 0)
            return "the test models cannot be written: " + script.readAllStandardError().toStdString();
        // One generated model stands in for every name, so a single checksum serves all the
        // entries of the configuration.
        QFile model(folder.filePath(QStringLiteral("identity_3.dat")));
        EXPECT_TRUE(model.open(QIODevice::ReadOnly));
        const QByteArray bytes = model.readAll();
        // Eight upper-case hexadecimal digits, padded with zeros on the left: a checksum of 0xAB12
        // is written as 0000AB12.
        const QString crc =
            QStringLiteral("%1").arg(RudidUtil::crc32(bytes), 8, 16, QLatin1Char('0')).toUpper();
        EXPECT_TRUE(QDir().mkpath(Libraries()));
        QByteArray config = "{\"config\": {\"schemaVersion\": 0, \"items\": [";
        for (const QString& name : names) {
            QFile target(Libraries() + "/" + name + ".dat");
            EXPECT_TRUE(target.open(QIODevice::WriteOnly));
            target.write(bytes);
            // The text ends with the opening bracket only before the first entry, so the comma
            // goes between entries and not in front of them.
            if (!config.endsWith('['))
                config += ", ";
            config += "{\"name\": \"" + name.toUtf8() + "\", \"hash\": \"" + crc.toUtf8() + "\"}";
        }
        if (listed) {
            const QString configs =
                QString::fromStdString(RudidUtil::GetDownloadableResourcesPath("configs"));
            EXPECT_TRUE(QDir().mkpath(configs));
            QFile list(configs + "/libraries.json");
            EXPECT_TRUE(list.open(QIODevice::WriteOnly));
            // Closes the list and the two objects opened above. The file is written only after all
            // models are in place, as the text grows with each of them.
            list.write(config + "]}}");
        }
        // An empty reason means success; the callers test for exactly that.
        return std::string();
    }

    // The panel, shown, over a recording document; its model buttons are set up on the next turn.
    void ShowPanel()
    {
        m_document->drawer = m_drawer;
        m_panel = std::make_unique<AdjustToolsWidget>(m_tool);
        // The recorders must be attached before the panel is shown and bound. The buttons are set
        // up in the Settle at the end, and a recorder attached after it could miss the disabled
        // downloading state.
        m_autoAdjustStates = std::make_unique<ButtonStates>(&AutoAdjust());
        m_hdrStates = std::make_unique<ButtonStates>(&Hdr());
        m_panel->show();
        m_panel->SetWorkspaceController(m_document);
        Settle();
    }
    DownloadableResourceButton& AutoAdjust()
    {
        // Looked up by object name at each call, so it needs a living panel and the name the panel
        // gives its button.
        return *m_panel->findChild<DownloadableResourceButton*>("AutoAdjustButton");
    }
    DownloadableResourceButton& Hdr()
    {
        return *m_panel->findChild<DownloadableResourceButton*>("deepEnhanceButton");
    }
    static QString Style(const QWidget& button) { return button.property("styleTag").toString(); }
    // The panel's renders, off the interface thread, have ended.
    bool WorkEnded() const
    {
        // A click returns before its render is over. Wait here before reading the drawer's calls
        // or clearing the tool's refreshes, or late results mix into the next check.
        return WaitFor([this] { return !m_panel->GetWork().IsBusy(); });
    }
    static void Release(QWidget& button)
    {
        // A Qt button ignores a release without a press before it, so both are sent, at a point
        // inside the button. They are delivered directly, and Settle then handles what they
        // queued.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &press);
        QCoreApplication::sendEvent(&button, &release);
        Settle();
    }

    // Declared first, so the edition's settings are in force before the other members are built
    // and stay until they are destroyed.
    EditionScope m_edition;
    std::unique_ptr<ConfigProviderManager> m_provider;
    std::unique_ptr<ResourceValidatorManager> m_validator;
    std::shared_ptr<PaintToolProbe> m_tool = std::make_shared<PaintToolProbe>();
    // ShowPanel hands this same drawer to the document, so the tests can read here what the panel
    // painted.
    SP<EnhanceDrawer> m_drawer{new EnhanceDrawer()};
    std::shared_ptr<PanelDocument> m_document = std::make_shared<PanelDocument>();
    std::unique_ptr<AdjustToolsWidget> m_panel;
    std::unique_ptr<ButtonStates> m_autoAdjustStates;
    std::unique_ptr<ButtonStates> m_hdrStates;
};

TEST(AdjustDownloadRecipesTest, EachKeyGivesItsModelsTextsAndAnimation)
{
    struct Case
    {
        int key;
        std::vector<QString> models;
        QString tooltip;
        std::string text;
    };
    const std::vector<Case> cases = {
        {AdjustDownloadRecipes::AUTO_ADJUST,
         {"DeepAdjuster256", "ImageQualityAssessment"},
         "Autoadjustment tooltip",
         "Adjust Automatically"},
        {AdjustDownloadRecipes::HDR_LIGHTING,
         {"DeepEnhancerJedi", "DeepEnhancerSyth", "DeepHazeDetector256"},
         "HDR Lighting Tooltip",
         "HDR Lighting"},
    };
    // The key numbers are pinned, which makes the 2 further down the first value past the last
    // recipe.
    EXPECT_EQ(AdjustDownloadRecipes::AUTO_ADJUST, 0);
    EXPECT_EQ(AdjustDownloadRecipes::HDR_LIGHTING, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DownloadableResourceButton::Initializer first = AdjustDownloadRecipes::Create(c.key);
        // Must stop the test on a mismatch, since the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(first.items.size(), c.models.size());
        for (size_t index = 0; index < c.models.size(); ++index) {
            EXPECT_EQ(first.items[index].name, c.models[index]);
            EXPECT_EQ(first.items[index].extension, "dat.zip");
            EXPECT_EQ(first.items[index].folder, "libraries");
        }
        EXPECT_EQ(first.tooltip, c.tooltip);
        EXPECT_EQ(first.moviePath, ":/TirvaneAdjust/Background/download/download.gif");
        // The fixture tests show what this is for: after a failed fetch the button is enabled
        // again, so a click can retry.
        EXPECT_TRUE(first.enableOnError);
        // Compares the characters, not the pointers. Qt files a class's translations under its
        // qualified name, so a different context would leave the button's text untranslated.
        EXPECT_STREQ(first.textContext, "Zelbor::Tirvane::TirvaneAdjust::AdjustToolsWidget");
        EXPECT_EQ(first.text, c.text);
        // Each call is a set-up of its own.
        first.items.clear();
        EXPECT_EQ(AdjustDownloadRecipes::Create(c.key).items.size(), c.models.size());
    }
    // An unknown key is an error, not an empty recipe.
    EXPECT_THROW(AdjustDownloadRecipes::Create(2), std::out_of_range);

    // Loads the animation itself, since a correct path string proves nothing if the resource is
    // not linked in. More than one frame is required because a still picture would also be valid.
    QMovie movie(QString::fromLatin1(AdjustDownloadRecipes::MOVIE_PATH));
    EXPECT_TRUE(movie.isValid());
    EXPECT_GT(movie.frameCount(), 1);
}

TEST_F(ClosedMediaServer, WithoutModelsBothButtonsWaitThenRetryOnAClickAndTheRestWorks)
{
    ShowPanel();
    // Watched over the whole test: failed downloads must show on the buttons and not leave the
    // panel as errors.
    QSignalSpy throws(m_panel.get(), &AdjustToolsWidget::throwEvent);
    for (DownloadableResourceButton* button : {&AutoAdjust(), &Hdr()}) {
        SCOPED_TRACE(button->objectName().toStdString());
        // The fetch ends some time after ShowPanel. This style marks the failed end, so the
        // history is complete when it is read below.
        EXPECT_TRUE(WaitFor([&] { return Style(*button) == "needDownload"; }));
        // Disabled while the models were being fetched.
        const ButtonStates& states = button == &Hdr() ? *m_hdrStates : *m_autoAdjustStates;
        EXPECT_TRUE(states.Saw(DOWNLOADING, false));
        // This fixes the order of the changes: the button is disabled before it gets the
        // downloading text, and gets another text before it is enabled. The other order would
        // record this pair.
        EXPECT_FALSE(states.Saw(DOWNLOADING, true));
        const QString notDownloaded = button == &Hdr() ? NOT_DOWNLOADED_HDR : NOT_DOWNLOADED_ADJUST;
        EXPECT_EQ(button->toolTip(), notDownloaded);
        // Usable again after the failure: a click fetches instead of running the feature.
        EXPECT_TRUE(button->isEnabled());
    }
    EXPECT_EQ(AutoAdjust().text(), "Adjust Automatically");
    EXPECT_EQ(Hdr().text(), "HDR Lighting");

    // Drops the refreshes made while the panel was set up, so that the empty list further down
    // speaks for the two clicks alone.
    m_tool->refreshes.clear();
    for (DownloadableResourceButton* button : {&AutoAdjust(), &Hdr()}) {
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        // A new recorder, attached before the click. The fixture's recorder already holds the
        // failed state from the first fetch, so waiting on it would succeed at once without any
        // retry.
        ButtonStates retry(button);
        Release(*button);
        // The button keeps the click for its retry, so listeners that would run the feature hear
        // nothing.
        EXPECT_EQ(clicked.count(), 0);
        const QString notDownloaded = button == &Hdr() ? NOT_DOWNLOADED_HDR : NOT_DOWNLOADED_ADJUST;
        EXPECT_TRUE(WaitFor([&] { return retry.Saw(notDownloaded, true); }));
        EXPECT_TRUE(retry.Saw(DOWNLOADING, false));
    }
    EXPECT_TRUE(m_drawer->calls.empty());
    EXPECT_TRUE(m_tool->refreshes.empty());
    EXPECT_EQ(m_panel->GetPackageName(), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);

    // The sliders still follow the document.
    OneAdjustEffectSettingsWidget* brightness =
        m_panel->findChild<OneAdjustEffectSettingsWidget*>("brightnessWidget");
    emit brightness->valueChangeStarted();
    // The list was still empty before the drag began, so this one refresh comes from the slider.
    EXPECT_EQ(m_tool->refreshes.size(), 1u);
    emit brightness->valueChangeFinished();
    EXPECT_EQ(throws.count(), 0);
}

TEST_F(ClosedMediaServer, WithOnlyTheAdjusterModelAutomaticAdjustmentStaysOff)
{
    // The model must be on disk and in the configuration before the panel exists, because the
    // buttons' set-up looks for it.
    const std::string unavailable = InstallModels({"DeepAdjuster256"}, true);
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    ShowPanel();
    EXPECT_TRUE(WaitFor([&] { return Style(AutoAdjust()) == "needDownload"; }));
    // Off until the missing model's fetch failed; never usable as the feature.
    EXPECT_TRUE(m_autoAdjustStates->Saw(DOWNLOADING, false));
    // One accepted model out of two is not enough: the feature's own tool tip must not appear
    // together with an enabled button.
    EXPECT_FALSE(m_autoAdjustStates->Saw("Autoadjustment tooltip", true));
    EXPECT_FALSE(m_autoAdjustStates->Saw(DOWNLOADING, true));
    m_tool->refreshes.clear();
    QSignalSpy clicked(&AutoAdjust(), &QAbstractButton::clicked);
    // The button is in its failed state here, so this click starts another fetch. That is why the
    // tool tip below is waited for and not read at once.
    Release(AutoAdjust());
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(m_tool->refreshes.empty());
    // Only the model still missing is named.
    EXPECT_TRUE(WaitFor([&] {
        return AutoAdjust().toolTip() ==
               "Resourses are not downloaded!\nThe model ImageQualityAssessment is "
               "missing: it could not be downloaded.";
    })) << AutoAdjust().toolTip().toStdString();
}

TEST_F(ClosedMediaServer, ValidatedModelsEnableTheButtonsAtOnceAndClicksRunTheFeatures)
{
    const std::string unavailable =
        InstallModels({"DeepAdjuster256", "ImageQualityAssessment", "DeepEnhancerJedi", "DeepEnhancerSyth",
                       "DeepHazeDetector256"},
                      true);
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    ShowPanel();
    // Read without a wait, straight after the set-up. The tool tips may follow later, and the
    // flags are read again after them to show that the check did not switch the buttons off.
    EXPECT_TRUE(AutoAdjust().isEnabled());
    EXPECT_TRUE(Hdr().isEnabled());
    EXPECT_TRUE(WaitFor([&] { return AutoAdjust().toolTip() == "Autoadjustment tooltip"; }));
    EXPECT_TRUE(WaitFor([&] { return Hdr().toolTip() == "HDR Lighting Tooltip"; }));
    EXPECT_EQ(Style(AutoAdjust()), "normal");
    EXPECT_EQ(Style(Hdr()), "normal");
    EXPECT_TRUE(AutoAdjust().isEnabled());
    EXPECT_TRUE(Hdr().isEnabled());

    // The refreshes that choose a package (with the reset flag): the end of the work, which reads the
    // document's step back, may refresh the painters too.
    const auto chosen = [this] {
        std::vector<SP<DovizIded::SettingsPainterOneInputEffectStub>> found;
        for (const auto& painter : m_tool->refreshes) {
            if (painter->GetResetBasicFrame())
                found.push_back(painter);
        }
        return found;
    };
    // HDR lighting: the strip's package is chosen, then one run.
    m_tool->refreshes.clear();
    Release(Hdr());
    // The assertion guards the front call below, which is undefined on an empty list.
    ASSERT_FALSE(chosen().empty());
    EXPECT_EQ(chosen().front()->GetPackageName(),
              DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_ENHANCE);
    ASSERT_TRUE(WorkEnded());
    // The whole list is compared, so a second run or a stray call from one click would show up as
    // well.
    EXPECT_EQ(m_drawer->calls, (std::vector<std::string>{"PaintStart(MAX,MAX)", "PaintEffect(false)",
                                                         "PaintStop(MAX,MAX,false)"}));
    // No slider was moved before the click, so this is the level the strip starts with.
    EXPECT_EQ(m_drawer->effects.back().Level, 76);

    // Automatic adjustment always refreshes the painters with the reset flag, in the adjust package.
    for (int click = 0; click < 2; ++click) {
        m_tool->refreshes.clear();
        Release(AutoAdjust());
        // The click's own choice comes first; the end of the work, on a loaded machine already over, reads
        // the document's package back.
        ASSERT_FALSE(chosen().empty());
        EXPECT_EQ(chosen().front()->GetPackageName(),
                  DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
        ASSERT_TRUE(WorkEnded());
    }
}

TEST(AdjustPanelStripHooksTest, TheStripsHooksChooseItsPackageAndApplyChoosesNone)
{
    // Declared before the panel so that it is destroyed after it.
    EditionScope edition;
    auto tool = std::make_shared<PaintToolProbe>();
    auto document = std::make_shared<PanelDocument>();
    SP<EnhanceDrawer> drawer(new EnhanceDrawer());
    document->drawer = drawer;
    AdjustToolsWidget panel(tool);
    panel.show();
    panel.SetWorkspaceController(document);
    auto* strip = panel.findChild<AutoEnhanceWidget*>("HDRLightingWidget");
    ASSERT_TRUE(strip);
    tool->refreshes.clear();

    // Emitting the slider's signal stands for the start of a drag, with no mouse event needed.
    emit strip->findChild<ClickSlider*>("intensitySlider")->sliderPressedBeforeChanged();
    EXPECT_EQ(panel.GetPackageName(), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_ENHANCE);
    ASSERT_EQ(tool->refreshes.size(), 1u);
    EXPECT_TRUE(tool->refreshes[0]->GetResetBasicFrame());

    // Apply names no package: nothing changes and no painter is refreshed.
    tool->refreshes.clear();
    // Gives the strip an enhanced frame to apply, so OnApply has a paint to finish and the drawer
    // sees one stop.
    strip->SetSetings(EnhancedFrame(76));
    strip->OnApply();
    EXPECT_EQ(drawer->Count("PaintStop"), 1);
    EXPECT_TRUE(tool->refreshes.empty());
    // Still the package chosen by the slider press above, which shows that applying did not
    // replace it.
    EXPECT_EQ(panel.GetPackageName(), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_ENHANCE);

    // The strip's failures leave through the panel's throw.
    QSignalSpy throws(&panel, &AdjustToolsWidget::throwEvent);
    // Makes the drawer fail in the middle of a run, after the start. The error arises in the
    // panel's work, so the test waits for its end before it counts.
    drawer->throwOn = "PaintEffect";
    strip->OnClicked();
    ASSERT_TRUE(WaitFor([&] { return !panel.GetWork().IsBusy(); }));
    EXPECT_EQ(throws.count(), 1);
    // The failed run is cancelled exactly once, so the paint that was started does not stay open.
    EXPECT_EQ(drawer->Count("Cancel"), 1);
}

}  // namespace
}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
