/*
 * Tests the functions that let a user pick pictures: what they ask a file dialog, which files they
 * return and which folder they remember. No real dialog opens; a hook answers each request with
 * prepared paths and records it. The remembered folder is stored under a key and outlives a test,
 * so each test uses a key made from its own name. Files are created in a temporary folder, while
 * the default locations come from the home folder and the edition that the fixture sets up.
 */
#include "PathsTestSupport.h"
#include "TirvaneUtilTestEnvironment.h"

#include <TirvaneUtil/Utils/FileChoosers.h>

#include <QtBridge/Dialogs/StandardDialogs.h>

#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using Gui::StandardDialogs;
using Testing::EditionScope;

// Answers every dialog with the given paths and keeps what was asked, and whether the arrow cursor was
// shown meanwhile.
class DialogScript
{
public:
    // The hook is global and captures this object, so the script must stay where it was built
    // until its destructor removes the hook. An empty answer plays a cancelled dialog.
    explicit DialogScript(QStringList answer)
    {
        StandardDialogs::SetHook([this, answer](const StandardDialogs::Request& request) {
            requests.push_back(request);
            const QCursor* cursor = QGuiApplication::overrideCursor();
            // Overwritten by every request, so after several dialogs it tells about the last one.
            // Without an override cursor the pointer is null and the result is false.
            arrowShown = cursor && cursor->shape() == Qt::ArrowCursor;
            return answer;
        });
    }
    ~DialogScript() { StandardDialogs::SetHook(nullptr); }

    std::vector<StandardDialogs::Request> requests;
    bool arrowShown = false;
};

class FileChoosersTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // Creates missing folders on the way and returns the full path. The content is PNG whatever
    // the name says, so "yi.jpg" holds PNG data too.
    QString Picture(const QString& relative) const
    {
        const QString path = m_folder.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::gray);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QString Pictures() const { return m_home.Path() + "/Pictures"; }

    // A key of its own for every test: the recent folders are kept between tests.
    std::string Key() const
    {
        return std::string("FileChoosersTest.") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    EditionScope m_edition;
    Testing::HomeScope m_home;
    QTemporaryDir m_folder;
};

// The files of the top folder come first, then the subfolders in reverse order of name: a.png,
// then y, then x. The text file is left out. With the links added the result must be the same
// list, without duplicates and without an endless walk.
TEST_F(FileChoosersTest, ASubtreeIsListedLastFolderFirstAndALinkLoopEndsTheWalk)
{
    const QString a = Picture(QStringLiteral("tree/a.png"));
    const QString x = Picture(QStringLiteral("tree/x/xi.png"));
    const QString y = Picture(QStringLiteral("tree/y/yi.jpg"));
    // Opening for writing creates the empty file, and the temporary object closes it at once.
    QFile(m_folder.filePath(QStringLiteral("tree/notes.txt"))).open(QIODevice::WriteOnly);
    const QString root = m_folder.filePath(QStringLiteral("tree"));
    EXPECT_EQ(ChooseFilesFromDirectory(root), (QStringList{a, y, x}));

    // A link in x back to the top, and one to itself.
    ASSERT_TRUE(QFile::link(root, root + "/x/up"));
    ASSERT_TRUE(QFile::link(root + "/y", root + "/y/self"));
    EXPECT_EQ(ChooseFilesFromDirectory(root), (QStringList{a, y, x}));

    // An empty path gives no files; it must not be taken for the current folder.
    EXPECT_TRUE(ChooseFilesFromDirectory(QString()).isEmpty());
}

// With nothing stored for the key, the start is the Pictures folder of the home. After the choice
// of Pics/a.png the key leads to Pics, while a key that differs by a suffix still gives the
// default.
TEST_F(FileChoosersTest, ADialogStartsInTheRecentFolderAndRemembersTheChoiceForItsKeyOnly)
{
    EXPECT_EQ(GetRecentDirectory(Key()), Pictures());

    const QString chosen = Picture(QStringLiteral("Pics/a.png"));
    DialogScript dialog({chosen});
    EXPECT_EQ(ChooseFileFromFilesystem(QPointer<QWidget>(), Key(), false), chosen);
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].kind, StandardDialogs::Kind::OpenFileName);
    EXPECT_EQ(dialog.requests[0].caption, QStringLiteral("Open File"));
    EXPECT_EQ(dialog.requests[0].dir, Pictures());
    EXPECT_EQ(dialog.requests[0].options, QFileDialog::HideNameFilterDetails);
    EXPECT_TRUE(dialog.arrowShown);
    // The override cursor is taken off again once the dialog is closed; left in place it would
    // hide the cursors of the widgets.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    EXPECT_EQ(GetRecentDirectory(Key()), m_folder.filePath(QStringLiteral("Pics")));
    EXPECT_EQ(GetRecentDirectory(Key() + ".other"), Pictures());
}

// A folder is stored first, so an unwanted overwrite would show. Three recorded requests prove
// that the empty results come from the dialogs and not from an early return.
TEST_F(FileChoosersTest, ACancelledDialogKeepsTheRecentFolder)
{
    SaveDirPath(m_folder.path(), Key());
    DialogScript dialog({});
    EXPECT_TRUE(ChooseFileFromFilesystem(QPointer<QWidget>(), Key(), true).isEmpty());
    EXPECT_TRUE(ChooseFilesFromFilesystem(QPointer<QWidget>(), Key(), true).isEmpty());
    EXPECT_TRUE(ChooseFilesFromDirectoryFromFilesystem(QPointer<QWidget>(), Key()).isEmpty());
    EXPECT_EQ(dialog.requests.size(), 3u);
    EXPECT_EQ(GetRecentDirectory(Key()), m_folder.path());
}

// The answer mixes a folder, a text file and a picture. The folder is replaced by the picture in
// it, the text file is dropped and the picture is kept, in the order of the answer.
TEST_F(FileChoosersTest, ChosenFoldersBringTheirPicturesAndOtherFilesAreDropped)
{
    const QString inside = Picture(QStringLiteral("album/one.png"));
    const QString single = Picture(QStringLiteral("loose/two.png"));
    const QString text = m_folder.filePath(QStringLiteral("loose/notes.txt"));
    QFile(text).open(QIODevice::WriteOnly);
    DialogScript dialog({m_folder.filePath(QStringLiteral("album")), text, single});
    EXPECT_EQ(ChooseFilesFromFilesystem(QPointer<QWidget>(), Key(), false), (QStringList{inside, single}));
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].caption, QStringLiteral("Open Files"));
    EXPECT_EQ(dialog.requests[0].mode, StandardDialogs::OpenAll);
    // The folder holding the first chosen entry.
    EXPECT_EQ(GetRecentDirectory(Key()), m_folder.path());
}

// Unlike the files dialog, which remembers the parent of a chosen folder, this one remembers the
// folder itself. The picture lies one level deeper, in shoot/day, so subfolders are searched as
// well.
TEST_F(FileChoosersTest, AChosenFolderItselfBecomesTheRecentFolder)
{
    const QString inside = Picture(QStringLiteral("shoot/day/one.png"));
    const QString folder = m_folder.filePath(QStringLiteral("shoot"));
    DialogScript dialog({folder});
    EXPECT_EQ(ChooseFilesFromDirectoryFromFilesystem(QPointer<QWidget>(), Key()), QStringList{inside});
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].caption, QStringLiteral("Open Directory"));
    EXPECT_EQ(GetRecentDirectory(Key()), folder);
}

// Asking for either folder also creates it, as the isDir checks show.
TEST_F(FileChoosersTest, PicturesFoldersOfTheEdition)
{
    const QString folder = DefaultPicturesDirectory();
    EXPECT_EQ(folder, Pictures() + "/Zelbor GlimmoraApp/");
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // A store edition always starts in its fixed folder, although choices are still remembered.
    SaveDirPath(m_folder.path(), Key());
    // Replaces the fixture's edition until the end of the test. The folder saved just above for
    // the same key must now be ignored.
    const EditionScope store(1);
    const QString fixed = Pictures() + "/GlimmoraApp Zelbor";
    EXPECT_EQ(GetRecentDirectory(Key()), fixed);
    EXPECT_TRUE(QFileInfo(fixed).isDir());
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
