// The mediator over the program's application object: the command line, the log levels, the bus
// registrations, the files opened at start, the consent check at every show and the session restore.
#include "MediatorFixture.h"
#include "TirvaneTestSupport.h"

#include <Tirvane/Engine/Application/Application.h>
#include <Tirvane/Engine/Application/Mediator.h>
#include <Tirvane/Engine/IFileUser.h>
#include <Tirvane/UI/MainWindow.h>

#include <QtBridge/Dialogs/AlertBox.h>

#include <TirvaneUtil/DownloadingUtil/ConfigProviderManager.h>
#include <TirvaneUtil/DownloadingUtil/IValidationRequester.h>
#include <TirvaneUtil/DownloadingUtil/ResourceValidatorManager.h>
#include <TirvaneUtil/UI/CoreEventHandlerUI.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Utils/StatisticsEventHandler.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IWorkspaceWindow.h>

#include <AppFrame/Actions/AbstractHandler.h>
#include <AppFrame/Actions/WidgetControlsParser.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <BaseRuntime/Exceptions/Exception.h>
#include <BaseRuntime/Logging/Logging.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <QtBridge/Bus/ObjectsConnector.h>
#include <Testing/LogCapture.h>
#include <Testing/ScopedUserFolders.h>
#include <Testing/WaitForCondition.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::LogCapture;
using Testing::TestArguments;

// Pictures the editor opens and a text file it refuses, in a temporary folder that is the current
// folder while it exists (so that relative names on the command line find them).
class MediatorFiles
{
public:
    // The previous folder is remembered in the initializer list, before the body changes it.
    // Create this object before parsing, because relative names are looked up in the current
    // folder.
    MediatorFiles() : m_previous(QDir::currentPath())
    {
        EXPECT_TRUE(m_folder.isValid());
        // The name -a.jpg starts with a dash on purpose: the same valid picture is an option or a
        // path depending on where it stands on the line.
        for (const char* name :
             {"rudid.jpg", "b.png", "c.jpg", "f.jpg", "-a.jpg", "first.png", "second.png"}) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            EXPECT_TRUE(image.save(m_folder.filePath(QString::fromLatin1(name)),
                                   QString::fromLatin1(name).endsWith(".png") ? "PNG" : "JPG"));
        }
        // Exists on disk but holds no image, which separates "is there" from "can be opened".
        QFile text(m_folder.filePath(QStringLiteral("a.txt")));
        EXPECT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        QDir::setCurrent(m_folder.path());
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time it is removed.
    ~MediatorFiles() { QDir::setCurrent(m_previous); }

    std::string Path(const char* name) const
    {
        return m_folder.filePath(QString::fromLatin1(name)).toStdString();
    }

private:
    QString m_previous;
    QTemporaryDir m_folder;
};

// The argument array lives for this call only, so the returned value must not point into it.
Mediator::CommandLine ParseMediatorLine(const std::vector<std::string>& arguments)
{
    TestArguments line(arguments);
    return Mediator::ParseCommandLine(line.argc(), line.argv());
}

// One line of arguments and what it should yield. An empty inputFile means that nothing is to be
// opened; help tells only whether there is a help text.
struct CommandLineCase
{
    const char* name;
    std::vector<std::string> arguments;
    std::string inputFile;
    bool help;
    std::string startedFrom;
};

// In "-i a.txt b.png c.jpg" the text file is refused, b.png is taken and c.jpg no longer matters.
// The test option swallows rudid.jpg as its value, which leaves c.jpg. A started-from without a
// value voids the whole line, even the good rudid.jpg in front of it.
TEST(MediatorCommandLine, EachArgumentIsADocumentedOptionOrAFilePath)
{
    const MediatorFiles files;
    const std::vector<CommandLineCase> cases = {
        {"one file", {"rudid.jpg"}, "rudid.jpg", false, ""},
        {"first openable in order", {"-i", "a.txt", "b.png", "c.jpg"}, "b.png", false, ""},
        {"missing file skipped", {"missing.jpg", "c.jpg"}, "c.jpg", false, ""},
        {"short help", {"-?"}, "", true, ""},
        {"long help", {"--help"}, "", true, ""},
        {"long help after one dash", {"-help"}, "", true, ""},
        {"long help in capitals", {"--HELP"}, "", true, ""},
        {"abbreviated input", {"--inp", "rudid.jpg"}, "rudid.jpg", false, ""},
        {"input with value adjacent", {"--input-file=c.jpg"}, "c.jpg", false, ""},
        {"unknown long option skipped", {"--no-such-option", "rudid.jpg"}, "rudid.jpg", false, ""},
        {"unknown long option with value", {"--no-such-option=5", "-i", "b.png"}, "b.png", false, ""},
        {"test option takes its value",
         {"--test-customization-config", "rudid.jpg", "c.jpg"},
         "c.jpg",
         false,
         ""},
        {"path after the terminator", {"--", "-a.jpg"}, "-a.jpg", false, ""},
        {"help after the terminator is a path", {"--", "--help"}, "", false, ""},
        {"started-from without value", {"rudid.jpg", "--started-from"}, "", false, ""},
        {"started-from with value", {"--started-from", "X", "f.jpg"}, "f.jpg", false, "X"},
        {"empty line", {}, "", false, ""},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Mediator::CommandLine line = ParseMediatorLine(c.arguments);
        EXPECT_EQ(line.inputFile.utf8string(), c.inputFile);
        // The wording of the help is left to the help tests below; here its presence is enough.
        EXPECT_EQ(!line.helpText.empty(), c.help);
        EXPECT_EQ(line.startedFrom, c.startedFrom);
    }
}

// A line that opens nothing says why: the first file named is kept to be tried (its failure names it),
// and an unknown option that names an existing file is kept to be reported.
TEST(MediatorCommandLine, WhatCannotBeOpenedIsKeptToBeReported)
{
    const MediatorFiles files;
    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
        std::string inputFile;
        std::string unopenedFile;
        std::vector<std::string> takenForOptions;
    };
    // With a.txt and missing.jpg both failing, the first is kept; once b.png opens, a.txt is
    // forgotten. A file taken for an option is listed independently of that, so "-a.jpg c.jpg"
    // both opens c.jpg and reports -a.jpg. An unknown option is listed only if a file has that
    // name.
    const std::vector<Case> cases = {
        {"missing file", {"missing.jpg"}, "", "missing.jpg", {}},
        {"not an image", {"a.txt"}, "", "a.txt", {}},
        {"first of several", {"-i", "a.txt", "missing.jpg"}, "", "a.txt", {}},
        {"an openable one wins", {"a.txt", "b.png"}, "b.png", "", {}},
        {"file read as an option", {"-a.jpg"}, "", "", {"-a.jpg"}},
        {"file read as an option beside a file", {"-a.jpg", "c.jpg"}, "c.jpg", "", {"-a.jpg"}},
        {"file after the terminator", {"--", "-a.jpg"}, "-a.jpg", "", {}},
        {"unknown option naming nothing", {"--no-such-option"}, "", "", {}},
        {"empty line", {}, "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mediator::CommandLine line = ParseMediatorLine(c.arguments);
        EXPECT_EQ(line.inputFile.utf8string(), c.inputFile);
        EXPECT_EQ(line.unopenedFile.utf8string(), c.unopenedFile);
        EXPECT_EQ(line.filesTakenForOptions, c.takenForOptions);
    }
}

// The photo read ahead at the start is the first file named that is on disk, whatever its kind: the
// mediator asks later whether it opens.
TEST(MediatorCommandLine, TheFileReadAheadIsTheFirstNamedThatIsOnDisk)
{
    const MediatorFiles files;
    // Created in the temporary folder, which is the current one by now. It has the name of a
    // picture, so a test of the name or of mere existence would let it through.
    QDir().mkdir(QStringLiteral("folder.jpg"));
    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
        std::string file;
    };
    // For "a.txt b.png" this answers a.txt, while the full parse above chooses b.png: the question
    // here is whether the file is on disk, not whether it opens. An option without its value gives
    // an empty result, as in the full parse.
    const std::vector<Case> cases = {
        {"one file", {"rudid.jpg"}, "rudid.jpg"},
        {"not a picture still named", {"a.txt", "b.png"}, "a.txt"},
        {"missing file skipped", {"missing.jpg", "c.jpg"}, "c.jpg"},
        {"folder skipped", {"folder.jpg", "c.jpg"}, "c.jpg"},
        {"input option", {"-i", "f.jpg"}, "f.jpg"},
        {"test option takes its value", {"--test-customization-config", "rudid.jpg", "c.jpg"}, "c.jpg"},
        {"file read as an option", {"-a.jpg"}, ""},
        {"path after the terminator", {"--", "-a.jpg"}, "-a.jpg"},
        {"missing value", {"f.jpg", "--started-from"}, ""},
        {"help only", {"--help"}, ""},
        {"empty line", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestArguments line(c.arguments);
        EXPECT_EQ(Mediator::FirstFileNamed(line.argc(), line.argv()).utf8string(), c.file);
    }
}

// The usable f.jpg in front must be dropped as well, so a line that is only half understood has no
// effect.
TEST(MediatorCommandLine, AMissingValueIsOneWarningAndNothingIsUsed)
{
    const MediatorFiles files;
    LogCapture log;
    const Mediator::CommandLine line = ParseMediatorLine({"f.jpg", "--started-from"});
    EXPECT_TRUE(line.inputFile.empty());
    EXPECT_TRUE(line.startedFrom.empty());
    ASSERT_EQ(log.Lines(google::GLOG_WARNING).size(), 1u);
    // The single warning has to name the option, so the user can find what is incomplete.
    EXPECT_NE(log.Lines(google::GLOG_WARNING).front().find("started-from"), std::string::npos);
}

TEST(MediatorCommandLine, TheHelpBoxIsSingleSpacedAndNamesTheValueFilename)
{
    const std::string help = ParseMediatorLine({"--help"}).helpText;
    // Makes sure the raw listing contains the placeholder at all; otherwise the checks on its
    // replacement would prove little.
    EXPECT_NE(help.find("arg"), std::string::npos) << help;
    const QString text = Mediator::HelpBoxText(QString::fromStdString(help));
    EXPECT_TRUE(text.startsWith("Allowed options:\n")) << text.toStdString();
    // Two spaces in a row may not remain anywhere, so the column padding of the listing is reduced
    // to single spaces.
    EXPECT_FALSE(text.contains("  ")) << text.toStdString();
    EXPECT_TRUE(text.contains("-? [ --help ] show this message\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("-i [ --input-file ] [filename] input file\n")) << text.toStdString();
    // Options meant for other programs or for tests are accepted on the line but kept out of the
    // text shown to users.
    EXPECT_FALSE(text.contains("started-from")) << text.toStdString();
    EXPECT_FALSE(text.contains("test-")) << text.toStdString();
}

TEST(MediatorCommandLine, OnlyTheValuePlaceholderIsReplacedNotWordsOfDescriptions)
{
    struct Case
    {
        const char* listing;
        const char* shown;
    };
    // In these listings one space precedes the placeholder and a wider gap the description. So "-i
    // [ --input-file ] arg   target argument, arg" changes its first arg and keeps the last, and
    // "-? [ --help ]    arg is shown" keeps its arg. The last case has arg inside "garbage" and
    // "cargo", where it must stay.
    const Case cases[] = {
        {"Allowed options:\n  -i [ --input-file ] arg   target argument, arg\n",
         "Allowed options:\n -i [ --input-file ] [filename] target argument, arg\n"},
        {"Options:\n  --output arg     large arg\n  -? [ --help ]    arg is shown\n",
         "Options:\n --output [filename] large arg\n -? [ --help ] arg is shown\n"},
        {"Options:\n  --a-very-long-option-name arg\n                        arg of the option\n",
         "Options:\n --a-very-long-option-name [filename]\n arg of the option\n"},
        {"Options:\n  -x arg\n", "Options:\n -x [filename]\n"},
        {"Options:\n  --garbage         cargo\n", "Options:\n --garbage cargo\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing);
        EXPECT_EQ(Mediator::HelpBoxText(QString::fromLatin1(c.listing)).toStdString(), c.shown);
    }
}

// A stand-in editing window that records the files of the documents it is handed.
class RecordingWorkspaceWindow : public IWorkspaceWindow
{
public:
    // The answers from here on are empty ones: the tests follow the documents handed over, not the
    // actions of an editing window.
    QAction* GetAction(int) const override { return nullptr; }
    std::vector<QAction*> GetActions(int) const override { return {}; }
    void AddAction(MenuActionType, QAction*) override {}
    // The hand-over of a document is the moment that gets recorded. The base class is called
    // first, so the window still behaves as a user of the workspace.
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override
    {
        IWorkspaceUser::SetWorkspaceController(controller);
        // The controller is held weakly: an expired or empty one gives null and is not recorded.
        // The folder is cut off the name, so a test can compare with "first.png" wherever the
        // temporary folder lies.
        if (const auto document = controller.lock())
            opened.push_back(QFileInfo(document->GetOriginalFileName()).fileName().toStdString());
    }
    // Agrees to drop changes, so a second document can replace the first without a question.
    bool DiscardUnsavedChanges() override { return true; }
    void AddWorkspaceUser(IWorkspaceUser*) override {}
    void EditMainMenuSetup(QMenu*) override {}
    void EditContextMenuSetup(QMenu*) override {}
    std::vector<std::string> GetLoadedPlugins() const override { return {}; }

    std::vector<std::string> opened;
};

// Puts the recording window in the place where the mediator looks for the editing window, so
// opening a file needs no real editor.
class WindowWithEditing : public MainWindow
{
public:
    IWorkspaceWindow* GetWorkspaceWindow() const override { return &editing; }

    // Mutable because the const getter above has to return a pointer through which it can be
    // changed.
    mutable RecordingWorkspaceWindow editing;
};

// Takes over the session restore: records what it is asked and throws what it is told.
class RestoreRecordingMediator : public Mediator
{
public:
    using Mediator::Mediator;

    std::vector<std::pair<std::string, std::string>> restored;
    // Empty by default, in which case the restore succeeds. A test sets it to throw a chosen
    // exception from inside the restore.
    std::function<void()> failure;

protected:
    void RestoreSession(const ioPath& path, const std::string& sessionId) override
    {
        // Recorded before the failure is thrown, so a failing call is counted too.
        restored.emplace_back(path.utf8string(), sessionId);
        if (failure)
            failure();
    }
};

// The other side of the mediator's bus channels.
class MediatorBusPeer : public QObject
{
    Q_OBJECT

public:
    // Create the peer before the mediator is initialized, or the announcement made then would find
    // no receiver.
    MediatorBusPeer()
    {
        namespace Channels = TirvaneInt::IObjectsConnectorID;
        using Util::ObjectsConnector;
        ObjectsConnector::registerReceiver(Channels::ENABLE_OPEN_FILES, this, SLOT(OnOpenFilesEnabled(bool)),
                                           false);
        ObjectsConnector::registerReceiver(
            Channels::TRACK_EVENT_STRING, this,
            SLOT(OnTrack(const std::string&, const DovizIded::ParamListString&)), false);
        ObjectsConnector::registerEmitter(Channels::WIDGET_CREATED, this, SIGNAL(widgetCreated(QWidget*)),
                                          false);
    }
    // Takes back the same three registrations with the same signatures. Tests make a peer per
    // case, and one left registered would stay on the bus after its end.
    ~MediatorBusPeer() override
    {
        namespace Channels = TirvaneInt::IObjectsConnectorID;
        using Util::ObjectsConnector;
        ObjectsConnector::unregisterReceiver(Channels::ENABLE_OPEN_FILES, this,
                                             SLOT(OnOpenFilesEnabled(bool)));
        ObjectsConnector::unregisterReceiver(
            Channels::TRACK_EVENT_STRING, this,
            SLOT(OnTrack(const std::string&, const DovizIded::ParamListString&)));
        ObjectsConnector::unregisterEmitter(Channels::WIDGET_CREATED, this, SIGNAL(widgetCreated(QWidget*)));
    }

    std::vector<bool> openFilesEnabled;
    std::vector<std::string> tracked;

signals:
    // Emitted by the test itself to play the part of a panel that announces its widget; the body
    // comes from the generated code included at the end.
    void widgetCreated(QWidget* widget);

public slots:
    void OnOpenFilesEnabled(bool enabled) { openFilesEnabled.push_back(enabled); }
    // Keeps the name and ignores the parameters, which is enough to show that an event came
    // through the channel.
    void OnTrack(const std::string& event, const DovizIded::ParamListString&) { tracked.push_back(event); }
};

// Records the objects tagged "mediatorTag" the button parser is handed.
class TagRecorder : public App::AbstractHandler
{
public:
    // The tag is the name of a dynamic property that a test sets on its buttons; widgets without
    // it are not handed to this handler.
    TagRecorder() { m_tags << QStringLiteral("mediatorTag"); }
    void handle(QObject* object) override { handled.append(object->objectName()); }
    void update() override {}

    QStringList handled;
};

// Uses the mediator that records session restores, so a test can start it without loading a
// session.
class MediatorTest : public Testing::MediatorFixture
{
protected:
    std::unique_ptr<RestoreRecordingMediator> MakeMediator(const std::vector<std::string>& arguments)
    {
        return MakeMediatorOf<RestoreRecordingMediator>(arguments);
    }
};

TEST_F(MediatorTest, OpeningFilesIsEnabledUnlessTheCompanionStartedTheEditor)
{
    struct Case
    {
        std::vector<std::string> arguments;
        bool enabled;
    };
    for (const Case& c : {Case{{}, true}, Case{{"--started-from", "zelbor:albivo:3.0:albivo"}, false}}) {
        SCOPED_TRACE(c.enabled);
        // Declared before the mediator and the window, so it hears the first announcement and is
        // destroyed after both.
        MediatorBusPeer peer;
        auto mediator = MakeMediator(c.arguments);
        MainWindow window;
        mediator->Initialize(&window, nullptr);
        // The exact list of one also rules out a second announcement during the same
        // initialization.
        EXPECT_EQ(peer.openFilesEnabled, std::vector<bool>{c.enabled});
        EXPECT_EQ(application().GetMainWindow(), &window);

        // The document owner's statistics handler is the application's, and the window's error display
        // publishes to it.
        const auto statistics = application().GetStatisticsEventHandler();
        ASSERT_NE(statistics, nullptr);
        std::vector<DovizIded::IStatisticsEventHandler*> listeners;
        // Collects the listeners by visiting them, then compares pointers: the application's
        // handler must be there once and be alone.
        window.GetCoreEventHandler()->PerformForEachEventHandler(
            [&listeners](DovizIded::IStatisticsEventHandler* listener) { listeners.push_back(listener); });
        EXPECT_EQ(listeners, std::vector<DovizIded::IStatisticsEventHandler*>{statistics.get()});

        // The statistics channel carries the mediator's events.
        emit mediator->trackEventString("event", {});
        EXPECT_EQ(peer.tracked, std::vector<std::string>{"event"});
    }
}

// Answers nothing: the validator is only asked whether it runs.
class SilentRequester : public IValidationRequester
{
public:
    void Response(bool) override {}
};

// Uses a log message as the probe. The warning that no validator runs must be missing inside the
// inner block, where the mediator lives, and must appear for the same request after the block has
// destroyed it.
TEST_F(MediatorTest, TheServicesLiveExactlyAsLongAsTheMediator)
{
    const QString resource = QStringLiteral("/nowhere/resource.bin");
    const std::string noValidator = "\"/nowhere/resource.bin\", no resource validator runs";
    SilentRequester requester;
    {
        auto mediator = MakeMediator({});
        FLAGS_minloglevel = google::GLOG_INFO;  // the mediator leaves only errors on
        // The configuration list is being fetched into its folder.
        EXPECT_TRUE(QDir(GetConfigsPath()).exists());
        LogCapture log;
        ValidateResource(&requester, resource);
        // Withdraws the request at once, as the test waits for no answer.
        UnRegisterValidateResource(&requester, resource);
        EXPECT_FALSE(log.Has(google::GLOG_WARNING, noValidator));
    }
    // The level lowered inside the block is a process-wide setting and still applies here, so the
    // warning can be captured.
    LogCapture log;
    ValidateResource(&requester, resource);
    EXPECT_TRUE(log.Has(google::GLOG_WARNING, noValidator));
}

TEST_F(MediatorTest, HelpAskedForIsShownInABoxWhenTheApplicationStarts)
{
    auto mediator = MakeMediator({"--help"});
    MainWindow window;
    mediator->Initialize(&window, nullptr);

    // Closes the box once it is up and keeps its text and parent.
    QString shown;
    QWidget* parent = nullptr;
    // The help box blocks the start call below in its own event loop; this timer runs inside that
    // loop and is what ends it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text().replace("<br>", "\n");  // the box shows line breaks as breaks
            parent = box->parentWidget();
            box->accept();
        }
    });
    closer.start(10);
    mediator->HandleApplicationStarted();
    // Stopped as soon as the call returns, so it does not close a later message box. If no box
    // came up, the text is still empty and the checks below fail.
    closer.stop();

    EXPECT_TRUE(shown.startsWith("Allowed options:\n")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("-i [ --input-file ] [filename] input file")) << shown.toStdString();
    EXPECT_EQ(parent, &window);
}

TEST_F(MediatorTest, ButtonsOfAPanelAnnouncedLaterAreBound)
{
    auto* recorder = new TagRecorder();
    // Added before the mediator is initialized, because that is when the window's own buttons are
    // handed to the handlers.
    application().controlsParser()->addHandler(recorder);
    MediatorBusPeer peer;
    auto mediator = MakeMediator({});
    MainWindow window;
    auto* own = new QPushButton(&window);
    own->setObjectName("windowButton");
    own->setProperty("mediatorTag", "x");
    mediator->Initialize(&window, nullptr);
    // Other buttons of the window carry no such property, so this name has to be the only one.
    EXPECT_EQ(recorder->handled, QStringList{"windowButton"});

    QWidget panel;
    auto* button = new QPushButton(&panel);
    button->setObjectName("panelButton");
    button->setProperty("mediatorTag", "y");
    emit peer.widgetCreated(&panel);
    // The window's button still appears once: announcing a panel binds that panel's buttons and
    // does not go through the window again.
    EXPECT_EQ(recorder->handled, (QStringList{"windowButton", "panelButton"}));
}

TEST_F(MediatorTest, TheFilterFileOpensAtInitializeTheCommandLineFileAtTheFirstShowOnly)
{
    const MediatorFiles files;
    auto mediator = MakeMediator({files.Path("second.png")});
    int consentChecks = 0;
    QWidget* consentParent = nullptr;
    WindowWithEditing window;
    // Replaces the consent prompt by a counter, so the test sees how often and over which window
    // it would have been asked.
    mediator->SetConsentCheck([&](QWidget* parent) {
        ++consentChecks;
        consentParent = parent;
    });
    IFileUser filter;
    filter.SetFile(QString::fromStdString(files.Path("first.png")));

    // The filter's file opens here, before the window is visible, whereas the command line's file
    // waits for the first show.
    mediator->Initialize(&window, &filter);
    EXPECT_EQ(window.editing.opened, std::vector<std::string>{"first.png"});
    // The file has been taken out of the filter, so it cannot be opened a second time from there.
    EXPECT_TRUE(filter.PopFile().isEmpty());
    EXPECT_EQ(consentChecks, 0);

    window.show();
    EXPECT_EQ(window.editing.opened, (std::vector<std::string>{"first.png", "second.png"}));
    EXPECT_EQ(consentChecks, 1);
    EXPECT_EQ(consentParent, &window);

    // A show after a hide leaves the user's document alone; consent is still checked.
    window.hide();
    window.show();
    EXPECT_EQ(window.editing.opened, (std::vector<std::string>{"first.png", "second.png"}));
    EXPECT_EQ(consentChecks, 2);
}

// What the command line names and cannot be opened reaches the user as the error alert of the main
// window, naming the file; the window stays usable.
class MediatorOpenFailureTest : public MediatorTest
{
protected:
    // The alert texts shown while the editor starts with the arguments (run from the folder).
    std::vector<QString> StartWith(const std::vector<std::string>& arguments, const QTemporaryDir& folder)
    {
        // The folder is current only while the mediator is made, which is when the arguments are
        // read. That lets a relative name such as -dash.jpg be found, and the process is back in
        // its old folder before the window opens.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        auto mediator = MakeMediator(arguments);
        QDir::setCurrent(previous);
        MainWindow window;
        std::vector<QString> boxes;
        // Set before the initialization, so the first alert already comes here and no real modal
        // box is left waiting.
        window.GetCoreEventHandler()->SetAlertRunner([&boxes](Util::AlertBox& box) {
            boxes.push_back(box.text());
            return QMessageBox::Ok;
        });
        mediator->Initialize(&window, nullptr);
        window.show();
        Testing::WaitForCondition([&boxes] { return !boxes.empty(); }, OPEN_FAILURE_WAIT_MS);
        // The wait ends at the first alert. One more pass over the events lets a second one show
        // up, which the callers' size check of 1 would then catch.
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.isEnabled());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        return boxes;
    }

    static const int OPEN_FAILURE_WAIT_MS = 10000;
};

TEST_F(MediatorOpenFailureTest, EachFileTheCommandLineCannotOpenIsNamedInTheAlert)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Returns the full path, ready to be used as an argument that does not depend on the current
    // folder.
    const auto write = [&folder](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return folder.filePath(QString::fromLatin1(name)).toStdString();
    };
    // A fixed pattern instead of random data, so each run sees the same bytes: index 0 gives 17,
    // index 1 gives 148, and index 2 gives 279 % 251 = 28. The first byte is not that of a PNG
    // file, and 255, with which a JPEG starts, cannot occur.
    QByteArray noise(4096, 0);
    for (int index = 0; index < noise.size(); ++index)
        noise[index] = static_cast<char>((index * 131 + 17) % 251);
    const std::string random = write("random.png", noise);
    const std::string empty = write("empty.jpg", QByteArray());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.jpg")));
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    // A valid picture, so the alert for it can be caused by its name alone.
    ASSERT_TRUE(photo.save(folder.filePath(QStringLiteral("-dash.jpg")), "JPG"));

    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
        QString named;   // what the alert names
        QString reason;  // and why
    };
    // The reasons differ by case: damaged content, no content, no file and a folder each have
    // their own text. The alert for a file read as an option shows a command instead.
    const QString damaged = QStringLiteral("corrupted or in an unsupported file format");
    const std::vector<Case> cases = {
        {"random bytes named .png", {random}, QStringLiteral("'random.png'"), damaged},
        {"empty .jpg", {empty}, QStringLiteral("'empty.jpg'"), QStringLiteral("The file is empty.")},
        {"path that does not exist",
         {folder.filePath("missing.jpg").toStdString()},
         QStringLiteral("'missing.jpg'"),
         QStringLiteral("The file does not exist.")},
        {"folder",
         {folder.filePath("folder.jpg").toStdString()},
         QStringLiteral("'folder.jpg'"),
         QStringLiteral("It is a folder, not an image file.")},
        {"file read as an option",
         {"-dash.jpg"},
         QStringLiteral("'-dash.jpg'"),
         QStringLiteral("glimmora --")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QString> boxes = StartWith(c.arguments, folder);
        // One alert per start, and a fatal check because front() needs an entry.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes.front().contains(c.named)) << boxes.front().toStdString();
        EXPECT_TRUE(boxes.front().contains(c.reason)) << boxes.front().toStdString();
    }
    // The option's alert says how to open the file.
    const std::vector<QString> boxes = StartWith({"-dash.jpg"}, folder);
    ASSERT_EQ(boxes.size(), 1u);
    // Checks the complete command with the terminator in front of the name, the form that the
    // command-line tests above show to be read as a path.
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("glimmora -- -dash.jpg")))
        << boxes.front().toStdString();
}

TEST_F(MediatorOpenFailureTest, AFileWithoutReadPermissionIsNamedInTheAlert)
{
    // Permission bits do not keep the superuser from reading, so the failure under test would not
    // happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("locked.jpg"));
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(path, "JPG"));
    // The picture is valid and present but has no read bit, which leaves the permission as the one
    // cause of the failure.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    const std::vector<QString> boxes = StartWith({path.toStdString()}, folder);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("'locked.jpg'"))) << boxes.front().toStdString();
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("permission"))) << boxes.front().toStdString();
}

TEST_F(MediatorTest, LogLevelsFollowTheEnvironmentElseTheExtendedLogChoice)
{
    struct Case
    {
        const char* name;
        const char* environmentVerbosity;  // null: not set
        int v;
        int minLevel;
        int bufLevel;
    };
    // Matches no expected level, so a buffer level that is still 7 was really left alone.
    const int untouched = 7;
    const int before = google::GLOG_WARNING;
    // The environment's verbosity is taken over and the minimum level stays as it was. At 30
    // buffering is also switched off with -1, while 29 leaves it. Without the variable the stored
    // choice decides, and in fresh preferences that means verbosity 0 and errors only.
    const Case cases[] = {
        {"environment 30", "30", 30, before, -1},
        {"environment 29", "29", 29, before, untouched},
        {"no environment", nullptr, 0, google::GLOG_ERROR, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.environmentVerbosity)
            qputenv("GLOG_v", c.environmentVerbosity);
        else
            qunsetenv("GLOG_v");
        // Set anew for each case, since the flags belong to the process and would carry over from
        // the case before.
        FLAGS_v = 5;
        FLAGS_minloglevel = before;
        FLAGS_logbuflevel = untouched;
        Mediator::SetupLog();
        EXPECT_EQ(FLAGS_v, c.v);
        EXPECT_EQ(FLAGS_minloglevel, c.minLevel);
        EXPECT_EQ(FLAGS_logbuflevel, c.bufLevel);
    }
    // The mediator sets them when it is made.
    qputenv("GLOG_v", "30");
    // Spoiled once more, so that the -1 below must come from making the mediator and not from the
    // direct calls above.
    FLAGS_logbuflevel = untouched;
    auto mediator = MakeMediator({});
    EXPECT_EQ(FLAGS_logbuflevel, -1);
}

TEST_F(MediatorTest, TheLastSessionIsAskedForWithTheStoredFileAndSessionErrorsAreLogged)
{
    auto mediator = MakeMediator({});
    MainWindow window;
    mediator->Initialize(&window, nullptr);
    const auto settings = application().GetSettingsManager();
    const std::string fileKey =
        RudidUtil::Settings::Name(DovizIded::Settings::OPEN, DovizIded::Settings::FILE, "");
    const std::string idKey =
        RudidUtil::Settings::Name(DovizIded::Settings::SESSION, DovizIded::Settings::ID, "");

    // Nothing stored: empty path and identifier, as they are. Relayed from the main window.
    ASSERT_FALSE(settings->HasKey(fileKey));
    // Sent through the window's signal, whereas the second request calls the mediator directly.
    // Both end up in the same list, so the relay is checked along the way.
    emit window.restoreLastSession();
    settings->SetString(fileKey, "/photos/last.jpg");
    settings->SetString(idKey, "session-7");
    mediator->RestoreLastSession();
    // The order shows that the settings are read at each request: the first finds nothing stored,
    // the second the values written in between.
    EXPECT_EQ(mediator->restored, (std::vector<std::pair<std::string, std::string>>{
                                      {"", ""}, {"/photos/last.jpg", "session-7"}}));

    struct Case
    {
        const char* name;
        std::function<void()> failure;
        std::string logged;
    };
    // The logged line has two parts joined by a full stop and a space. A described exception gives
    // its text for both; one without a description gives its type name and "Unknown error". The
    // type name differs between compilers, so it is computed here.
    const std::vector<Case> cases = {
        {"described", [] { throw Zelbor::Exception("the session is damaged"); },
         "the session is damaged. the session is damaged"},
        {"not described", [] { throw Zelbor::Exception(); },
         std::string(typeid(Zelbor::Exception).name()) + ". Unknown error"},
    };
    FLAGS_minloglevel = google::GLOG_INFO;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mediator->failure = c.failure;
        // A capture per case, so the comparison sees the lines of this failure alone.
        LogCapture log;
        EXPECT_NO_THROW(mediator->RestoreLastSession());
        EXPECT_EQ(log.Lines(google::GLOG_ERROR), std::vector<std::string>{c.logged});
    }
    // Other exceptions are not the mediator's to catch.
    mediator->failure = [] { throw std::runtime_error("elsewhere"); };
    // An exception of a foreign type has to pass through unchanged, so that a failure elsewhere is
    // not hidden behind a log line.
    EXPECT_THROW(mediator->RestoreLastSession(), std::runtime_error);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

#include "MediatorTest.moc"
