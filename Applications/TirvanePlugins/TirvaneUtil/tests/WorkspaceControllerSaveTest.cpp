// Saving a document through the editing core: the transparency question, what is written and what is
// not, the bookkeeping after a save and the statistics of every save.
#include "WorkspaceControllerProviderTestSupport.h"

#include <TirvanePluginsInt/IScene.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include "Document/AtomicFileWriter.h"

#include <Testing/HeldSaveWriter.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/ColorspaceConverterSettings.h>
#include <EditCore/Exceptions/IOExceptionTirvane.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Shapes/TextInfo.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <boost/exception/get_error_info.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsRectItem>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>

#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

using Statistics = DovizIded::IStatisticsEventHandler;
using Zelbor::Testing::HeldSaveWriter;

// The recorder keeps name and parameters in order of arrival, so the last entry belongs to the
// latest save. Once-events and cache resets are dropped and cannot hide it.
struct RecordingStatistics : DovizIded::IStatisticsEventHandler
{
    void TrackEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        events.emplace_back(name, parameters);
    }
    void TrackOnceEventString(const std::string&, const DovizIded::ParamListString&) override {}
    void ResetCache() override {}
    std::vector<std::pair<std::string, DovizIded::ParamListString>> events;
};

// Turns a reported exception into one entry of files: the file name attached to the error, "?" for
// a core I/O error without a name, "other" for a different exception. The size of files is
// therefore the number of reports.
struct ThrowRecorder : DovizIded::ICoreEventHandler
{
    void Throw(const ThrowEvent& event) override
    {
        // The event carries a stored exception whose type only a catch clause can recover. The
        // final catch-all keeps a foreign exception from leaving the handler into the core.
        try {
            boost::rethrow_exception(event.exception);
        } catch (const DovizIded::IOExceptionTirvane& error) {
            // The pointer refers to data inside the exception object, so the string is copied into
            // files before the handler ends.
            const auto* file = boost::get_error_info<TagFilename>(error);
            files.push_back(file ? *file : std::string("?"));
        } catch (...) {
            files.push_back("other");
        }
    }
    void Wait(bool) override {}
    void Saved(const SavedEvent&) override {}
    std::vector<std::string> files;
};

// What the transparency question showed, and how it was answered.
struct Question
{
    // Stays false until a box is found. Tests assign a fresh Question before a save so that an
    // earlier round cannot satisfy the check.
    bool asked = false;
    QString title, text, okText;
};

// Shared ground for the save tests: OpenPicture makes the document, Answer or OnceHeld arms a
// timer, and SaveTo then runs the save, during which that timer fires. The outcome is read from
// the return code, the files in m_folder and the last statistics event.
class WorkspaceControllerSaveTest : public ProviderFixture
{
protected:
    void SetUp() override
    {
        ProviderFixture::SetUp();
        // The provider receives the address of m_statistics, so that member is declared before
        // m_provider and outlives it.
        m_provider = std::make_unique<WorkspaceControllerProvider>(false, &m_statistics, false);
    }
    void TearDown() override
    {
        // The failure limit is set through a static function and would carry over to the next
        // test. A fatal assertion can leave a test before its own reset, so -1 is restored here
        // too.
        DovizIded::AtomicFileWriter::SetFailureAfterBytes(-1);
        // The controller goes before the provider that it was created with, and both go before the
        // base fixture is torn down.
        m_controller.reset();
        m_provider.reset();
        ProviderFixture::TearDown();
    }
    // A 40 by 30 picture whose left half is transparent (or only half transparent with alpha 255 when
    // opaque is set).
    void OpenPicture(bool transparent)
    {
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(QColor(0, 0, 255));
        // Columns 0 to 19 become fully transparent and 20 to 39 stay blue. Later checks rely on
        // this: pixel (5, 15) lies in the clear half and (30, 15) in the blue one.
        if (transparent)
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 20; ++x)
                    image.setPixelColor(x, y, QColor(0, 0, 0, 0));
        const QString path = m_folder.filePath(transparent ? "images/clear.png" : "images/opaque.png");
        ASSERT_TRUE(image.save(path));
        // The new controller is created before the assignment releases the previous one, so tests
        // may call this repeatedly in a loop.
        m_controller = WorkspaceController::Create(*m_provider, ioPath(path.toStdString()), std::string());
    }
    // Answers the question that the next Save shows with answer (a function on the box).
    void Answer(const std::function<void(QMessageBox*)>& answer)
    {
        // Must be armed before Save: the modal box keeps Save from returning, so the answer has to
        // come from a timer fired by the event loop that the box runs. It looks for the box every
        // 10 ms.
        auto* poll = new QTimer();
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [this, poll, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before answering so that one box gets one answer. The lambda runs inside
            // this timer's own signal, so the deletion is left to the event loop rather than done
            // on the spot.
            poll->stop();
            poll->deleteLater();
            m_question.asked = true;
            // The texts are read before the answer runs, because the answer closes the box.
            m_question.title = box->windowTitle();
            m_question.text = box->text();
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                m_question.okText = ok->text();
            answer(box);
        });
        poll->start();
        // The guarded pointer turns null once the timer deletes itself after an answer. A test
        // that expects no box deletes m_poll itself, and that does nothing if the timer is already
        // gone.
        m_poll = poll;
    }
    // Saves under a name relative to the test folder and returns the save code. fromWindow ends up
    // in the statistics as the saving type.
    int SaveTo(const QString& name, bool fromWindow = false)
    {
        IWorkspaceController::SaveSettings settings;
        settings.path = m_folder.filePath(name);
        settings.statistics.fromSaveWindow = fromWindow;
        return m_controller->Save(settings);
    }
    // One step on the document: the picture converted to opaque RGB.
    void Edit()
    {
        // White is the pad colour, so an opaque blue picture looks the same afterwards, yet the
        // document counts as changed. Tests use that to tell a saved document from an unsaved one.
        Proc::SettingsColorspaceConverter converter({2, 3}, true);
        converter.SetPadColor(255, 255, 255);
        DovizIded::EffectsSettings effects(
            DovizIded::IEffectSettings::ConstPtr(new DovizIded::ColorspaceConverterSettings(converter)));
        m_controller->GetTirvaneDrawer()->ApplyEffectsSettings(effects, std::map<std::string, int>());
    }
    // Watches the writer from the interface thread: once it holds a save's write and the event loop has
    // turned there a few times more, runs whileHeld, then lets the writer go. turns counts the turns seen
    // while the write was held.
    struct HeldWatch
    {
        // The timer lives in the returned object. The caller has to keep that object until the
        // save is over, since destroying it ends the polling and nobody would release the writer.
        QTimer poll;
        int turns = 0;
    };
    static std::unique_ptr<HeldWatch> OnceHeld(HeldSaveWriter& writer, std::function<void()> whileHeld)
    {
        auto watch = std::make_unique<HeldWatch>();
        // The lambda needs an address that stays valid when the unique_ptr is handed to the
        // caller; the object itself does not move. The writer is captured by reference, so callers
        // declare it before the watch and it is destroyed after it.
        HeldWatch* const held = watch.get();
        held->poll.setInterval(1);
        QObject::connect(&held->poll, &QTimer::timeout, [held, &writer, whileHeld] {
            // The count goes up only while the writer holds, because the second operand is not
            // evaluated otherwise. With a limit of 3, the first two held turns return here and the
            // third goes on.
            if (!writer.Holding() || ++held->turns < TURNS_WHILE_HELD)
                return;
            // Stopped first, so whileHeld runs once even if it turns the event loop itself.
            held->poll.stop();
            if (whileHeld)
                whileHeld();
            // Released after whileHeld, so what whileHeld sees or edits belongs to the time before
            // the file is complete.
            writer.Release();
        });
        held->poll.start();
        return watch;
    }
    static constexpr int TURNS_WHILE_HELD = 3;

    // Needs at least one recorded event, as back() on an empty vector is undefined. Result() uses
    // at(), so an event without a result key throws and fails the test.
    const DovizIded::ParamListString& LastEvent() const { return m_statistics.events.back().second; }
    std::string Result() const { return LastEvent().at(Statistics::KEY_RESULT); }

    RecordingStatistics m_statistics;
    std::unique_ptr<WorkspaceControllerProvider> m_provider;
    std::shared_ptr<IWorkspaceController> m_controller;
    Question m_question;
    QPointer<QTimer> m_poll;
};

// Pins the numeric values. They travel as plain integers, for example into the statistics, where
// the direct-call test below passes 0 for a success and 1 for a cancelled save.
TEST_F(WorkspaceControllerSaveTest, ResultCodes)
{
    EXPECT_EQ(IWorkspaceController::SAVE_WRITTEN, 0);
    EXPECT_EQ(IWorkspaceController::SAVE_REFUSED_TRANSPARENCY, 1);
    EXPECT_EQ(IWorkspaceController::SAVE_CORE_FAILURE, 2);
    EXPECT_EQ(IWorkspaceController::SAVE_NOT_WRITABLE_IN_PLACE, 3);
}

TEST_F(WorkspaceControllerSaveTest, ATransparentImageToJpegIsWrittenOnlyAfterContinue)
{
    OpenPicture(true);
    // Three ways of leaving the box without Ok. They have to behave alike: refusal code, no file,
    // and a cancel event.
    const std::vector<std::pair<const char*, std::function<void(QMessageBox*)>>> refusals = {
        {"Cancel", [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); }},
        {"Escape",
         [](QMessageBox* box) {
             // The key goes straight to the box, so the test does not depend on which window has
             // the keyboard focus.
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(box, &escape);
         }},
        {"close", [](QMessageBox* box) { box->close(); }},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.first);
        m_question = Question();
        Answer(refusal.second);
        EXPECT_EQ(SaveTo("clear.jpg"), IWorkspaceController::SAVE_REFUSED_TRANSPARENCY);
        EXPECT_TRUE(m_question.asked);
        EXPECT_FALSE(QFileInfo::exists(m_folder.filePath("clear.jpg")));
        // A refused save still sends an event. It carries the cancel result but no size, because
        // no file was written.
        EXPECT_EQ(Result(), Statistics::VAL_RESULT_CANCEL);
        EXPECT_EQ(LastEvent().count(Statistics::KEY_SIZE), 0u);
    }
    // These texts were captured in the last refusal round, since m_question is reset at the start
    // of a round and not after the loop.
    EXPECT_EQ(m_question.title, "Attention");
    EXPECT_TRUE(
        m_question.text.startsWith("Your image will be saved with a white background, as JPEG format"))
        << m_question.text.toStdString();
    EXPECT_EQ(m_question.okText, "Continue");

    Answer([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    EXPECT_EQ(SaveTo("clear.jpg"), IWorkspaceController::SAVE_WRITTEN);
    const QImage written(m_folder.filePath("clear.jpg"));
    ASSERT_FALSE(written.isNull());
    // JPEG is lossy, so the check asks for nearly white instead of exactly 255.
    EXPECT_GT(qGray(written.pixel(5, 15)), 240) << "white where the image was transparent";
    EXPECT_EQ(Result(), Statistics::VAL_RESULT_SUCCESS);
    EXPECT_EQ(LastEvent().at(Statistics::KEY_SAVING_IMAGE_OUTPUT_FORMAT), "JPEG");
    EXPECT_EQ(LastEvent().at(Statistics::KEY_WIDTH), "40");
    EXPECT_EQ(LastEvent().at(Statistics::KEY_HEIGHT), "30");

    // The white is the file's alone: the document adds no step and keeps its transparent half, which
    // the next copy in a format with transparency shows.
    EXPECT_EQ(m_controller->GetTirvaneDrawer()->GetCurrentPosition(), 0);
    m_question = Question();
    EXPECT_EQ(SaveTo("clear.png"), IWorkspaceController::SAVE_WRITTEN);
    EXPECT_FALSE(m_question.asked);
    const QImage kept(m_folder.filePath("clear.png"));
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(qAlpha(kept.pixel(5, 15)), 0);
    // qRgb yields alpha 255, so this equality also shows that the right half is still opaque.
    EXPECT_EQ(kept.pixel(30, 15), qRgb(0, 0, 255));
}

TEST_F(WorkspaceControllerSaveTest, OpaqueImagesAndFormatsWithTransparencyAreNotQuestioned)
{
    // Two rounds: the opaque picture goes to JPEG, where there is nothing to lose, and the half
    // transparent one to PNG, which can hold its alpha.
    for (const bool transparent : {false, true}) {
        OpenPicture(transparent);
        m_question = Question();
        // Cancel is armed although no box is expected. An unwanted question would then end in a
        // refused save and a failed check instead of a test that hangs.
        Answer([](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
        const QString name = transparent ? "kept.png" : "opaque.jpg";
        EXPECT_EQ(SaveTo(name, true), IWorkspaceController::SAVE_WRITTEN) << name.toStdString();
        EXPECT_FALSE(m_question.asked) << name.toStdString();
        // Without a box the timer is still polling here and would answer a box of a later save, so
        // it is removed before the next round.
        delete m_poll;
        EXPECT_EQ(LastEvent().at(Statistics::KEY_SAVING_IMAGE_SAVING_TYPE),
                  Statistics::VAL_SAVING_IMAGE_SAVING_TYPE_WINDOW);
        const qint64 size = QFileInfo(m_folder.filePath(name)).size();
        // The size is reported in units of 1024 bytes, rounded to the nearest: 1536 bytes give 2,
        // and a file under 512 bytes gives 0.
        EXPECT_EQ(LastEvent().at(Statistics::KEY_SIZE), std::to_string(std::lround(size / 1024.0)));
    }
}

TEST_F(WorkspaceControllerSaveTest, SaveOverwriteRefusesFormatsThatCannotBeWrittenInPlace)
{
    OpenPicture(false);
    // The first three names have a folder but an extension that is refused. The last has a format
    // that Save can write, but no folder to write it to.
    for (const char* name :
         {"/tmp/x/picture.xyz", "/tmp/x/picture.gif", "/tmp/x/picture.webp", "Image_7.jpg"}) {
        m_controller->GetIOEngine().SetFileName(ioPath(name));
        ASSERT_EQ(m_controller->GetFileName().toStdString(), name);
        // Cleared so that the check below proves that this kind of refusal sends no event, unlike
        // a cancelled transparency question.
        m_statistics.events.clear();
        EXPECT_EQ(m_controller->SaveOverwrite(), IWorkspaceController::SAVE_NOT_WRITABLE_IN_PLACE) << name;
        EXPECT_TRUE(m_statistics.events.empty()) << name;
    }
    // The same controller overwrites a PNG in an existing folder, so the refusals above came from
    // the names and not from the document.
    const QString target = m_folder.filePath("again.png");
    m_controller->GetIOEngine().SetFileName(ioPath(target.toStdString()));
    EXPECT_EQ(m_controller->SaveOverwrite(), IWorkspaceController::SAVE_WRITTEN);
    EXPECT_TRUE(QFileInfo::exists(target));
}

TEST_F(WorkspaceControllerSaveTest, AFailedSaveLeavesTheOldFileAndIsReportedOnce)
{
    OpenPicture(false);
    ThrowRecorder listener;
    // The listener is a local, while the controller lives until TearDown. It is therefore
    // unregistered at the end of the test.
    m_controller->RegisterCoreEventHandler(&listener);
    // The spy needs the QObject behind the interface. A cast to a reference throws on a mismatch
    // rather than yielding null.
    QSignalSpy recent(&dynamic_cast<WorkspaceController&>(*m_controller),
                      &WorkspaceController::recentProjectsChanged);
    struct Case
    {
        const char* name;
        bool readOnlyFolder;
    } const cases[] = {{"broken.png", false}, {"broken.glimmora", false}, {"locked/old.png", true}};
    // The first two cases break the write after 10 bytes, for a picture and for a project. The
    // third makes the folder read-only.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.readOnlyFolder && geteuid() == 0)
            continue;  // the superuser writes anyway
        const QString target = m_folder.filePath(c.name);
        QDir().mkpath(QFileInfo(target).path());
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old file");
        old.close();
        // Read before the save, so that the comparison below can show that the failure did not
        // touch the date.
        const QDateTime modified = QFileInfo(target).lastModified();
        // The folder loses its write permission, so no file can be created beside the target,
        // while old.png itself stays writable. Execute permission is kept so that the folder can
        // still be entered.
        if (c.readOnlyFolder)
            QFile::setPermissions(QFileInfo(target).path(), QFile::ReadOwner | QFile::ExeOwner);
        else
            DovizIded::AtomicFileWriter::SetFailureAfterBytes(10);
        listener.files.clear();

        EXPECT_EQ(SaveTo(c.name), IWorkspaceController::SAVE_CORE_FAILURE);
        // Fatal, because the next check indexes the first entry.
        ASSERT_EQ(listener.files.size(), 1u) << "reported once, before Save returned";
        if (!QString(c.name).endsWith(".glimmora")) {  // a project names the file it failed on inside
            EXPECT_EQ(listener.files[0], target.toStdString());
        }
        // Both obstacles are lifted whichever one was set, so the next case starts without them
        // and the folder can be written and removed again.
        DovizIded::AtomicFileWriter::SetFailureAfterBytes(-1);
        QFile::setPermissions(QFileInfo(target).path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(Read(target), QByteArray("the old file"));
        EXPECT_EQ(QFileInfo(target).lastModified(), modified) << "not dated again";
        EXPECT_EQ(Result(), Statistics::VAL_RESULT_FAILURE);
    }
    // Counted over the whole loop, which includes the failed project save.
    EXPECT_EQ(recent.count(), 0) << "a failed project is not listed";
    m_controller->UnregisterCoreEventHandler(&listener);
}

TEST_F(WorkspaceControllerSaveTest, AProjectJoinsTheRecentListAndAnExportGetsThePhotoDate)
{
    OpenPicture(false);
    QSignalSpy recent(&dynamic_cast<WorkspaceController&>(*m_controller),
                      &WorkspaceController::recentProjectsChanged);
    // Saving a project emits the signal once. The count is still 1 after the PNG export below, so
    // an export does not join the list.
    EXPECT_EQ(SaveTo("work.glimmora"), IWorkspaceController::SAVE_WRITTEN);
    EXPECT_EQ(recent.count(), 1);

    // The photo's own date becomes the exported file's date.
    const SP<Proc::IImageMetadata> metadata = m_controller->GetIOEngine().GetImageMetadata();
    ASSERT_TRUE(metadata);
    // The tag is set on the metadata object obtained from the engine, and the next save picks it
    // up. The value follows the EXIF form year:month:day, here 4 May 2019 at 13:02:01.
    metadata->SetTag(Proc::IImageMetadata::EXIF, Proc::IImageMetadata::BLOCK_RUDID, "DateTimeOriginal",
                     "2019:05:04 13:02:01");
    EXPECT_EQ(SaveTo("export.png"), IWorkspaceController::SAVE_WRITTEN);
    EXPECT_EQ(recent.count(), 1);
    EXPECT_EQ(QFileInfo(m_folder.filePath("export.png")).lastModified(),
              QDateTime(QDate(2019, 5, 4), QTime(13, 2, 1)));
}

// An item whose painting fails.
class FailingItem : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        throw std::runtime_error("paint failed");
    }
};

// The scene fails while the core flattens it for the file: whether the failure comes back as a code or
// as an exception, the save counts as failed.
TEST_F(WorkspaceControllerSaveTest, AFailureInsideTheSaveCountsAsAFailure)
{
    OpenPicture(false);
    // With a text stored in the document and a failing item in the scene, drawing the scene for
    // the file runs into the exception.
    DovizIded::ShapeInfo text(DovizIded::ShapeInfo::CreateRecord(DovizIded::TextInfo::CLASS_ID));
    DovizIded::ShapeInfoBase::Ptr stored;
    m_controller->GetTirvaneDrawer()->StoreShape(text, stored);
    // The scene takes ownership of the item and deletes it.
    m_controller->GetScene()->addItem(new FailingItem(5, 5, 10, 10));
    // Starts as the success code, so the test fails unless the save changes it. The -1 set on an
    // exception lies outside the codes 0 to 3.
    int result = IWorkspaceController::SAVE_WRITTEN;
    try {
        result = SaveTo("failing.png");
    } catch (const std::runtime_error&) {
        result = -1;
    }
    EXPECT_NE(result, IWorkspaceController::SAVE_WRITTEN);
    EXPECT_EQ(Result(), Statistics::VAL_RESULT_FAILURE);
    EXPECT_FALSE(QApplication::overrideCursor()) << "the busy cursor is restored";
}

// The file is written off the interface thread: while the writer is held the event loop turns, the save
// shows as running with the busy cursor and the target is not there yet; afterwards the file is complete
// and the document saved.
TEST_F(WorkspaceControllerSaveTest, TheWindowAnswersWhileTheFileIsWritten)
{
    OpenPicture(false);
    // The edit makes the document changed, which gives the later check that it is unchanged after
    // the save something to prove.
    Edit();
    ASSERT_TRUE(m_controller->HasChanged());
    const QString target = m_folder.filePath("answering.png");
    HeldSaveWriter writer(m_folder.path());
    // The three flags start as the opposite of what is expected, so the test also fails if the
    // lambda is never run.
    bool saving = false;
    bool busyCursor = false;
    bool targetThere = true;
    const std::unique_ptr<HeldWatch> watch = OnceHeld(writer, [&] {
        saving = m_controller->IsSaving();
        busyCursor =
            QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
        targetThere = QFileInfo::exists(target);
    });

    // The lambda above runs inside this call. Save turns the event loop but returns only after the
    // write has ended, so the checks below see the final state.
    EXPECT_EQ(SaveTo("answering.png"), IWorkspaceController::SAVE_WRITTEN);
    EXPECT_FALSE(writer.TimedOut()) << "the writer was held on the interface thread";
    EXPECT_GE(watch->turns, TURNS_WHILE_HELD) << "events were processed while the file was written";
    EXPECT_TRUE(saving);
    EXPECT_TRUE(busyCursor);
    EXPECT_FALSE(targetThere);
    EXPECT_FALSE(m_controller->IsSaving());
    EXPECT_FALSE(QApplication::overrideCursor()) << "the busy cursor is restored";
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(writer.Entries().size(), 1u);
    EXPECT_EQ(writer.Entries()[0].target, target.toStdString());

    const QImage written(target);
    ASSERT_EQ(written.size(), QSize(40, 30));
    EXPECT_EQ(written.pixelColor(20, 15), QColor(0, 0, 255));
    EXPECT_FALSE(m_controller->HasChanged());
    EXPECT_EQ(m_controller->GetFileName(), target);
    EXPECT_EQ(Result(), Statistics::VAL_RESULT_SUCCESS);
}

// Only a written file makes the document saved, and only at the step its picture shows: a failed write
// leaves the document changed, and so does an edit made while the file was written (undoing that edit
// comes back to the saved step).
TEST_F(WorkspaceControllerSaveTest, OnlyAWrittenFileMarksTheStepItShowsSaved)
{
    // result is the expected return code and changedAfter the expected HasChanged once the save is
    // over.
    struct Case
    {
        const char* name;
        bool failingWrite;
        bool editWhileWriting;
        int result;
        bool changedAfter;
    } const cases[] = {
        {"written", false, false, IWorkspaceController::SAVE_WRITTEN, false},
        {"failing write", true, false, IWorkspaceController::SAVE_CORE_FAILURE, true},
        {"edited while writing", false, true, IWorkspaceController::SAVE_WRITTEN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPicture(false);
        // Puts the document one step past the opened picture, so it counts as changed before the
        // save in all three rounds.
        Edit();
        ASSERT_TRUE(m_controller->HasChanged());
        HeldSaveWriter writer(m_folder.path());
        // Set after the document has been opened and edited, so that the limit meets the write of
        // this save.
        if (c.failingWrite)
            DovizIded::AtomicFileWriter::SetFailureAfterBytes(10);
        // With an edit while writing, the file shows step 1 and the edit adds step 2, so the
        // document counts as changed. Undo goes back to step 1, which was marked as saved.
        const std::unique_ptr<HeldWatch> watch = OnceHeld(writer, [&] {
            if (c.editWhileWriting)
                Edit();
        });
        EXPECT_EQ(SaveTo(std::string(c.name).append(".png").c_str()), c.result);
        // Lifted before the next round, whose write would otherwise fail as well.
        DovizIded::AtomicFileWriter::SetFailureAfterBytes(-1);
        EXPECT_FALSE(writer.TimedOut());
        EXPECT_FALSE(m_controller->IsSaving());
        EXPECT_EQ(m_controller->HasChanged(), c.changedAfter);
        if (c.editWhileWriting) {
            m_controller->GetUndoEngine()->Undo();
            EXPECT_TRUE(WaitFor([&] { return !m_controller->HasChanged(); }))
                << "the step before the edit is the saved one";
        }
    }
}

// A save asked for while another writes its file waits for that write to end, then writes its own.
TEST_F(WorkspaceControllerSaveTest, ASaveAskedForDuringAWriteWaitsForIt)
{
    OpenPicture(false);
    HeldSaveWriter writer(m_folder.path());
    // -1 means that the second save has not returned yet. It differs from the codes that Save can
    // give.
    int second = -1;
    bool secondAsked = false;
    bool secondEntered = false;
    bool secondWaited = false;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!writer.Holding())
            return;
        if (!secondAsked) {
            // Asked for from the event loop the first save runs.
            secondAsked = true;
            // The second save starts from a timer of its own, so that this handler returns and the
            // poll can fire again while the second save waits.
            QTimer::singleShot(0, [&] {
                secondEntered = true;
                second = SaveTo("second.png");
            });
            return;
        }
        // Turns of the second save's wait: it has not written anything yet.
        if (!secondEntered)
            return;
        poll.stop();
        // Taken before the release: the second save has been entered but has not returned, and the
        // writer knows one write, the first. After the release both facts may change.
        secondWaited = second == -1 && writer.Entries().size() == 1;
        writer.Release();
    });
    poll.start();
    // The second SaveTo runs in the event loop of this one, so its call is nested in it. The first
    // call can return only after the second has, and second holds a result below.
    EXPECT_EQ(SaveTo("first.png"), IWorkspaceController::SAVE_WRITTEN);
    EXPECT_FALSE(writer.TimedOut());
    EXPECT_TRUE(secondWaited);
    EXPECT_EQ(second, IWorkspaceController::SAVE_WRITTEN) << "the second save ended inside the first";
    const std::vector<HeldSaveWriter::Entry> entries = writer.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].target, m_folder.filePath("first.png").toStdString());
    EXPECT_EQ(entries[1].target, m_folder.filePath("second.png").toStdString());
    EXPECT_TRUE(entries[1].earlierWritten) << "the second write began after the first had ended";
    EXPECT_EQ(QImage(m_folder.filePath("first.png")).size(), QSize(40, 30));
    EXPECT_EQ(QImage(m_folder.filePath("second.png")).size(), QSize(40, 30));
    EXPECT_FALSE(m_controller->IsSaving());
}

TEST_F(WorkspaceControllerSaveTest, StatisticsOfADirectCall)
{
    OpenPicture(false);
    struct Case
    {
        // A size of 1536 rounds to 2, 100 rounds to 0 but is still reported, and 0 leaves the key
        // out. Without a format the extension decides, so jpg gives JPEG; without either the key
        // is absent.
        std::uint64_t size;
        std::string format, extension;
        const char* expectedSize;    // null: absent
        const char* expectedFormat;  // null: absent
        int result;
        std::string value;
    } const cases[] = {
        {1536, "png", "png", "2", "PNG", 0, Statistics::VAL_RESULT_SUCCESS},
        {0, "", "", nullptr, nullptr, 1, Statistics::VAL_RESULT_CANCEL},
        {100, "", "jpg", "0", "JPEG", 7, Statistics::VAL_RESULT_FAILURE},
    };
    for (const Case& c : cases) {
        IWorkspaceController::SaveSettings::StatisticsSettings statistics;
        statistics.fileSize = c.size;
        statistics.format = c.format;
        statistics.extension = c.extension;
        statistics.result = c.result;
        m_controller->SendSaveStatistics(statistics);
        ASSERT_EQ(m_statistics.events.back().first, Statistics::NAME_SAVING_IMAGE);
        const DovizIded::ParamListString& event = LastEvent();
        // Presence is checked through count first, because at() throws for a missing key. The
        // value is compared only where one is expected.
        EXPECT_EQ(event.count(Statistics::KEY_SIZE), c.expectedSize ? 1u : 0u);
        if (c.expectedSize) {
            EXPECT_EQ(event.at(Statistics::KEY_SIZE), c.expectedSize);
        }
        EXPECT_EQ(event.count(Statistics::KEY_SAVING_IMAGE_OUTPUT_FORMAT), c.expectedFormat ? 1u : 0u);
        if (c.expectedFormat) {
            EXPECT_EQ(event.at(Statistics::KEY_SAVING_IMAGE_OUTPUT_FORMAT), c.expectedFormat);
        }
        // Result 0 maps to success and 1 to cancel, while 7, which is no save code, counts as a
        // failure.
        EXPECT_EQ(event.at(Statistics::KEY_RESULT), c.value);
        // The input format comes from the opened picture, not from the settings passed in: it is
        // PNG even in the row with the jpg extension.
        EXPECT_EQ(event.at(Statistics::KEY_INPUT_FORMAT), "PNG");
        EXPECT_EQ(event.at(Statistics::KEY_SAVING_IMAGE_SAVING_TYPE), Statistics::VAL_TYPE_OTHER);
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
