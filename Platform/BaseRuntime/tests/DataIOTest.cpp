/*
 * Checks reading, writing and seeking on file and string streams, and the errors raised when a
 * file cannot be opened. The fixture gives each test its own temporary folder, and its helpers
 * write a string in one call or read an input to its end in chunks. The expected positions follow
 * from the bytes written so far, so the order of steps within a test matters.
 */
#include <BaseRuntime/DataIO/DataInputFile.h>
#include <BaseRuntime/DataIO/DataInputString.h>
#include <BaseRuntime/DataIO/DataOutputFile.h>
#include <BaseRuntime/DataIO/DataOutputString.h>
#include <BaseRuntime/Exceptions/CoreException.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <string>

namespace Zelbor {
namespace Core {
namespace {

class DataIOTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    ioPath PathOf(const char* name) const
    {
        // The name is taken as UTF-8, which lets a test use non-ASCII file names.
        ioPath path;
        path.innerFrom(m_dir.filePath(QString::fromUtf8(name)));
        return path;
    }

    static void WriteAll(IDataOutput& output, const std::string& bytes)
    {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(output.Write(bytes.data(), bytes.size()), bytes.size());
    }

    // Reads input to its end in chunks of the given size.
    static std::string ReadAll(IDataInput& input, std::size_t chunk)
    {
        std::string result;
        std::string buffer(chunk, '\0');
        // A result of 0 means the end. Only the bytes actually read are appended, so a short last
        // chunk adds no stale data; chunk must not be 0, or nothing is read.
        for (std::size_t read; (read = input.Read(&buffer[0], chunk)) != 0;)
            result.append(buffer, 0, read);
        return result;
    }

    // Deletes the folder and its files when the fixture is destroyed after each test.
    QTemporaryDir m_dir;
};

TEST_F(DataIOTest, FileOutputSeeksOverwritesAndPadsWhatInputReadsBack)
{
    const ioPath path = PathOf("größe.bin");
    {
        const SP<IDataOutput> output = DataOutputFile::Create(path);
        EXPECT_EQ(output->GetPath(), path);
        WriteAll(*output, "hello world");
        // Going back and writing one byte replaces the "h" and must leave the other ten bytes
        // alone.
        EXPECT_EQ(output->Seek(0, SEEK_SET), 0);
        WriteAll(*output, "J");
        // The file has 11 bytes, so 3 past its end is 14; the "!" written there makes 15 bytes,
        // with zeros at 11 to 13.
        EXPECT_EQ(output->Seek(3, SEEK_END), 14);
        WriteAll(*output, "!");
        // A refused seek must not move the position, which the next line confirms is still 15.
        EXPECT_EQ(output->Seek(-1, SEEK_SET), -1);
        EXPECT_EQ(output->Seek(0, SEEK_CUR), 15);
    }  // Closed here.

    // The explicit length keeps the embedded zeros, at which the literal would otherwise be cut
    // off.
    const std::string expected = std::string("Jello world\0\0\0!", 15);
    const SP<IDataInput> input = DataInputFile::Create(path);
    EXPECT_EQ(input->GetPath(), path);
    EXPECT_EQ(input->GetSize(), 15);
    EXPECT_EQ(ReadAll(*input, 4), expected);
    // 15 - 4 = 11, the first of the three padding zeros.
    EXPECT_EQ(input->Seek(-4, SEEK_END), 11);
    EXPECT_EQ(ReadAll(*input, 100), expected.substr(11));

    // A new output empties the file.
    DataOutputFile::Create(path);
    EXPECT_EQ(DataInputFile::Create(path)->GetSize(), 0);
}

TEST_F(DataIOTest, FileThatCannotBeOpenedNamesItself)
{
    // Each row pairs a path that cannot be opened with the start of the message expected;
    // PathOf("") stands for the temporary folder itself.
    const struct
    {
        const char* label;
        ioPath path;
        std::function<void(const ioPath&)> open;
        const char* description;
    } cases[] = {
        {"write in missing folder", PathOf("missing/out.bin"),
         [](const ioPath& p) { DataOutputFile::Create(p); }, "Cannot open file for writing"},
        {"write over a folder", PathOf(""), [](const ioPath& p) { DataOutputFile::Create(p); },
         "Cannot open file for writing"},
        {"read missing file", PathOf("absent.bin"), [](const ioPath& p) { DataInputFile::Create(p); },
         "Cannot open file for reading"},
        {"read a folder", PathOf(""), [](const ioPath& p) { DataInputFile::Create(p); },
         "Cannot open file for reading"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            c.open(c.path);
            // Reached only if opening did not throw.
            ADD_FAILURE() << "Opened " << c.path.utf8string();
        } catch (const CoreException& e) {
            const std::string* filename = boost::get_error_info<TagFilename>(e);
            // get_error_info returns null when the exception carries no such tag, so this must
            // stop the test before the pointer is used.
            ASSERT_NE(filename, nullptr);
            EXPECT_EQ(*filename, c.path.utf8string());
            // rfind with position 0 tests for a prefix, so the message may go on after the
            // description.
            EXPECT_EQ(std::string(e.what()).rfind(c.description, 0), 0u) << e.what();
        }
    }
}

TEST(DataOutputStringTest, WritesAtThePositionAndPadsGapsWithZeros)
{
    const SP<DataOutputString> output(new DataOutputString);
    EXPECT_TRUE(output->GetPath().empty());
    EXPECT_EQ(output->Write("abcdef", 6), 6u);
    EXPECT_EQ(output->Seek(2, SEEK_SET), 2);
    EXPECT_EQ(output->Write("XY", 2), 2u);
    EXPECT_EQ(output->GetString(), "abXYef");
    // Writing "XY" at 2 left the position at 4, so one back is 3.
    EXPECT_EQ(output->Seek(-1, SEEK_CUR), 3);
    // Five bytes from position 3 overwrite "Yef" and extend the string from 6 to 8 bytes.
    EXPECT_EQ(output->Write("Z1234", 5), 5u);
    EXPECT_EQ(output->GetString(), "abXZ1234");

    // Moving past the end alone writes nothing; the next write fills the gap.
    EXPECT_EQ(output->Seek(3, SEEK_END), 11);
    EXPECT_EQ(output->GetString().size(), 8u);
    // The position is 11, so -12 would lead to -1. This seek and the one with an unknown origin
    // are refused, and the "!" still lands at 11, making 12 bytes.
    EXPECT_EQ(output->Seek(-12, SEEK_CUR), -1);
    EXPECT_EQ(output->Seek(0, 12345), -1);
    EXPECT_EQ(output->Write("!", 1), 1u);
    EXPECT_EQ(output->GetString(), std::string("abXZ1234\0\0\0!", 12));
}

// Both inputs keep the position within [0, size] and read from it.
TEST_F(DataIOTest, InputsReadInChunksAndSeekWithinBounds)
{
    const std::string content = "0123456789";
    {
        const SP<IDataOutput> output = DataOutputFile::Create(PathOf("input.bin"));
        WriteAll(*output, content);
    }
    const struct
    {
        const char* label;
        // A factory rather than an object, so the file is opened inside the loop, under its label.
        std::function<SP<IDataInput>()> open;
    } inputs[] = {
        {"file", [this] { return DataInputFile::Create(PathOf("input.bin")); }},
        {"string", [&content] { return SP<IDataInput>(new DataInputString(content)); }},
    };
    // Each seek starts from position 4 in ten bytes: 2 from the current position gives 6, and 10
    // is still allowed because it is the end, where nothing is left to read.
    const struct
    {
        std::int64_t offset;
        int whence;
        std::int64_t position;  // -1: refused, the position stays at 4
        const char* rest;
    } seeks[] = {
        {0, SEEK_SET, 0, "0123456789"}, {2, SEEK_CUR, 6, "6789"},    {-3, SEEK_END, 7, "789"},
        {10, SEEK_SET, 10, ""},         {0, SEEK_END, 10, ""},       {11, SEEK_SET, -1, "456789"},
        {-5, SEEK_CUR, -1, "456789"},   {1, SEEK_END, -1, "456789"}, {-11, SEEK_END, -1, "456789"},
        {0, 99, -1, "456789"},
    };
    for (const auto& in : inputs) {
        SCOPED_TRACE(in.label);
        const SP<IDataInput> input = in.open();
        EXPECT_EQ(input->GetSize(), 10);
        EXPECT_EQ(ReadAll(*input, 3), content);
        // At the end of the data, a read of no bytes must accept a null buffer.
        EXPECT_EQ(input->Read(nullptr, 0), 0u);

        for (const auto& s : seeks) {
            SCOPED_TRACE(std::to_string(s.offset) + " from " + std::to_string(s.whence));
            // Starting again from 4 keeps the rows independent; after a refused seek the rest read
            // is therefore "456789".
            ASSERT_EQ(input->Seek(4, SEEK_SET), 4);
            EXPECT_EQ(input->Seek(s.offset, s.whence), s.position);
            EXPECT_EQ(ReadAll(*input, 4), s.rest);
        }
    }
}

}  // namespace
}  // namespace Core
}  // namespace Zelbor
