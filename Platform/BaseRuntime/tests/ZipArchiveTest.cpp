/*
 * Writes archives into memory and reads them back, once from a device and once from a file, then
 * tries input that is no archive and an archive with a damaged entry. Zip builds the bytes and
 * Unzip walks the entries, appending what it reads to the caller's list, so a round trip is a
 * comparison of two lists. An entry is a device that has to be closed through CloseEntry, whose
 * result tells whether it was written or read intact.
 */
#include <BaseRuntime/Files/ZipArchive.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

namespace {

using Zelbor::Core::ZipArchive;

using Entries = std::vector<std::pair<QString, QByteArray>>;

// The entries zipped into a buffer; the first one deflated, the others stored.
QByteArray Zip(const Entries& entries)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        // The inner scope ends the archive's life before the buffer's bytes are returned.
        ZipArchive zip(buffer);
        EXPECT_TRUE(zip.Open(ZipArchive::Mode::Create));
        bool compress = true;
        for (const auto& entry : entries) {
            const std::unique_ptr<QIODevice> out = zip.AddEntry(entry.first, compress);
            EXPECT_TRUE(out);
            // EXPECT_TRUE records a failure but goes on, so a null entry must be stopped here
            // before it is used.
            if (!out)
                break;
            EXPECT_EQ(out->write(entry.second), entry.second.size());
            EXPECT_TRUE(ZipArchive::CloseEntry(*out));
            compress = false;
        }
        EXPECT_TRUE(zip.Close());
    }
    return buffer.data();
}

// Every entry of the archive read to its end; false when an entry does not close cleanly.
bool Unzip(ZipArchive& zip, Entries& read)
{
    for (bool more = zip.GoToFirstEntry(); more; more = zip.GoToNextEntry()) {
        quint64 size = 0;
        EXPECT_TRUE(zip.CurrentEntrySize(size));
        const std::unique_ptr<QIODevice> in = zip.OpenCurrentEntry();
        if (!in)
            return false;
        read.emplace_back(zip.CurrentEntryName(), in->readAll());
        EXPECT_EQ(size, static_cast<quint64>(read.back().second.size()));
        if (!ZipArchive::CloseEntry(*in))
            return false;
    }
    // The loop ends on any false from the two steps, so the archive's state has the last word on
    // success.
    return zip.Ok();
}

// The length is given because the data starts with a zero byte, where a plain C string would end.
// The 12 bytes are 4 control bytes, 7 for " stored" and the literal's closing zero.
const Entries SAMPLE = {{QStringLiteral("settings.json"), QByteArray(5000, 'a') + "{\"b\":1}"},
                        {QStringLiteral("1-frame.gkf"), QByteArray("\x00\x01\x02\x03 stored", 12)}};

TEST(ZipArchiveTest, WrittenEntriesReadBackFromDeviceAndFile)
{
    QByteArray bytes = Zip(SAMPLE);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    ZipArchive fromDevice(device);
    ASSERT_TRUE(fromDevice.Open(ZipArchive::Mode::Read));
    EXPECT_EQ(fromDevice.EntriesCount(), 2);
    Entries read;
    EXPECT_TRUE(Unzip(fromDevice, read));
    EXPECT_EQ(read, SAMPLE);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("archive.zip"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Flushes the bytes to disk before the archive opens the same path.
    file.close();
    ZipArchive fromFile(path);
    ASSERT_TRUE(fromFile.Open(ZipArchive::Mode::Read));
    // Unzip appends, so entries left from the first pass would spoil the comparison.
    read.clear();
    EXPECT_TRUE(Unzip(fromFile, read));
    EXPECT_EQ(read, SAMPLE);
}

TEST(ZipArchiveTest, RefusesWhatIsNoArchiveAndFindsADamagedEntry)
{
    QByteArray text("no zip archive at all");
    QBuffer notZip(&text);
    notZip.open(QIODevice::ReadOnly);
    ZipArchive none(notZip);
    EXPECT_FALSE(none.Open(ZipArchive::Mode::Read));
    EXPECT_EQ(none.EntriesCount(), -1);
    EXPECT_FALSE(none.OpenCurrentEntry());

    // One byte of the stored entry's data changed: its checksum no longer matches when it is closed.
    QByteArray bytes = Zip(SAMPLE);
    // The text can be found in the archive because the second entry is stored, not deflated.
    const int at = bytes.indexOf(" stored");
    ASSERT_GT(at, 0);
    // Replaces the "s" after the space. The length stays the same, so the archive's directory
    // still fits and opening succeeds.
    bytes[at + 1] = 'X';
    QBuffer damaged(&bytes);
    damaged.open(QIODevice::ReadOnly);
    ZipArchive zip(damaged);
    ASSERT_TRUE(zip.Open(ZipArchive::Mode::Read));
    Entries read;
    EXPECT_FALSE(Unzip(zip, read));
}

}  // namespace
