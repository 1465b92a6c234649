/*
 * Checks how ioPath splits, joins and converts paths, and how it reads sizes from disk. The table
 * gives the expected parts for each input, and one loop builds the path both from a std::string
 * and from a QString, so the two ways in must agree. The second test works on real files whose
 * folder name is not plain ASCII.
 */
#include <BaseRuntime/Path/ioPath.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace Zelbor {
namespace {

struct PathCase
{
    std::string input;  // may hold a NUL
    std::string utf8;   // what the path holds
    std::string filename;
    std::string extension;
    std::string parent;
    bool hasParent;
    std::string joined;  // path / "x.png"
};

// The case with a NUL needs its length, 16, given: 11 characters, the NUL and 4 more; without it
// the literal would end at the NUL by itself. A trailing slash gives an empty filename with "/a/b"
// as the parent, and joining adds no second slash.
const PathCase kPathCases[] = {
    {"/home/user/photo.JPG", "/home/user/photo.JPG", "photo.JPG", ".JPG", "/home/user", true,
     "/home/user/photo.JPG/x.png"},
    {"Ü/ファイル.jpg", "Ü/ファイル.jpg", "ファイル.jpg", ".jpg", "Ü", true, "Ü/ファイル.jpg/x.png"},
    {"a.tar.jpg", "a.tar.jpg", "a.tar.jpg", ".jpg", "", false, "a.tar.jpg/x.png"},
    {"noext", "noext", "noext", "", "", false, "noext/x.png"},
    {"/a/b/", "/a/b/", "", "", "/a/b", true, "/a/b/x.png"},
    {std::string("dir/pic.png\0.exe", 16), "dir/pic.png", "pic.png", ".png", "dir", true,
     "dir/pic.png/x.png"},
    {"", "", "", "", "", false, "x.png"},
};

TEST(IoPathTest, DecompositionJoinAndQStringRoundTrip)
{
    for (const PathCase& c : kPathCases) {
        SCOPED_TRACE(c.utf8);
        const ioPath path(c.input);
        EXPECT_EQ(path.utf8string(), c.utf8);
        EXPECT_EQ(path.filename().utf8string(), c.filename);
        EXPECT_EQ(path.extension().utf8string(), c.extension);
        EXPECT_EQ(path.parent_path().utf8string(), c.parent);
        EXPECT_EQ(path.has_parent_path(), c.hasParent);
        EXPECT_EQ((path / "x.png").utf8string(), c.joined);
        EXPECT_EQ(path.empty(), c.utf8.empty());

        // From QString through UTF-8, stopping at the first NUL, and back.
        const QString text = QString::fromUtf8(c.input.data(), static_cast<int>(c.input.size()));
        ioPath fromText;
        EXPECT_EQ(fromText.innerFrom(text).utf8string(), c.utf8);
        EXPECT_EQ(fromText.innerTo<QString>(), QString::fromStdString(c.utf8));
    }
}

TEST(IoPathTest, ExistsAndSizeOfFilesAndFolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ioPath root;
    root.innerFrom(dir.path());
    const ioPath folder = root / "Ü folder";
    ASSERT_TRUE(QDir().mkpath(folder.innerTo<QString>() + "/deeper"));

    const auto write = [](const ioPath& path, int bytes) {
        QFile file(path.innerTo<QString>());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    };
    write(folder / "a.bin", 10);
    write(folder / "deeper" / "b.bin", 32);

    EXPECT_TRUE((folder / "a.bin").exists());
    EXPECT_EQ((folder / "a.bin").file_size(), 10u);
    // The size of a folder is the sum over its whole tree: 10 + 32.
    EXPECT_EQ(folder.file_size(), 42u);
    EXPECT_FALSE((folder / "missing.bin").exists());
    // A missing file has size 0 and does not throw.
    EXPECT_EQ((folder / "missing.bin").file_size(), 0u);
    EXPECT_FALSE(ioPath().exists());
}

}  // namespace
}  // namespace Zelbor
