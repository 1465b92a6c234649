// The project commands over the bus with the real document owner and editing core: which project belongs
// to the current document, the recent list, the project dialogs and the overwrite question.
#include "WorkspaceControllerProviderTestSupport.h"
#include <Testing/WorkspaceWindowDouble.h>

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerHelper.h>
#include <TirvaneUtil/Workspace/WorkspaceProjectManager.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <Document/AtomicFileWriter.h>

#include <Testing/LogCapture.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

// Plays the rest of the application on the bus: emitting one of its signals runs the receivers
// registered for that channel, and its slots count two notifications. SIGNAL and SLOT turn
// signatures into strings that are matched at run time, so a changed signal or slot still compiles
// when its registration no longer fits. Q_OBJECT in a source file is also why the moc output is
// included at the end.
class ProjectBus : public QObject
{
    Q_OBJECT

public:
    ProjectBus()
    {
        using Util::ObjectsConnector;
        namespace Channels = Workspace::IObjectsConnectorID;
        ObjectsConnector::registerEmitter(Channels::OPEN_PROJECT, this, SIGNAL(openProject(QString)));
        ObjectsConnector::registerEmitter(Channels::OPEN_PROJECT_AS, this, SIGNAL(openProjectAs()));
        ObjectsConnector::registerEmitter(Channels::SAVE_PROJECT, this, SIGNAL(saveProject(QString)));
        ObjectsConnector::registerEmitter(Channels::SAVE_PROJECT_AS, this, SIGNAL(saveProjectAs()));
        ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::OPEN_FILE, this,
                                          SIGNAL(openFile(QString)));
        ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::RECENT_PROJECTS_CHANGED, this,
                                           SLOT(OnRecentChanged()));
        ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::SAVE_FILE_BEFORE, this,
                                           SLOT(OnSaveBefore()));
    }

    // Project sets recentChanged back to 0 after its own save; saveBefore is never set back and
    // counts from the start of the test.
    int recentChanged = 0;
    int saveBefore = 0;

signals:
    void openProject(const QString& path);
    void openProjectAs();
    void saveProject(const QString& path);
    void saveProjectAs();
    void openFile(const QString& path);

public slots:
    void OnRecentChanged() { ++recentChanged; }
    void OnSaveBefore() { ++saveBefore; }
};

// What a modal dialog showed before the test answered it.
struct Shown
{
    // "open" or "save" for a file dialog, "question" for a message box, and empty for any other
    // modal widget.
    QString kind;
    QString folder;
    // The first selected file of a file dialog, or the text of a message box.
    QString selection;
    QStringList filters;
    QString suffix;
};

// Runs the real WorkspaceControllerHelper and its project manager against a window double, with
// ProjectBus sending the commands. The helper owns the manager as a child object, so m_manager is
// a plain pointer that is valid only while m_helper lives.
class WorkspaceProjectManagerTest : public ProviderFixture
{
protected:
    // The home scope is set up before the helper and taken down after it, so it covers the
    // helper's whole life. The recent list is emptied before the helper starts, and pending events
    // are processed before the manager is looked up.
    void SetUp() override
    {
        ProviderFixture::SetUp();
        m_home = std::make_unique<Zelbor::Testing::HomeScope>();
        MainSettings().SetString(RecentKey(), std::string());
        m_helper = std::make_unique<WorkspaceControllerHelper>(WorkspaceControllerHelper::Initializer{});
        m_helper->Initialize(&m_window);
        QCoreApplication::processEvents();
        m_manager = m_helper->findChild<WorkspaceProjectManager*>();
        ASSERT_NE(m_manager, nullptr);
    }
    // Undoes SetUp in reverse. The recent list is stored in the settings and not in the helper, so
    // it is emptied again to leave nothing for the next test.
    void TearDown() override
    {
        m_helper.reset();
        MainSettings().SetString(RecentKey(), std::string());
        m_home.reset();
        ProviderFixture::TearDown();
    }
    static std::string RecentKey()
    {
        return RudidUtil::Settings::Name(DovizIded::Settings::RECENT_PROJECTS, DovizIded::Settings::FILES,
                                         std::string());
    }
    // Returns the whole stored list as one string, which equals the project's path when exactly
    // one project is listed.
    static QString Recent() { return QString::fromStdString(MainSettings().GetString(RecentKey(), "")); }

    // A project of a small image, written through the document.
    QString Project(const QString& name)
    {
        emit m_bus.openFile(QString::fromStdString(Image(name)));
        const QString path = m_folder.filePath(name + ".glimmora");
        IWorkspaceController::SaveSettings settings;
        settings.path = path;
        EXPECT_EQ(
            m_helper->findChild<WorkspaceProjectManager*>()->GetWorkspaceController(true)->Save(settings),
            IWorkspaceController::SAVE_WRITTEN);
        emit m_bus.openFile(QString());
        // The document's own save lists the project; the tests look at what the manager does.
        MainSettings().SetString(RecentKey(), std::string());
        // The save above may already have been counted, so the counter is set back last and the
        // test starts from zero.
        m_bus.recentChanged = 0;
        return path;
    }

    // Answers the next modal dialog with answer and records what it showed.
    void Answer(const std::function<void(QWidget*)>& answer)
    {
        // Call this before the command that opens the dialog: a modal dialog blocks its caller in
        // a nested event loop, and the timer fires inside that loop. The helper is the timer's
        // parent, so a poll that never meets a dialog is deleted with it.
        auto* poll = new QTimer(m_helper.get());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [this, poll, answer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            // The poll stops before it answers, because the answer may open another dialog that
            // this timer must not answer too. It is deleted later since its own signal is still
            // being delivered.
            poll->stop();
            poll->deleteLater();
            Shown shown;
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                shown.kind = dialog->acceptMode() == QFileDialog::AcceptSave ? "save" : "open";
                shown.folder = dialog->directory().absolutePath();
                // value(0) gives an empty string when nothing is selected, where indexing would go
                // out of range.
                shown.selection = dialog->selectedFiles().value(0);
                shown.filters = dialog->nameFilters();
                shown.suffix = dialog->defaultSuffix();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                shown.kind = "question";
                shown.selection = box->text();
            }
            // Recorded before the answer runs, since answering closes the dialog and may bring up
            // the next one, which belongs after this one in the list.
            m_shown.push_back(shown);
            answer(modal);
        });
        poll->start();
    }
    static std::function<void(QWidget*)> Click(const QString& text)
    {
        return [text](QWidget* modal) {
            for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
                if (button->text() == text && button->isVisible()) {
                    button->click();
                    return;
                }
            }
            // Without a matching button the dialog is closed as well as reported; otherwise its
            // event loop would go on and the test would hang.
            ADD_FAILURE() << "no button " << text.toStdString();
            modal->close();
        };
    }
    // accept is called by name through the meta-object because QFileDialog declares it protected.
    static void Accept(QWidget* modal) { QMetaObject::invokeMethod(modal, "accept"); }
    static void Reject(QWidget* modal) { modal->close(); }

    std::unique_ptr<Zelbor::Testing::HomeScope> m_home;
    WorkspaceWindowDouble m_window;
    ProjectBus m_bus;
    std::unique_ptr<WorkspaceControllerHelper> m_helper;
    WorkspaceProjectManager* m_manager = nullptr;
    std::vector<Shown> m_shown;
};

// The project path follows the current document: opening a plain image clears it. The recent list
// was reported once for the project and must not be reported again for the image.
TEST_F(WorkspaceProjectManagerTest, AnOpenedProjectIsKeptAndListedUntilTheNextDocument)
{
    const QString project = Project("holiday");
    emit m_bus.openProject(project);
    EXPECT_EQ(m_manager->GetProjectPath(), project);
    EXPECT_EQ(Recent(), project);
    EXPECT_EQ(m_bus.recentChanged, 1);
    ASSERT_NE(m_manager->GetWorkspaceController(false), nullptr);

    emit m_bus.openFile(QString::fromStdString(Image("other")));
    EXPECT_TRUE(m_manager->GetProjectPath().isEmpty());
    EXPECT_EQ(m_bus.recentChanged, 1);
}

// A project whose document does not arrive (the open fails, or the user keeps the current document) is
// neither kept nor listed: saving the project would otherwise write another document over it.
TEST_F(WorkspaceProjectManagerTest, AProjectThatDoesNotOpenIsNeitherKeptNorListed)
{
    // An existing file with the wrong content, so the open fails on what it reads and not on a
    // missing file.
    QFile broken(m_folder.filePath("broken.glimmora"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no project");
    broken.close();
    const QString project = Project("kept");
    // Leaves a document open, so that there is something the user can choose to keep in the second
    // case.
    emit m_bus.openFile(QString::fromStdString(Image("current")));

    struct Case
    {
        const char* name;
        QString path;
        // What the window double replies when asked. The broken file gets a yes, so only its
        // content can stop it; the good project gets a no, so only the refusal can.
        bool answer;
    } const cases[] = {{"broken", broken.fileName(), true}, {"cancelled", project, false}};
    for (const Case& c : cases) {
        m_window.onQuestion = [&c] { return c.answer; };
        emit m_bus.openProject(c.path);
        EXPECT_TRUE(m_manager->GetProjectPath().isEmpty()) << c.name;
        EXPECT_TRUE(Recent().isEmpty()) << c.name;
        EXPECT_EQ(m_bus.recentChanged, 0) << c.name;
    }
}

TEST_F(WorkspaceProjectManagerTest, TheSaveDialogStartsInTheProjectFolderWithTheDocumentsName)
{
    const QString folder = GetDefaultSaveProjectFolder();
    // The folder must be missing at the start, or the later check could not show that saving
    // created it.
    ASSERT_FALSE(QDir(folder).exists());

    // The open dialog creates nothing.
    Answer(&Reject);
    emit m_bus.openProjectAs();
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0].kind, "open");
    EXPECT_FALSE(QDir(folder).exists());

    const QString beach = m_folder.filePath("images/beach.jpg");
    // The image is saved again under a plain name in another folder, so the suggested name must
    // come from beach.jpg with its extension replaced, and the folder from the project default and
    // not from the image.
    ASSERT_TRUE(QImage(QString::fromStdString(Image("beach-source"))).save(beach));
    emit m_bus.openFile(beach);
    const QString target = folder + "/beach.glimmora";
    // Accepting without typing anything shows that the suggested folder and name are enough to
    // write the file.
    Answer(&Accept);
    // An empty path asks for a target through the dialog. The dialog is entry 1, because entry 0
    // is the open dialog rejected earlier.
    emit m_bus.saveProject(QString());
    ASSERT_EQ(m_shown.size(), 2u) << "no overwrite question first";
    EXPECT_EQ(m_shown[1].kind, "save");
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(QDir(m_shown[1].folder), QDir(folder));
    EXPECT_EQ(QFileInfo(m_shown[1].selection).fileName(), "beach.glimmora");
    EXPECT_EQ(m_shown[1].filters, QStringList{"Zelbor photo project (*.glimmora)"});
    EXPECT_EQ(m_shown[1].suffix, "glimmora");
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(m_manager->GetProjectPath().toStdString(), target.toStdString());
    EXPECT_EQ(m_bus.saveBefore, 1);
    EXPECT_EQ(m_bus.recentChanged, 2) << "the document's save and the manager";
}

TEST_F(WorkspaceProjectManagerTest, TheOverwriteQuestionDecidesWhatIsSaved)
{
    emit m_bus.openFile(QString::fromStdString(Image("question")));
    struct Case
    {
        // The text of the button to press; an empty text closes the box without pressing any.
        const char* button;
        bool saved;
        bool dialog;
    } const cases[] = {
        {"Yes", true, false}, {"Save As...", false, true}, {"No", false, false}, {"", false, false}};
    for (const Case& c : cases) {
        m_shown.clear();
        // Each row has its own target, "Yes" giving answer-Y.glimmora and the closed box
        // answer-x.glimmora, so the file written for one answer cannot be mistaken for another's.
        // None of these files exists beforehand, yet the question is expected in every row.
        const QString target =
            m_folder.filePath(QString("answer-%1.glimmora").arg(c.button[0] ? c.button[0] : 'x'));
        Answer([this, &c](QWidget* modal) {
            // The reply to the save dialog is armed before the button is pressed, because that
            // dialog can open before the click returns. It is rejected, so "Save As..." writes
            // nothing to the target.
            if (c.dialog)
                Answer(&Reject);
            if (c.button[0])
                Click(c.button)(modal);
            else
                Reject(modal);
        });
        emit m_bus.saveProject(target);
        ASSERT_GE(m_shown.size(), 1u) << c.button;
        EXPECT_EQ(m_shown[0].kind, "question") << c.button;
        EXPECT_EQ(m_shown[0].selection, "Overwrite existing file?") << c.button;
        EXPECT_EQ(m_shown.size() == 2 && m_shown[1].kind == "save", c.dialog) << c.button;
        EXPECT_EQ(QFileInfo::exists(target), c.saved) << c.button;
    }
}

// Only a project that was written becomes the document's project.
TEST_F(WorkspaceProjectManagerTest, AProjectThatFailsToSaveIsNotKept)
{
    emit m_bus.openFile(QString::fromStdString(Image("unsaved")));
    const QString target = m_folder.filePath("failing.glimmora");
    // The limit is static and outlasts the call, so it is set back to -1 straight after the
    // failing save; the second save depends on that.
    DovizIded::AtomicFileWriter::SetFailureAfterBytes(10);
    m_manager->SaveProjectImpl(target);
    DovizIded::AtomicFileWriter::SetFailureAfterBytes(-1);
    EXPECT_TRUE(m_manager->GetProjectPath().isEmpty());
    EXPECT_EQ(m_bus.recentChanged, 0);

    // The same target without the forced failure is kept, which ties the empty path above to the
    // failed write.
    m_manager->SaveProjectImpl(target);
    EXPECT_EQ(m_manager->GetProjectPath(), target);
}

TEST_F(WorkspaceProjectManagerTest, SavingWithoutADocumentSavesNothingAndGoesOn)
{
    const QString target = m_folder.filePath("nothing.glimmora");
    // The capture has to exist before the save in order to see the error it logs.
    const Zelbor::Testing::LogCapture log;
    // The overwrite question still appears without a document. Answering yes lets the save go
    // ahead, so the missing file, the absent notification and the logged error come from the
    // missing document and not from a refusal.
    Answer(Click("Yes"));
    emit m_bus.saveProject(target);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(m_bus.saveBefore, 0);
    EXPECT_FALSE(log.Lines(google::GLOG_ERROR).empty());

    // No answer is armed here, so a dialog would block the test. The single recorded entry is the
    // question from before.
    emit m_bus.saveProjectAs();
    EXPECT_TRUE(m_shown.size() == 1u) << "no dialog without a document";
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor

#include "WorkspaceProjectManagerTest.moc"
