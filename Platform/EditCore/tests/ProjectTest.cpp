// Project files: Save with project settings writes the whole document into one file, which a document
// made with that path opens again; damaged or foreign project files are refused with OpenExceptionTirvane.

#include "Document/SessionArchive.h"
#include "DocumentTestSupport.h"

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Document/SettingsSave.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Settings/SettingsKeys.h>

#include <FormatInfo/Format/FormatHelper.h>

#include <BaseRuntime/DataIO/DataInputString.h>
#include <BaseRuntime/DataIO/DataOutputString.h>
#include <BaseRuntime/Property/PropertySerializer.h>

#include <gtest/gtest.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

// Given as the application version to the writing and the reading document alike, so a project
// saved here always comes from the version that opens it, unless a case changes the stored number.
const std::string VERSION = "3.1.0";
constexpr std::uint32_t WIDTH = 64;
constexpr std::uint32_t HEIGHT = 48;

// Holds one temporary folder for a test's project files and the documents' working folders;
// QTemporaryDir deletes it with its content at the end. Declare it before the documents, because
// the name generator given to them keeps a pointer to this object.
class Projects
{
public:
    // A picture makes a new document from pasted pixels, and filePath is then just its name. With
    // a null picture the document is read from filePath, which is how the tests open a project.
    IDovizIded::Initializer Init(const std::string& sessionId, const std::string& filePath,
                                 const SP<Proc::IDataVideo>& picture)
    {
        StartRuntime();
        IDovizIded::Initializer init;
        init.productId = "product";
        init.appVersion = VERSION;
        init.sessionId = sessionId;
        init.filePath = filePath;
        // Each session id gets its own folder, so "reader" does not share a working folder with
        // "writer" and has to take its content from the project file.
        init.tempFolder = ioPath(m_root.filePath(QString::fromStdString(sessionId)).toStdString() + "/");
        // Counts on across all documents of this object, giving kept-1, kept-2 and so on, so no
        // name is handed out twice.
        init.tempNameGenerator = [this] { return "kept-" + std::to_string(++m_names); };
        init.initialFrame = picture;
        init.imageSource = picture ? ImageSourcePaste : ImageSourceFile;
        return init;
    }

    std::string PathOf(const std::string& name) const
    {
        return m_root.filePath(QString::fromStdString(name)).toStdString();
    }

private:
    QTemporaryDir m_root;
    int m_names = 0;
};

// Takes the extension and the codec from the registered project format, so the tests follow a
// change there. The format must list at least one extension, since front() is called unchecked.
SettingsSave ProjectSettings(const std::string& path)
{
    const RudidUtil::FormatHelper::FormatDescription format =
        RudidUtil::FormatHelper::GetFormatDescription(RudidUtil::FormatHelper::FORMAT_PROJECT, true);
    SettingsSave settings;
    settings.path = path;
    settings.extension = format.second.extensions.front();
    settings.codec = format.second.codec;
    return settings;
}

// A document with two effects, a selection between them, the last effect undone and a value in the
// panels' tree, saved as a project at path.
struct Saved
{
    // Checksum of the frame shown when saving: shifts 10 and 20 applied, 30 undone.
    std::uint32_t current = 0;
    // Checksum after the first effect alone, which the reader must reach by undoing.
    std::uint32_t earlier = 0;
    std::uint32_t selection = 0;
    // Taken right after the mask is set and before the later effects, so it names the selection's
    // own place in the history.
    int selectionIndex = 0;
    int position = 0;
};

// Builds the history A, selection, B, C and steps back once before saving. The file therefore has
// to carry steps on both sides of the current position, and the returned numbers tell the caller
// what to expect at each.
Saved SaveProject(Projects& projects, const std::string& path)
{
    const SP<IDovizIded> document =
        IDovizIded::Create(projects.Init("writer", "Image_1.png", MakePicture(WIDTH, HEIGHT)));
    const SP<IDovizIdedDrawer> drawer = document->GetDrawer();
    document->GetSerializeEngine()->CreateChild("panel")->WriteInt("value", 7);
    Saved saved;
    drawer->ApplyEffectsSettings(Package(Shift(10), "A", drawer->GetNextEffectsPackageIndex()), {});
    saved.earlier = Checksum(*drawer->GetCurrentFrame());
    Conf::FrameInfo info;
    info.width = WIDTH;
    info.height = HEIGHT;
    SP<Proc::IDataVideo> mask =
        Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_GRAY8, &info);
    // Wraps the mask's own memory without copying, so drawing into the view fills the mask. The
    // stride is passed because a row may take more than 64 bytes.
    cv::Mat view(HEIGHT, WIDTH, CV_8UC1, mask->GetPlane(0).data,
                 static_cast<std::size_t>(mask->GetPlane(0).stride));
    view.setTo(0);
    // A square of 10 x 10 pixels, columns and rows 4 to 13, so the mask is neither empty nor full
    // and its checksum tells it from both.
    view(cv::Rect(4, 4, 10, 10)).setTo(255);
    drawer->SetSelectionMask(mask, MaskInfo::MaskInfoEx());
    saved.selection = Checksum(*mask);
    saved.selectionIndex = drawer->GetSelectionIndex();
    drawer->ApplyEffectsSettings(Package(Shift(20), "B", -1), {});
    drawer->ApplyEffectsSettings(Package(Shift(30), "C", -1), {});
    // Leaves C as a step that can be redone, which the reading test looks for.
    document->GetUndoEngine()->Undo();
    saved.current = Checksum(*drawer->GetCurrentFrame());
    saved.position = drawer->GetCurrentPosition();
    // Checked on both sides of Save, so that the false afterwards is known to come from saving.
    EXPECT_TRUE(document->GetIOEngine().HasChanged());
    EXPECT_EQ(document->GetIOEngine().Save(ProjectSettings(path)), IDovizIdedIOEngine::SAVE_OK);
    EXPECT_FALSE(document->GetIOEngine().HasChanged());
    return saved;
}

TEST(ProjectTest, SavedProjectOpensWithItsHistory)
{
    Projects projects;
    const std::string path = projects.PathOf("work.glimmora");
    const Saved saved = SaveProject(projects, path);
    ASSERT_TRUE(SessionArchive::IsProject(ioPath(path)));

    const SP<IDovizIded> opened = IDovizIded::Create(projects.Init("reader", path, nullptr));
    const SP<IDovizIdedDrawer> drawer = opened->GetDrawer();
    EXPECT_EQ(drawer->GetCurrentPosition(), saved.position);
    EXPECT_EQ(Checksum(*drawer->GetCurrentFrame()), saved.current);
    // Rebuilding the history while opening must not count as an edit.
    EXPECT_FALSE(opened->GetIOEngine().HasChanged());
    EXPECT_EQ(opened->GetIOEngine().GetFileName().utf8string(), path);
    const SP<const RudidUtil::ISerializer> panel = opened->GetSerializeEngine()->GetChild("panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->ReadInt("value", 0), 7);
    ASSERT_TRUE(drawer->GetSelectionMask(-1));
    EXPECT_EQ(Checksum(*drawer->GetSelectionMask(-1)), saved.selection);

    // Asked before any undo here, since an undo would itself create something to redo; at this
    // point it can only be C from the file.
    ASSERT_TRUE(opened->GetUndoEngine()->CanRedo());
    opened->GetUndoEngine()->Undo();
    // The first undo takes back B and the second the selection, which leaves A alone: the frame
    // matches the earlier checksum and no mask remains.
    opened->GetUndoEngine()->Undo();
    EXPECT_EQ(Checksum(*drawer->GetCurrentFrame()), saved.earlier);
    EXPECT_FALSE(drawer->GetSelectionMask(-1));
    EXPECT_TRUE(opened->GetIOEngine().HasChanged());
}

// A selection index taken before saving still names its selection in the project opened again (panels
// keep such numbers in the project's tree).
TEST(ProjectTest, ASelectionIndexKeptInTheProjectStillNamesItsSelection)
{
    Projects projects;
    const std::string path = projects.PathOf("work.glimmora");
    const Saved saved = SaveProject(projects, path);
    // Index 0 is what the test restores below to clear the selection, so a saved index of 0 would
    // prove nothing.
    ASSERT_NE(saved.selectionIndex, 0);

    const SP<IDovizIded> opened = IDovizIded::Create(projects.Init("reader", path, nullptr));
    const SP<IDovizIdedDrawer> drawer = opened->GetDrawer();
    // Cleared first, so that only the history read from the file holds the selection.
    drawer->Restore(0);
    ASSERT_FALSE(drawer->GetSelectionMask(-1));
    drawer->Restore(saved.selectionIndex);
    ASSERT_TRUE(drawer->GetSelectionMask(-1));
    EXPECT_EQ(Checksum(*drawer->GetSelectionMask(-1)), saved.selection);
    EXPECT_EQ(drawer->GetSelectionIndex(), saved.selectionIndex);
}

// The entries of a project file, by name.
std::map<std::string, QByteArray> Unzip(const std::string& path)
{
    std::map<std::string, QByteArray> entries;
    QuaZip zip(QString::fromStdString(path));
    // Not an ASSERT, because those return without a value and this function returns the map.
    EXPECT_TRUE(zip.open(QuaZip::mdUnzip));
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        // Lives for one round, so the entry is closed before the archive moves to the next one.
        QuaZipFile file(&zip);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        entries[zip.getCurrentFileName().toStdString()] = file.readAll();
    }
    return entries;
}

// Writes a new archive from the map. A failed ASSERT leaves just this function, not the calling
// test.
void Zip(const std::string& path, const std::map<std::string, QByteArray>& entries)
{
    QuaZip zip(QString::fromStdString(path));
    ASSERT_TRUE(zip.open(QuaZip::mdCreate));
    for (const auto& entry : entries) {
        // Goes out of scope each round, which finishes the entry before the next is opened; the
        // archive itself is completed when zip is destroyed on return.
        QuaZipFile file(&zip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromStdString(entry.first))));
        file.write(entry.second);
    }
}

// Parses the settings entry, lets change edit the tree and writes it back as text. The result
// stays well formed, so a refusal is due to the edited value and not to broken syntax.
QByteArray WithTree(const QByteArray& settings, const std::function<void(Core::Property&)>& change)
{
    Core::Property tree;
    Core::DataInputString input(settings.toStdString());
    Core::PropertySerializer::Deserialize(input, tree, true);
    change(tree);
    Core::DataOutputString output;
    Core::PropertySerializer::Serialize(tree, output, false);
    return QByteArray::fromStdString(output.GetString());
}

// Each case starts from a sound project, damages it in one way and must see opening refused.
TEST(ProjectTest, DamagedProjectsAreRefused)
{
    using Entries = std::map<std::string, QByteArray>;
    struct Case
    {
        const char* name;
        // Changes the saved file's bytes, or (when it returns true) its entries.
        std::function<void(QByteArray& file, Entries& entries, bool& rezip)> damage;
    };
    const std::string settings = SessionArchive::PROJECT_SETTINGS;
    const std::vector<Case> cases = {
        {"truncated", [](QByteArray& file, Entries&, bool&) { file.truncate(file.size() / 2); }},
        {"only the zip signature",
         [](QByteArray& file, Entries&, bool&) { file = QByteArray("PK\x03\x04", 4); }},
        {"garbage", [](QByteArray& file, Entries&, bool&) { file = QByteArray(4096, '\x5a'); }},
        {"a bit flipped in the middle",
         [](QByteArray& file, Entries&, bool&) {
             // Flips a single bit and keeps the length, so comparing sizes would not reveal the
             // damage.
             file[file.size() / 2] = static_cast<char>(file[file.size() / 2] ^ 0x10);
         }},
        {"no settings entry",
         [&](QByteArray&, Entries& entries, bool& rezip) {
             entries.erase(settings);
             rezip = true;
         }},
        {"an entry outside the project",
         [&](QByteArray&, Entries& entries, bool& rezip) {
             // The name climbs one level up, so unpacking it as written would put a file beside
             // the target folder instead of in it.
             entries["../escaped.png"] = QByteArray("x");
             rezip = true;
         }},
        {"another major version",
         [&](QByteArray&, Entries& entries, bool& rezip) {
             entries[settings] = WithTree(entries[settings], [](Core::Property& tree) {
                 // Major version 2 against the 3 of VERSION.
                 tree[Settings::VERSION_NUMBER].SetValue(std::string("2.9"));
             });
             rezip = true;
         }},
        {"a step made from a later one",
         [&](QByteArray&, Entries& entries, bool& rezip) {
             entries[settings] = WithTree(entries[settings], [](Core::Property& tree) {
                 Core::Property& steps = tree["steps"];
                 // Step 1 now claims to come from step 5, a higher number than its own, while a
                 // step can be built only from what precedes it.
                 steps[1]["source"].SetValue(5);
             });
             rezip = true;
         }},
        {"settings not a tree",
         [&](QByteArray&, Entries& entries, bool& rezip) {
             // Readable as JSON, but a list of numbers where named values are needed.
             entries[settings] = QByteArray("[1, 2, 3]");
             rezip = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case, so nothing left by one damage can affect the next.
        Projects projects;
        const std::string path = projects.PathOf("damaged.glimmora");
        SaveProject(projects, path);
        QByteArray file;
        {
            QFile in(QString::fromStdString(path));
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            file = in.readAll();
        }
        Entries entries = Unzip(path);
        bool rezip = false;
        // Gets both forms of the project; rezip decides which one is written back, and changes to
        // the other are dropped.
        c.damage(file, entries, rezip);
        if (rezip) {
            // Removed first, so the new archive holds just the entries of the map.
            QFile::remove(QString::fromStdString(path));
            Zip(path, entries);
        } else {
            QFile out(QString::fromStdString(path));
            // The old content must go, or the file cut to half would keep its second half. The
            // block's end closes the file before it is opened as a project.
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(file);
        }
        // Another type of exception fails the case too; EXPECT lets the remaining cases run.
        EXPECT_THROW(IDovizIded::Create(projects.Init("reader", path, nullptr)), OpenExceptionTirvane);
    }
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
