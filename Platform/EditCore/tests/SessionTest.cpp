// Saved sessions: a document saved into its session folder comes back, history and all, when a document is
// made with the same session; damaged or foreign sessions are refused with OpenExceptionTirvane.

#include "Document/AtomicFileWriter.h"
#include "Document/SessionArchive.h"
#include "DocumentTestSupport.h"
#include "Memory/KeyframeWriter.h"
#include "ShapeTestSupport.h"

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/CropSettings.h>
#include <EditCore/Exceptions/IOExceptionTirvane.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Painters/SettingsBrush.h>
#include <EditCore/Painters/SettingsPainterClone.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <EditCore/Shapes/PixmapInfo.h>

#include <BaseRuntime/DataIO/DataInputFile.h>
#include <BaseRuntime/DataIO/DataOutputString.h>
#include <BaseRuntime/Property/PropertySerializer.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

const std::string VERSION = "3.1.0";
constexpr std::uint32_t WIDTH = 64;
constexpr std::uint32_t HEIGHT = 48;

// A root folder with one session folder per session id.
class Sessions
{
public:
    IDovizIded::Initializer Init(const std::string& sessionId, const SP<Proc::IDataVideo>& picture,
                                 const std::string& version = VERSION)
    {
        StartRuntime();
        IDovizIded::Initializer init;
        init.productId = "product";
        init.appVersion = version;
        init.sessionId = sessionId;
        init.filePath = "Image_1.png";
        init.tempFolder = ioPath(FolderOf(sessionId).toStdString() + "/");
        init.tempNameGenerator = [this] { return "kept-" + std::to_string(++m_names); };
        init.initialFrame = picture;
        init.imageSource = ImageSourcePaste;
        return init;
    }

    QString FolderOf(const std::string& sessionId) const
    {
        return m_root.filePath(QString::fromStdString(sessionId));
    }
    QString SettingsOf(const std::string& sessionId) const
    {
        return FolderOf(sessionId) + "/" +
               QString::fromStdString(sessionId + Settings::SAVE_PROPERTY_EXTENTION);
    }

private:
    QTemporaryDir m_root;
    int m_names = 0;
};

// What a document shows: position, steps, pixels, selection, redo, saved state and the panels' tree.
struct State
{
    int position = 0;
    unsigned steps = 0;
    std::uint32_t pixels = 0;
    std::uint32_t selection = 0;
    bool canUndo = false;
    bool canRedo = false;
    bool changed = false;
    std::string panel;

    static State Of(IDovizIded& document)
    {
        const SP<IDovizIdedDrawer> drawer = document.GetDrawer();
        State state;
        state.position = drawer->GetCurrentPosition();
        state.steps = drawer->GetStepCount();
        state.pixels = Checksum(*drawer->GetCurrentFrame());
        const SP<Proc::IDataVideo> mask = drawer->GetSelectionMask(-1);
        state.selection = mask ? Checksum(*mask) : 0;
        state.canUndo = document.GetUndoEngine()->CanUndo();
        state.canRedo = document.GetUndoEngine()->CanRedo();
        state.changed = document.GetIOEngine().HasChanged();
        state.panel = document.GetSerializeEngine()->ReadString("panel", std::string());
        return state;
    }

    bool operator==(const State& o) const
    {
        return position == o.position && steps == o.steps && pixels == o.pixels && selection == o.selection &&
               canUndo == o.canUndo && canRedo == o.canRedo && changed == o.changed && panel == o.panel;
    }
};

std::ostream& operator<<(std::ostream& out, const State& s)
{
    return out << "{position " << s.position << ", steps " << s.steps << ", pixels " << s.pixels
               << ", selection " << s.selection << ", undo " << s.canUndo << ", redo " << s.canRedo
               << ", changed " << s.changed << ", panel " << s.panel << "}";
}

// Edits of every kind: an effect, a selection, a painted frame (clone brush), a group of two effects that
// is then undone; the panels' tree gets a value. Returns the states from the last undo backwards.
std::vector<State> Edit(IDovizIded& document)
{
    const SP<IDovizIdedDrawer> drawer = document.GetDrawer();
    const SP<IDovizIdedUndoBase> undo = document.GetUndoEngine();
    document.GetSerializeEngine()->WriteString("panel", "remembered");
    drawer->ApplyEffectsSettings(Package(Shift(10), "A", drawer->GetNextEffectsPackageIndex()), {});
    drawer->SetSelectionMask(MakeMask(WIDTH, HEIGHT, cv::Rect(8, 8, 20, 16), 255), MaskInfo::MaskInfoEx());
    SP<SettingsBrush> brush(new SettingsBrush());
    brush->SetSize(6);
    brush->SetTargetIndex(SettingsBrush::PLAIN_SELECTION);
    drawer->SetBrush(brush);
    SP<SettingsPainterClone> clone = SettingsPainterClone::Create();
    clone->SetSourceOffset(20, 0);
    drawer->SetSettingsPainter(clone, nullptr);
    drawer->PaintStart(40, 20);
    drawer->PaintStop(40, 20, false);
    undo->BeginGroup();
    drawer->ApplyEffectsSettings(Package(Shift(5), "B", -1), {});
    drawer->ApplyEffectsSettings(Package(Shift(7), "B", -1), {});
    undo->EndGroup();
    undo->Undo();
    std::vector<State> states;
    while (true) {
        states.push_back(State::Of(document));
        if (!undo->CanUndo())
            break;
        undo->Undo();
    }
    while (undo->CanRedo() && drawer->GetCurrentPosition() < states.front().position)
        undo->Redo();
    return states;
}

// Undoes to the start, comparing every state on the way.
void ExpectUndoWalk(IDovizIded& document, const std::vector<State>& states)
{
    for (std::size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE("undo " + std::to_string(i));
        EXPECT_EQ(State::Of(document), states[i]);
        if (i + 1 < states.size())
            document.GetUndoEngine()->Undo();
    }
}

TEST(SessionTest, RestoresHistorySelectionTreeAndVersion)
{
    Sessions sessions;
    const IDovizIded::Initializer init = sessions.Init("s1", MakePicture(WIDTH, HEIGHT));
    std::vector<State> states;
    {
        const SP<IDovizIded> document = IDovizIded::Create(init);
        states = Edit(*document);
        ASSERT_EQ(State::Of(*document), states.front());
        ASSERT_GE(states.size(), 4u);
        document->GetIOEngine().SaveSession();
    }

    // The settings file is a property tree that the last-session page can read.
    Core::Property tree;
    const SP<Core::IDataInput> input =
        Core::DataInputFile::Create(ioPath(sessions.SettingsOf("s1").toStdString()));
    Core::PropertySerializer::Deserialize(*input, tree, true);
    EXPECT_EQ(tree[Settings::VERSION_NUMBER].GetString(), VERSION);

    // Another picture is given: the session wins.
    const SP<IDovizIded> restored = IDovizIded::Create(sessions.Init("s1", MakePicture(WIDTH, HEIGHT, 9)));
    EXPECT_EQ(restored->GetIOEngine().GetSessionId(), "s1");
    EXPECT_EQ(restored->GetSerializeEngine()->ReadString("panel", ""), "remembered");
    ASSERT_TRUE(restored->GetUndoEngine()->CanRedo());
    restored->GetUndoEngine()->Redo();
    const State redone = State::Of(*restored);
    EXPECT_EQ(redone.position, states.front().position + 2) << "the group is redone as a whole";
    restored->GetUndoEngine()->Undo();
    ExpectUndoWalk(*restored, states);
}

// A second save replaces the first one's files but the frames and masks it wrote, which it takes as they
// are; a save that breaks off leaves the previous session as it was.
TEST(SessionTest, SavesReplaceTheSessionAsAWhole)
{
    Sessions sessions;
    const IDovizIded::Initializer init = sessions.Init("s2", MakePicture(WIDTH, HEIGHT));
    const SP<IDovizIded> document = IDovizIded::Create(init);
    const std::vector<State> states = Edit(*document);
    document->GetIOEngine().SaveSession();
    const QStringList first = QDir(sessions.FolderOf("s2")).entryList(QDir::Files);
    document->GetIOEngine().SaveSession();
    const QStringList second = QDir(sessions.FolderOf("s2")).entryList(QDir::Files);
    // The same number of session files; of the first save's entries, the frames and the masks are left,
    // the metadata is written anew.
    EXPECT_EQ(second.size(), first.size());
    const QString metadata = QString::fromStdString(SessionArchive::METADATA_EXTENSION);
    for (const QString& name : first) {
        if (!name.startsWith("kept-") && !name.endsWith(".settings")) {
            EXPECT_EQ(second.contains(name), !name.endsWith(metadata)) << name.toStdString();
        }
    }

    document->GetUndoEngine()->Undo();
    AtomicFileWriter::SetFailureAfterBytes(10);
    EXPECT_THROW(document->GetIOEngine().SaveSession(), IOExceptionTirvane);
    AtomicFileWriter::SetFailureAfterBytes(-1);
    EXPECT_EQ(QDir(sessions.FolderOf("s2")).entryList(QDir::Files), second);
    // Broken off between its frames (the image as opened, then the painted one): a document restored from
    // the session writes every frame anew.
    const SP<IDovizIded> reopened = IDovizIded::Create(sessions.Init("s2", nullptr));
    SessionArchive::SetFailureAfterFrames(1);
    EXPECT_THROW(reopened->GetIOEngine().SaveSession(), IOExceptionTirvane);
    SessionArchive::SetFailureAfterFrames(-1);
    EXPECT_EQ(QDir(sessions.FolderOf("s2")).entryList(QDir::Files), second);

    const SP<IDovizIded> restored = IDovizIded::Create(sessions.Init("s2", nullptr));
    EXPECT_EQ(State::Of(*restored), states.front());
}

// The frames written ahead are taken by the save that follows; one still being written is not waited
// for: the save writes it itself, and the write broken off leaves no file behind.
TEST(SessionTest, SavesTakeTheFramesWrittenAheadAndDoNotWaitForThem)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "complete");
        Sessions sessions;
        const SP<IDovizIded> document = IDovizIded::Create(sessions.Init("s5", MakePicture(WIDTH, HEIGHT)));
        const std::vector<State> states = Edit(*document);
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        // The hook runs on the writer's thread, which may still be returning from its wait when this pass
        // ends: it holds what it uses.
        const auto started = std::make_shared<std::atomic<int>>(0);
        KeyframeWriter::SetHook([released, started, held](const std::string& name) {
            if (name.find("-step") == std::string::npos)
                return;
            ++*started;
            if (held)
                released.wait();
        });
        document->GetIOEngine().WriteSessionAhead();
        for (int wait = 0; wait < 5000 && started->load() == 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_GT(started->load(), 0) << "written ahead";
        if (!held)
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const QStringList ahead = QDir(sessions.FolderOf("s5")).entryList({"*-step*"}, QDir::Files);
        document->GetIOEngine().SaveSession();
        release.set_value();
        KeyframeWriter::SetHook(nullptr);
        const QStringList saved = QDir(sessions.FolderOf("s5")).entryList({"*-step*"}, QDir::Files);
        if (!held) {
            EXPECT_FALSE(ahead.isEmpty());
            for (const QString& name : ahead)
                EXPECT_TRUE(saved.contains(name)) << name.toStdString() << " taken as it is";
        }
        const SP<IDovizIded> restored = IDovizIded::Create(sessions.Init("s5", nullptr));
        EXPECT_EQ(State::Of(*restored), states.front());
    }
}

// A write ahead that a save dropped may still be under way when the next save comes (the program ends,
// or the document is set aside, right after an edit): once it sees the drop it removes the file it was
// writing, so the next save does not write the frame under that file's name, and the session it names
// comes back whole.
TEST(SessionTest, ASaveDuringADroppedWriteNamesNoFileTheWriteRemoves)
{
    Sessions sessions;
    std::vector<State> states;
    {
        const SP<IDovizIded> document = IDovizIded::Create(sessions.Init("s8", MakePicture(WIDTH, HEIGHT)));
        states = Edit(*document);
        std::promise<void> start;
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        const auto once = std::make_shared<std::once_flag>();
        // The writer's thread may still be returning from its wait when this block ends: the hook holds
        // what it uses, and only the first frame is held.
        KeyframeWriter::SetHook([&start, released, once](const std::string& name) {
            if (name.find("-step") == std::string::npos)
                return;
            bool first = false;
            std::call_once(*once, [&] { first = true; });
            if (!first)
                return;
            start.set_value();
            released.wait();
        });
        document->GetIOEngine().WriteSessionAhead();
        start.get_future().wait();
        document->GetIOEngine().SaveSession();
        document->GetIOEngine().SaveSession();
        release.set_value();
        KeyframeWriter::SetHook(nullptr);
        // The document's end waits for the writer: the dropped write has ended by then.
    }
    const SP<IDovizIded> restored = IDovizIded::Create(sessions.Init("s8", nullptr));
    EXPECT_EQ(State::Of(*restored), states.front());
}

// A save that comes while a frame is being written ahead (the program ends right after the photo opened)
// does not make that frame again: it hurries the write under way, waits for it and takes its file. The
// session it names is whole, and no frame is written twice.
TEST(SessionTest, ASaveTakesTheWriteAheadUnderWayAndWritesNoFrameTwice)
{
    Sessions sessions;
    const QString folder = sessions.FolderOf("s9");
    State expected;
    std::string held;
    QStringList saved;
    {
        const SP<IDovizIded> document = IDovizIded::Create(sessions.Init("s9", MakePicture(WIDTH, HEIGHT)));
        // The image as opened is the one frame to write: an effect and a selection add none.
        const SP<IDovizIdedDrawer> drawer = document->GetDrawer();
        drawer->ApplyEffectsSettings(Package(Shift(10), "A", drawer->GetNextEffectsPackageIndex()), {});
        drawer->SetSelectionMask(MakeMask(WIDTH, HEIGHT, cv::Rect(8, 8, 20, 16), 255),
                                 MaskInfo::MaskInfoEx());
        expected = State::Of(*document);
        std::promise<std::string> begun;
        const auto once = std::make_shared<std::once_flag>();
        const auto hurried = std::make_shared<std::atomic<bool>>(false);
        // The first frame's write, once begun, waits until someone asks it to hurry (at most long enough
        // for the test to fail rather than hang); the writer's thread may outlive this block's locals.
        KeyframeWriter::SetBegunHook(
            [&begun, once, hurried](const std::string& name, const std::atomic<bool>& hurry) {
                if (name.find("-step") == std::string::npos)
                    return;
                bool first = false;
                std::call_once(*once, [&] { first = true; });
                if (!first)
                    return;
                begun.set_value(name);
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (!hurry && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                *hurried = hurry.load();
            });
        document->GetIOEngine().WriteSessionAhead();
        held = begun.get_future().get();
        document->GetIOEngine().SaveSession();
        KeyframeWriter::SetBegunHook(nullptr);
        EXPECT_TRUE(hurried->load()) << "the save asked the write under way to hurry";
        saved = QDir(folder).entryList({"*-step*.keyframe"}, QDir::Files);
    }
    EXPECT_TRUE(saved.contains(QString::fromStdString(held) + ".keyframe"))
        << held << " taken as it is: " << saved.join(' ').toStdString();
    // The frame under way was not made again under a name of the save's.
    EXPECT_EQ(QDir(folder).entryList({"*.keyframe"}, QDir::Files),
              QStringList{QString::fromStdString(held) + ".keyframe"});

    const SP<IDovizIded> restored = IDovizIded::Create(sessions.Init("s9", nullptr));
    EXPECT_EQ(State::Of(*restored), expected);
}

// Once the session's pictures are written ahead, the frame a painter adds later is written ahead too,
// before any save, and the save takes it; a document that never wrote ahead writes nothing before its save.
TEST(SessionTest, WritesPaintedFramesAheadOnceWritingAheadBegan)
{
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "written ahead" : "not written ahead");
        Sessions sessions;
        const SP<IDovizIded> document = IDovizIded::Create(sessions.Init("s6", MakePicture(WIDTH, HEIGHT)));
        std::atomic<int> written{0};
        KeyframeWriter::SetHook([&](const std::string&) { ++written; });
        const auto waitFor = [&](int count) {
            for (int wait = 0; wait < 5000 && written.load() < count; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        if (ahead)
            document->GetIOEngine().WriteSessionAhead();
        waitFor(1);
        const int opened = written.load();
        EXPECT_EQ(opened > 0, ahead) << "the image as opened";
        const std::vector<State> states = Edit(*document);
        waitFor(opened + 1);
        if (!ahead)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(written.load() > opened, ahead) << "the painted frame";
        KeyframeWriter::SetHook(nullptr);
        document->GetIOEngine().SaveSession();
        const SP<IDovizIded> restored = IDovizIded::Create(sessions.Init("s6", nullptr));
        EXPECT_EQ(State::Of(*restored), states.front());
    }
}

// Once writing ahead has begun, every picture a new step brings (a painted frame, a selection mask, a
// shape's picture) is written as the step is made, one after the other: the save at the end takes them as
// they are. A picture still waiting for its turn when the program ends (here held by the writer) is dropped,
// leaves no file, and the save writes it itself: the session comes back whole.
TEST(SessionTest, WritesEveryNewPictureAheadAndASaveDuringAPendingWriteLosesNothing)
{
    Sessions sessions;
    const QString folder = sessions.FolderOf("s7");
    std::vector<State> states;
    QStringList ahead;
    std::string held;
    {
        const SP<IDovizIded> document = IDovizIded::Create(sessions.Init("s7", MakePicture(WIDTH, HEIGHT)));
        const SP<IDovizIdedDrawer> drawer = document->GetDrawer();
        std::mutex mutex;
        std::vector<std::string> started;
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        bool holding = false;
        // The writer's thread may still be returning from its wait when this block ends: the hook holds
        // the future it waits on.
        KeyframeWriter::SetHook([&mutex, &started, &holding, released](const std::string& name) {
            bool hold = false;
            {
                std::lock_guard<std::mutex> lock(mutex);
                started.push_back(name);
                hold = holding && name.find("-mask") != std::string::npos;
            }
            if (hold)
                released.wait();
        });
        const auto waitForStart = [&](const char* kind) {
            const auto seen = [&] {
                std::lock_guard<std::mutex> lock(mutex);
                return !started.empty() && started.back().find(kind) != std::string::npos;
            };
            for (int wait = 0; wait < 5000 && !seen(); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_TRUE(seen()) << kind;
        };
        document->GetIOEngine().WriteSessionAhead();
        states = Edit(*document);
        ShapeInfoBase::Ptr stored;
        drawer->AddShape(ShapeInfo(PixmapInfo(IToolsId::CopyPaste)), MakePicture(20, 10, 1), stored);
        ASSERT_TRUE(stored);
        // The writer goes in order: the shape's picture is the last write queued so far, and once the
        // next one has started, every write before it is complete.
        ASSERT_NO_FATAL_FAILURE(waitForStart("-shape"));
        {
            std::lock_guard<std::mutex> lock(mutex);
            holding = true;
        }
        drawer->SetSelectionMask(MakeMask(WIDTH, HEIGHT, cv::Rect(4, 4, 10, 10), 255),
                                 MaskInfo::MaskInfoEx());
        ASSERT_NO_FATAL_FAILURE(waitForStart("-mask"));
        {
            std::lock_guard<std::mutex> lock(mutex);
            held = started.back();
        }
        EXPECT_NE(held.find("-mask"), std::string::npos) << held;
        ahead = QDir(folder).entryList(QDir::Files);
        for (const char* kind : {"-step", "-mask", "-shape"}) {
            EXPECT_FALSE(ahead.filter(QString::fromLatin1(kind)).isEmpty())
                << kind << " written ahead: " << ahead.join(' ').toStdString();
        }
        EXPECT_TRUE(ahead.filter(QString::fromStdString(held)).isEmpty()) << "not written yet";
        states.insert(states.begin(), State::Of(*document));

        document->GetIOEngine().SaveSession();
        release.set_value();
        KeyframeWriter::SetHook(nullptr);
    }
    const QStringList saved = QDir(folder).entryList(QDir::Files);
    for (const QString& name : ahead)
        EXPECT_TRUE(saved.contains(name)) << name.toStdString() << " taken as it is";
    EXPECT_TRUE(saved.filter(QString::fromStdString(held)).isEmpty()) << "the dropped write left no file";

    const SP<IDovizIded> restored = IDovizIded::Create(sessions.Init("s7", nullptr));
    EXPECT_EQ(State::Of(*restored), states.front());
    EXPECT_EQ(restored->GetDrawer()->GetShapeCount(ShapeTypeMask::ALL), 1);
}

// Shapes come back with their steps: records, pictures and their revisions, at every step of the history.
TEST(SessionTest, RestoresShapesStepByStep)
{
    Sessions sessions;
    struct Shapes
    {
        int count = 0;
        double x = 0.0;
        std::uint32_t picture = 0;
        int revision = 0;
        bool operator==(const Shapes& o) const
        {
            return count == o.count && x == o.x && picture == o.picture && revision == o.revision;
        }
    };
    std::int32_t text = -1;
    std::int32_t pixmap = -1;
    const auto shapesOf = [&](IDovizIded& document) {
        const SP<IDovizIdedDrawer> drawer = document.GetDrawer();
        Shapes shapes;
        shapes.count = drawer->GetShapeCount(ShapeTypeMask::ALL);
        const ShapeInfo shape = drawer->GetShape(text, -1);
        shapes.x = shape ? shape->position.x : -1.0;
        const SP<Proc::IDataVideo> picture = drawer->GetShapeImage(pixmap, -1);
        shapes.picture = picture ? Checksum(*picture) : 0;
        shapes.revision = drawer->GetShapeImageRevision(pixmap, -1);
        return shapes;
    };
    std::vector<Shapes> expected;
    {
        const SP<IDovizIded> document = IDovizIded::Create(sessions.Init("s4", MakePicture(WIDTH, HEIGHT)));
        const SP<IDovizIdedDrawer> drawer = document->GetDrawer();
        ShapeInfoBase::Ptr stored;
        drawer->StoreShape(Text(0.5, 0.5), stored);
        ASSERT_TRUE(stored);
        text = stored->id;
        drawer->ApplyShape(Changed(drawer->GetShape(text, -1), [](ShapeInfoBase& r) { r.position.x = 0.25; }),
                           stored);
        drawer->AddShape(ShapeInfo(PixmapInfo(IToolsId::CopyPaste)), MakePicture(20, 10, 1), stored);
        ASSERT_TRUE(stored);
        pixmap = stored->id;
        drawer->ChangeShape(drawer->GetShape(pixmap, -1), MakePicture(12, 16, 2));
        while (true) {
            expected.push_back(shapesOf(*document));
            if (!document->GetUndoEngine()->CanUndo())
                break;
            document->GetUndoEngine()->Undo();
        }
        while (document->GetUndoEngine()->CanRedo())
            document->GetUndoEngine()->Redo();
        document->GetIOEngine().SaveSession();
    }
    ASSERT_GE(expected.size(), 4u);
    const SP<IDovizIded> restored = IDovizIded::Create(sessions.Init("s4", nullptr));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("undo " + std::to_string(i));
        const Shapes shapes = shapesOf(*restored);
        EXPECT_TRUE(shapes == expected[i]) << shapes.count << " " << shapes.x << " " << shapes.picture;
        if (i + 1 < expected.size())
            restored->GetUndoEngine()->Undo();
    }
    // A new shape gets an id of its own.
    ShapeInfoBase::Ptr stored;
    restored->GetDrawer()->StoreShape(Text(0.1, 0.1), stored);
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->id, text);
    EXPECT_NE(stored->id, pixmap);
}

// Damages of the settings file or of the files it names: each one refused with OpenExceptionTirvane.
TEST(SessionTest, DamagedSessionsAreRefused)
{
    using Damage = std::function<void(const QString& folder, const QString& settings, Core::Property& tree)>;
    const auto truncate = [](const QString& path, double fraction) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(static_cast<qint64>(file.size() * fraction)));
    };
    const auto fileOf = [](const Core::Property& tree, const std::string& suffix) {
        const Core::Property& files = tree["files"];
        for (std::size_t i = 0; i < files.Count(); ++i)
            if (QString::fromStdString(files[i].GetString()).endsWith(QString::fromStdString(suffix)))
                return QString::fromStdString(files[i].GetString());
        return QString();
    };
    const auto overwrite = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    struct Case
    {
        const char* name;
        bool rewritesTree;
        Damage damage;
    };
    const std::vector<Case> cases = {
        {"settings truncated", false,
         [&](const QString&, const QString& settings, Core::Property&) { truncate(settings, 0.5); }},
        {"settings empty", false,
         [&](const QString&, const QString& settings, Core::Property&) { truncate(settings, 0.0); }},
        {"settings garbage", false,
         [&](const QString&, const QString& settings, Core::Property&) {
             overwrite(settings, QByteArray("\x01\xff{garbage", 10));
         }},
        {"another major version", true,
         [](const QString&, const QString&, Core::Property& tree) {
             tree[Settings::VERSION_NUMBER].SetValue(std::string("4.0.0"));
         }},
        {"no version", true,
         [](const QString&, const QString&, Core::Property& tree) {
             tree[Settings::VERSION_NUMBER].SetValue(std::string());
         }},
        {"another format", true,
         [](const QString&, const QString&, Core::Property& tree) { tree["SessionFormat"].SetValue(2); }},
        {"position out of the history", true,
         [](const QString&, const QString&, Core::Property& tree) { tree["current"].SetValue(1000); }},
        {"a file outside the session", true,
         [](const QString&, const QString&, Core::Property& tree) {
             tree["files"][0].SetValue(std::string("../s0.settings"));
         }},
        {"frame file truncated", false,
         [&](const QString& folder, const QString&, Core::Property& tree) {
             truncate(folder + "/" + fileOf(tree, ".keyframe"), 0.5);
         }},
        {"frame file missing", false,
         [&](const QString& folder, const QString&, Core::Property& tree) {
             QFile::remove(folder + "/" + fileOf(tree, ".keyframe"));
         }},
        {"frame file of a huge size", false,
         [&](const QString& folder, const QString&, Core::Property& tree) {
             QFile file(folder + "/" + fileOf(tree, ".keyframe"));
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             const std::uint32_t side = 1u << 17;
             file.seek(8);
             file.write(reinterpret_cast<const char*>(&side), sizeof(side));
             file.write(reinterpret_cast<const char*>(&side), sizeof(side));
         }},
        {"mask garbage", false,
         [&](const QString& folder, const QString&, Core::Property& tree) {
             overwrite(folder + "/" + fileOf(tree, ".png"), QByteArray(100, 'x'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sessions sessions;
        {
            const SP<IDovizIded> document =
                IDovizIded::Create(sessions.Init("s3", MakePicture(WIDTH, HEIGHT)));
            Edit(*document);
            document->GetIOEngine().SaveSession();
        }
        Core::Property tree;
        {
            const SP<Core::IDataInput> input =
                Core::DataInputFile::Create(ioPath(sessions.SettingsOf("s3").toStdString()));
            Core::PropertySerializer::Deserialize(*input, tree, true);
        }
        c.damage(sessions.FolderOf("s3"), sessions.SettingsOf("s3"), tree);
        if (c.rewritesTree) {
            Core::DataOutputString output;
            Core::PropertySerializer::Serialize(tree, output, false);
            QFile file(sessions.SettingsOf("s3"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(output.GetString().data(), static_cast<qint64>(output.GetString().size()));
        }
        EXPECT_THROW(IDovizIded::Create(sessions.Init("s3", MakePicture(WIDTH, HEIGHT))),
                     OpenExceptionTirvane);
    }
}

// A saved crop is checked against the picture it crops: one that would leave nothing refuses the session
// (rendering it would fail at every look at that step), one reaching past the picture's edge is cut to it.
TEST(SessionTest, ASavedCropThatLeavesNothingRefusesTheSession)
{
    struct Case
    {
        const char* key;
        int value;
        bool restores;
    };
    const std::vector<Case> cases = {
        {"Width", 0, false},       {"Height", 0, false},    {"X", int{WIDTH}, false},
        {"Y", int{HEIGHT}, false}, {"Width", 100000, true}, {"X", int{WIDTH} - 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        Sessions sessions;
        {
            const SP<IDovizIded> document =
                IDovizIded::Create(sessions.Init("crop", MakePicture(WIDTH, HEIGHT)));
            const SP<IDovizIdedDrawer> drawer = document->GetDrawer();
            EffectsSettings settings;
            settings.GetEffects().push_back(IEffectSettings::Ptr(
                new CropSettings(Proc::SettingsEffectCrop(4, 2, WIDTH - 12, HEIGHT - 8))));
            settings.GetPackage().SetName("crop");
            settings.GetPackage().SetIndex(drawer->GetNextEffectsPackageIndex());
            drawer->ApplyEffectsSettings(settings, {});
            drawer->ApplyEffectsSettings();
            document->GetIOEngine().SaveSession();
        }
        Core::Property tree;
        {
            const SP<Core::IDataInput> input =
                Core::DataInputFile::Create(ioPath(sessions.SettingsOf("crop").toStdString()));
            Core::PropertySerializer::Deserialize(*input, tree, true);
        }
        Core::Property& crop =
            tree["steps"][1]["settings"]["effects"]["keyEffectsCollection"][0]["keyEffectItem"]["data"];
        crop[c.key].SetValue(c.value);
        {
            Core::DataOutputString output;
            Core::PropertySerializer::Serialize(tree, output, false);
            QFile file(sessions.SettingsOf("crop"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(output.GetString().data(), static_cast<qint64>(output.GetString().size()));
        }
        if (!c.restores) {
            EXPECT_THROW(IDovizIded::Create(sessions.Init("crop", MakePicture(WIDTH, HEIGHT))),
                         OpenExceptionTirvane);
            continue;
        }
        const SP<IDovizIded> restored = IDovizIded::Create(sessions.Init("crop", MakePicture(WIDTH, HEIGHT)));
        const SP<IDovizIdedUndoBase> undo = restored->GetUndoEngine();
        while (undo->CanUndo())
            undo->Undo();
        while (undo->CanRedo())
            undo->Redo();
        EXPECT_GT(restored->GetDrawer()->GetCurrentFrame()->GetFrameInfo()->width, 0u);
    }
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
