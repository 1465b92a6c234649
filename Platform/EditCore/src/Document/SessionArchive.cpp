/*
 * Saves a document's settings tree, frames, selection masks and metadata as files in a session
 * folder, or as one project file that is a zip archive of such a folder, and reads both back.
 * WriteFolder writes the data files first and the settings file that lists them last, so a save
 * counts only once that file is in place. WriteProject runs WriteFolder in a scratch folder and
 * packs the result; ReadProject unpacks into a scratch folder and hands it to ReadFolder. The
 * reading methods do not call CheckVersion; it has to be run on the tree separately.
 */
#include "Document/SessionArchive.h"

#include "Document/AtomicFileWriter.h"
#include "Document/PngHeader.h"
#include "Memory/KeyframeStore.h"
#include "Paint/MaskPng.h"
#include "Render/FrameTools.h"

#include <EditCore/Exceptions/IOExceptionTirvane.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Settings/SettingsKeys.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <FormatInfo/Format/FormatHelper.h>

#include <BaseRuntime/DataIO/DataInputString.h>
#include <BaseRuntime/DataIO/DataOutputString.h>
#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Files/ZipArchive.h>
#include <BaseRuntime/Property/PropertySerializer.h>

#include <glog/logging.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

namespace Zelbor {
namespace DovizIded {
namespace {

const std::string MASK_EXTENSION = ".png";
// The keyframe header starts with its magic, pixel format, width and height (32 bits each).
constexpr std::size_t KEYFRAME_SIZE_END = 16;
// What a whole project may unpack to.
constexpr std::uint64_t MAX_PROJECT_BYTES = std::uint64_t(1) << 33;
// 1 MiB, the piece in which entries are copied into and out of an archive. ReadProject tests its
// size limits after each piece, so it stops at most one piece past a limit.
constexpr qint64 CHUNK = 1 << 20;

// The failure of the writing side, an IOExceptionTirvane with CannotSaveFile; SessionArchive::Fail
// is its counterpart for reading. Callers go on without a return, relying on it to throw.
[[noreturn]] void FailWrite(const std::string& name, const std::string& description)
{
    BOOST_THROW_EXCEPTION(AddStack(IOExceptionTirvane(description))
                          << TagFilename(name) << TagDovizIdedErrorCode(CannotSaveFile)
                          << TagLevelID(MessageLevelError));
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The length is compared first because the subtraction would wrap around for a text shorter
    // than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A plain file name: letters, digits, '-', '_' and '.', not starting with '.'.
bool IsPlainName(const std::string& name)
{
    // Separators are not among the allowed characters and a leading dot is refused, so neither
    // "../a" nor ".." passes and a name joined to a folder stays directly inside it. 200
    // characters are still accepted, 201 are not.
    if (name.empty() || name.size() > 200 || name[0] == '.')
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

QString InFolder(const ioPath& folder, const std::string& name)
{
    return QDir(folder.innerTo<QString>()).filePath(QString::fromStdString(name));
}

// The whole file, at most limit bytes.
QByteArray ReadBounded(const QString& path, std::uint64_t limit)
{
    QFile file(path);
    const std::string name = path.toStdString();
    if (!file.exists())
        SessionArchive::Fail(name, "The file " + name + " is missing");
    if (!file.open(QIODevice::ReadOnly))
        SessionArchive::Fail(name, "Cannot open " + name + ": " + file.errorString().toStdString());
    // Tested before readAll, so a file over the limit is refused without being loaded into memory.
    if (static_cast<std::uint64_t>(file.size()) > limit)
        SessionArchive::Fail(name, "The file " + name + " is too large");
    return file.readAll();
}

SP<Proc::IDataVideo> ReadFrame(const QString& path)
{
    const std::string name = path.toStdString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        SessionArchive::Fail(name, "Cannot open " + name + ": " + file.errorString().toStdString());
    // Only the first 16 bytes are read here, to judge the frame's size before KeyframeStore reads
    // the whole file.
    const QByteArray head = file.read(KEYFRAME_SIZE_END);
    if (head.size() != static_cast<int>(KEYFRAME_SIZE_END))
        SessionArchive::Fail(name, "The frame file " + name + " is truncated");
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::memcpy(&width, head.constData() + 8, sizeof(width));
    std::memcpy(&height, head.constData() + 12, sizeof(height));
    // Multiplied in 64 bits: 65536 x 65536 is 4294967296, which would wrap to 0 in 32 bits and
    // pass the test.
    if (static_cast<std::uint64_t>(width) * height > SessionArchive::MAX_PIXELS)
        SessionArchive::Fail(name, "The frame file " + name + " gives too large a frame");
    file.close();
    ioPath location;
    location.innerFrom(path);
    // The store is made without a folder because Read is given the full path of the file.
    return KeyframeStore(ioPath()).Read(location);
}

SP<Proc::IDataVideo> ReadMask(const QString& path)
{
    const std::string name = path.toStdString();
    const QByteArray bytes = ReadBounded(path, 2 * SessionArchive::MAX_PIXELS);
    // The signature, then the header chunk: length 13, "IHDR", width, height, bit depth, colour type.
    const PngHeader header(bytes);
    // IsPng comes first, since it makes sure the buffer is long enough for the header bytes that
    // IsGrey8, Width and Height read.
    if (!header.IsPng() || !header.IsGrey8())
        SessionArchive::Fail(name, "The mask file " + name + " is no 8-bit grey PNG picture");
    const std::uint64_t width = header.Width();
    const std::uint64_t height = header.Height();
    // The size is judged from the header, before the decoder has to make room for the pixels.
    if (width == 0 || height == 0 || width * height > SessionArchive::MAX_PIXELS)
        SessionArchive::Fail(name, "The mask file " + name + " gives a wrong size");
    const SP<Proc::IDataVideo> mask = MaskPng::Decode(bytes);
    // The decoded mask must have the size the header gave, as that is the size the limit was
    // tested on.
    if (!mask || mask->GetFrameInfo()->width != width || mask->GetFrameInfo()->height != height)
        SessionArchive::Fail(name, "Cannot read the mask file " + name);
    return mask;
}

// With -1 the count of written frames never matches and no save is stopped. With 2, two frames are
// written and a third one to be written fails, after which WriteFolder removes the two. Frames
// taken over from the save before do not count.
std::atomic<int> s_failureAfterFrames{-1};

}  // namespace

std::string SessionArchive::NewGeneration()
{
    // The counter tells apart two calls within the same microsecond of one run. A result looks
    // like "s1700000000000000x0", which is a plain name and can begin a file name.
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return "s" + std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) + "x" +
           std::to_string(counter++);
}

namespace {

void RemoveQuietly(const QString& path)
{
    // The overload with an error code is used so that a file that is missing or cannot be removed
    // does not throw; this also runs while another exception is being handled.
    std::error_code error;
    std::filesystem::remove(std::filesystem::u8path(path.toStdString()), error);
}

std::string MajorOf(const std::string& version)
{
    // "12.3.1" gives "12"; a version without a dot is returned whole, because find then gives
    // npos.
    return version.substr(0, version.find('.'));
}

}  // namespace

const std::string SessionArchive::PROJECT_SETTINGS = "project.settings";
const std::string SessionArchive::FORMAT_KEY = "SessionFormat";
const std::string SessionArchive::STEPS = "steps";
// The container in the settings tree that maps entry names to file names. WriteFolder adds it
// last; FilesOf and ReadFolder read it.
const std::string SessionArchive::FILES = "files";
const std::string SessionArchive::SERIALIZER = "serializer";
// Serves both as the entry name in the settings and as part of the metadata file's name.
const std::string SessionArchive::METADATA = "metadata";
const std::string SessionArchive::METADATA_EXTENSION = ".exv";

void SessionArchive::SetFailureAfterFrames(int frames)
{
    s_failureAfterFrames = frames;
}

void SessionArchive::Fail(const std::string& name, const std::string& description)
{
    BOOST_THROW_EXCEPTION(AddStack(OpenExceptionTirvane(description))
                          << TagFilename(name) << TagDovizIdedErrorCode(OpenFileError)
                          << TagLevelID(MessageLevelError));
}

std::string SessionArchive::MaskFileOf(const std::string& stamp)
{
    return stamp + MASK_EXTENSION;
}

ioPath SessionArchive::WriteMask(const ioPath& folder, const std::string& stamp, const Proc::IDataVideo& mask)
{
    const std::string file = MaskFileOf(stamp);
    // The stamp becomes a file name, so it is tested before anything is made on disk.
    if (!IsPlainName(file))
        FailWrite(file, "The mask name " + file + " is no plain file name");
    if (!QDir().mkpath(folder.innerTo<QString>()))
        FailWrite(folder.utf8string(), "Cannot make the session folder " + folder.utf8string());
    std::vector<std::uint8_t> bytes;
    if (!MaskPng::Encode(mask, bytes))
        FailWrite(file, "Cannot encode the selection mask " + file);
    ioPath target;
    target.innerFrom(InFolder(folder, file));
    AtomicFileWriter::Write(target, bytes.data(), bytes.size());
    return target;
}

// Returns the names of the files this save consists of, without the settings file; they are what
// the next save into the same folder takes as previous. Files that already exist under an
// unchanged stamp are taken over, the rest is written. After a failure the new data files are
// removed again; after a success the previous files no longer needed are.
std::vector<std::string> SessionArchive::WriteFolder(const ioPath& folder, const std::string& settingsName,
                                                     const Content& content,
                                                     const std::vector<std::string>& previous)
{
    if (!IsPlainName(settingsName))
        FailWrite(settingsName, "The session name " + settingsName + " is no plain file name");
    const QString folderText = folder.innerTo<QString>();
    if (!QDir().mkpath(folderText))
        FailWrite(folder.utf8string(), "Cannot make the session folder " + folder.utf8string());
    // Begins the names of files without a usable stamp, so they do not replace files that the
    // settings file still in place refers to.
    const std::string generation = NewGeneration();
    std::vector<std::string> written;
    // Files of the save before that this one names too: never removed here.
    std::vector<std::string> reused;
    // A copy, because the list of files is added to it and the caller's content is const.
    Core::Property tree = content.tree;
    Core::Property files(FILES);
    files.MakeContainer();
    try {
        const KeyframeStore store(folder);
        int framesWritten = 0;
        const auto writeFrame = [&](const std::string& entry, const Proc::IDataVideo& frame) {
            if (framesWritten == s_failureAfterFrames.load())
                FailWrite(entry, "Saving stopped after " + std::to_string(framesWritten) + " frames");
            const std::string file = generation + "-" + entry + KeyframeStore::EXTENSION;
            store.Write(frame, generation + "-" + entry, KeyframeStore::Threads::All);
            // Noted right after the write, so a later failure removes this file as well.
            written.push_back(file);
            files.Add(Core::Property(entry, file));
            ++framesWritten;
        };
        for (const auto& entry : content.frames)
            writeFrame(entry.first, *entry.second);
        const std::set<std::string> before(previous.begin(), previous.end());
        for (const auto& entry : content.frameSources) {
            // Both maps feed the same list of entries, and ReadFolder refuses an entry that
            // appears twice.
            if (content.frames.count(entry.first) != 0)
                FailWrite(entry.first, "The session names the frame " + entry.first + " twice");
            const auto stamp = content.frameStamps.find(entry.first);
            // Without a stamp, or with one that is no plain name, the frame cannot be recognised
            // in a later save and goes under the generation name.
            if (stamp == content.frameStamps.end() || !IsPlainName(stamp->second)) {
                writeFrame(entry.first, *entry.second());
                continue;
            }
            // A frame the save before wrote is taken as it is; a new one goes under its stamp.
            const std::string file = stamp->second + KeyframeStore::EXTENSION;
            // The file must be both listed by the save before and still on disk. Only when it is
            // not is the source called, so an unchanged frame need not be produced at all. The
            // pixels are not compared: a stamp has to change whenever its image does.
            if (before.count(file) == 0 || !QFileInfo::exists(InFolder(folder, file))) {
                if (framesWritten == s_failureAfterFrames.load())
                    FailWrite(entry.first,
                              "Saving stopped after " + std::to_string(framesWritten) + " frames");
                store.Write(*entry.second(), stamp->second, KeyframeStore::Threads::All);
                written.push_back(file);
                ++framesWritten;
            } else {
                reused.push_back(file);
            }
            files.Add(Core::Property(entry.first, file));
        }
        // Masks the save before wrote under their stamps are taken as they are; the others are encoded
        // side by side (each one on a thread), then written in their order.
        struct MaskFile
        {
            std::string entry;
            std::string file;
            // Borrowed from the content, which has to outlive the encoding.
            const Proc::IDataVideo* mask;
            std::vector<std::uint8_t> bytes;
            bool encoded = false;
        };
        std::vector<MaskFile> masks;
        for (const auto& entry : content.masks) {
            const auto stamp = content.maskStamps.find(entry.first);
            if (stamp != content.maskStamps.end() && IsPlainName(stamp->second)) {
                const std::string file = MaskFileOf(stamp->second);
                if (before.count(file) != 0 && QFileInfo::exists(InFolder(folder, file))) {
                    reused.push_back(file);
                    files.Add(Core::Property(entry.first, file));
                    continue;
                }
                masks.push_back(MaskFile{entry.first, file, entry.second.get(), {}});
            } else {
                // No usable stamp: the mask gets a name of this generation and is written anew in
                // each save.
                masks.push_back(MaskFile{
                    entry.first, generation + "-" + entry.first + MASK_EXTENSION, entry.second.get(), {}});
            }
        }
        FrameTools::ForEachBand(static_cast<std::uint32_t>(masks.size()), 1,
                                [&](std::uint32_t index, std::uint32_t) {
                                    MaskFile& mask = masks[index];
                                    // Each call touches just its own element, and the list does
                                    // not grow meanwhile, so no lock is needed. A failed encoding
                                    // is only marked here and raised in the loop below, on the
                                    // calling thread.
                                    mask.encoded = MaskPng::Encode(*mask.mask, mask.bytes);
                                });
        for (const MaskFile& mask : masks) {
            if (!mask.encoded)
                FailWrite(mask.file, "Cannot encode the selection mask " + mask.entry);
            ioPath target;
            target.innerFrom(InFolder(folder, mask.file));
            AtomicFileWriter::Write(target, mask.bytes.data(), mask.bytes.size());
            written.push_back(mask.file);
            files.Add(Core::Property(mask.entry, mask.file));
        }
        if (!content.metadata.empty()) {
            const std::string file = generation + "-" + METADATA + METADATA_EXTENSION;
            ioPath target;
            target.innerFrom(InFolder(folder, file));
            AtomicFileWriter::Write(target, content.metadata.data(), content.metadata.size());
            written.push_back(file);
            files.Add(Core::Property(METADATA, file));
        }
        // Added once all data files are written, so the list names no file that is still to come.
        tree.Add(files);
        Core::DataOutputString output;
        Core::PropertySerializer::Serialize(tree, output, false);
        ioPath target;
        target.innerFrom(InFolder(folder, settingsName));
        // The step that makes the save take effect. Until here the folder's former settings file
        // and the files it lists are untouched.
        AtomicFileWriter::Write(target, output.GetString().data(), output.GetString().size());
    } catch (...) {
        // Reused files are not in this list, because the former settings still need them.
        for (const std::string& file : written)
            RemoveQuietly(InFolder(folder, file));
        try {
            // Rethrown to sort it by type: an IOExceptionTirvane already names its file and
            // passes, anything else, memory shortages included, is wrapped with the folder's name.
            throw;
        } catch (const IOExceptionTirvane&) {
            throw;
        } catch (...) {
            FailWrite(folder.utf8string(), "Cannot save the session: " + DescribeCurrentException());
        }
    }
    written.insert(written.end(), reused.begin(), reused.end());
    const std::set<std::string> kept(written.begin(), written.end());
    for (const std::string& file : previous) {
        // Runs only after the new settings are in place. The names may come from a stored tree, so
        // one that is no plain name is left alone instead of being joined to the folder.
        if (IsPlainName(file) && kept.count(file) == 0)
            RemoveQuietly(InFolder(folder, file));
    }
    return written;
}

// Gives names for use as the previous files of WriteFolder, so it does not fail: a missing or
// unreadable list gives none, and names past MAX_ENTRIES are left out. The names are returned
// unchecked.
std::vector<std::string> SessionArchive::FilesOf(const Core::Property& tree)
{
    std::vector<std::string> names;
    try {
        if (!tree.ChildExists(FILES))
            return names;
        const Core::Property& files = tree[FILES];
        for (std::size_t i = 0; i < files.Count() && i < MAX_ENTRIES; ++i)
            names.push_back(files[i].GetString());
    } catch (...) {
        names.clear();
    }
    return names;
}

SessionArchive::Content SessionArchive::ReadFolder(const ioPath& folder, const std::string& settingsName)
{
    const QString settingsPath = InFolder(folder, settingsName);
    const std::string name = settingsPath.toStdString();
    // Tested before anything is opened; the path above has only been put together as text.
    if (!IsPlainName(settingsName))
        Fail(settingsName, "The session name " + settingsName + " is no plain file name");
    try {
        Content content;
        const QByteArray bytes = ReadBounded(settingsPath, MAX_SETTINGS_BYTES);
        Core::DataInputString input(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        Core::PropertySerializer::Deserialize(input, content.tree, true);
        if (!content.tree.ChildExists(FILES))
            Fail(name, "The session settings " + name + " name no files");
        const Core::Property& files = content.tree[FILES];
        if (files.Count() > MAX_ENTRIES)
            Fail(name, "The session settings " + name + " name too many files");
        for (std::size_t i = 0; i < files.Count(); ++i) {
            const std::string entry = files[i].GetName();
            const std::string file = files[i].GetString();
            // Both names are tested before the file name is joined to the folder, so the settings
            // cannot lead to a file outside it.
            if (!IsPlainName(entry) || !IsPlainName(file))
                Fail(name, "The session settings " + name + " name a file that is not in the session");
            // A repeated entry would silently replace the picture read before it.
            if (content.frames.count(entry) != 0 || content.masks.count(entry) != 0 ||
                (entry == METADATA && !content.metadata.empty()))
                Fail(name, "The session settings " + name + " name the entry " + entry + " twice");
            if (entry == METADATA && EndsWith(file, METADATA_EXTENSION)) {
                const QByteArray bytes = ReadBounded(InFolder(folder, file), MAX_SETTINGS_BYTES);
                content.metadata.assign(bytes.constData(), bytes.constData() + bytes.size());
            } else if (EndsWith(file, KeyframeStore::EXTENSION))
                content.frames[entry] = ReadFrame(InFolder(folder, file));
            else if (EndsWith(file, MASK_EXTENSION))
                content.masks[entry] = ReadMask(InFolder(folder, file));
            else
                Fail(name, "The session file " + file + " is of no known kind");
        }
        return content;
    } catch (const OpenExceptionTirvane&) {
        // These already name the file at fault and pass as they are; the handler below wraps the
        // rest with the settings file's name.
        throw;
    } catch (...) {
        Fail(name, "Cannot read the session " + name + ": " + DescribeCurrentException());
    }
}

void SessionArchive::WriteProject(const ioPath& target, const Content& content)
{
    const std::string name = target.utf8string();
    QTemporaryDir scratch;
    if (!scratch.isValid())
        FailWrite(name, "Cannot make a scratch folder for " + name);
    ioPath folder;
    folder.innerFrom(scratch.path() + "/");
    // With no previous files nothing can be reused, so the scratch folder ends up holding the
    // complete document. It goes away with the scratch object on return, also after an exception.
    std::vector<std::string> files = WriteFolder(folder, PROJECT_SETTINGS, content, {});
    // WriteFolder does not return the settings file, so it is added here, as the first entry of
    // the archive.
    files.insert(files.begin(), PROJECT_SETTINGS);

    // The archive is built in memory and written to the target in one go at the end. A failure
    // while packing leaves the target as it was, but the whole packed project has to fit in
    // memory.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        // The inner block ends the archive object before the buffer's bytes are taken.
        Core::ZipArchive zip(buffer);
        if (!zip.Open(Core::ZipArchive::Mode::Create))
            FailWrite(name, "Cannot start the project archive " + name);
        for (const std::string& file : files) {
            QFile in(scratch.filePath(QString::fromStdString(file)));
            if (!in.open(QIODevice::ReadOnly))
                FailWrite(name, "Cannot read back " + file + " for " + name);
            // Keyframes are compressed already; they are stored as they are.
            const std::unique_ptr<QIODevice> out =
                zip.AddEntry(QString::fromStdString(file), !EndsWith(file, KeyframeStore::EXTENSION));
            if (!out)
                FailWrite(name, "Cannot add " + file + " to " + name);
            while (!in.atEnd()) {
                const QByteArray chunk = in.read(CHUNK);
                // An empty piece before the end of the file means a read error; without this test
                // the loop would never finish. A short write counts as a failure too.
                if (chunk.isEmpty() || out->write(chunk) != chunk.size())
                    FailWrite(name, "Cannot add " + file + " to " + name);
            }
            if (!Core::ZipArchive::CloseEntry(*out))
                FailWrite(name, "Cannot add " + file + " to " + name);
        }
        if (!zip.Close())
            FailWrite(name, "Cannot finish the project archive " + name);
    }
    const QByteArray& bytes = buffer.data();
    AtomicFileWriter::Write(target, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

SessionArchive::Content SessionArchive::ReadProject(const ioPath& path)
{
    const std::string name = path.utf8string();
    QFile file(path.innerTo<QString>());
    if (!file.open(QIODevice::ReadOnly))
        Fail(name, "Cannot open the project " + name + ": " + file.errorString().toStdString());
    return ReadProject(file, name);
}

// Unpacks the whole archive first and reads the folder afterwards, so ReadFolder applies the same
// tests to a project as to a session. The scratch folder lives until ReadFolder has returned.
SessionArchive::Content SessionArchive::ReadProject(QIODevice& device, const std::string& name)
{
    try {
        QTemporaryDir scratch;
        if (!scratch.isValid())
            Fail(name, "Cannot make a scratch folder to open " + name);
        Core::ZipArchive zip(device);
        if (!zip.Open(Core::ZipArchive::Mode::Read))
            Fail(name, "The file " + name + " is no project (not a zip archive)");
        const int count = zip.EntriesCount();
        // One more than MAX_ENTRIES, because the settings file is an entry too but is not in its
        // own list of files.
        if (count <= 0 || static_cast<std::size_t>(count) > MAX_ENTRIES + 1)
            Fail(name, "The project " + name + " holds a wrong number of entries");
        std::set<std::string> seen;
        std::uint64_t total = 0;
        for (bool more = zip.GoToFirstEntry(); more; more = zip.GoToNextEntry()) {
            const std::string entry = zip.CurrentEntryName().toStdString();
            // A repeated name would overwrite the file unpacked before it. The entries met are
            // counted again, so the limit does not rest on the number the archive states.
            if (!IsPlainName(entry) || !seen.insert(entry).second || seen.size() > MAX_ENTRIES + 1)
                Fail(name, "The project " + name + " holds an entry of a wrong name");
            const std::uint64_t limit = entry == PROJECT_SETTINGS ? MAX_SETTINGS_BYTES : MAX_ENTRY_BYTES;
            const std::unique_ptr<QIODevice> in = zip.OpenCurrentEntry();
            if (!in)
                Fail(name, "Cannot read the entry " + entry + " of the project " + name);
            QFile out(scratch.filePath(QString::fromStdString(entry)));
            if (!out.open(QIODevice::WriteOnly))
                Fail(name, "Cannot unpack the project " + name + ": " + out.errorString().toStdString());
            std::uint64_t size = 0;
            for (;;) {
                const QByteArray chunk = in->read(CHUNK);
                if (chunk.isEmpty())
                    break;
                // Counts the bytes that really come out, not a size the archive states. The second
                // sum runs over the whole project: entries that each keep to their own limit are
                // still refused once together they pass 2^33 bytes, which is 8 GiB.
                size += static_cast<std::uint64_t>(chunk.size());
                total += static_cast<std::uint64_t>(chunk.size());
                if (size > limit || total > MAX_PROJECT_BYTES)
                    Fail(name, "The entry " + entry + " of the project " + name + " is too large");
                if (out.write(chunk) != chunk.size())
                    Fail(name, "Cannot unpack the project " + name + ": " + out.errorString().toStdString());
            }
            out.close();
            // An empty piece ends the loop above both at the end of the data and after an error;
            // closing the entry tells the two apart.
            if (!Core::ZipArchive::CloseEntry(*in))
                Fail(name, "The entry " + entry + " of the project " + name + " is damaged");
        }
        // The walk stops when there is no next entry to go to, so the archive is asked whether
        // that was due to an error.
        if (!zip.Ok())
            Fail(name, "The project " + name + " is damaged");
        if (seen.count(PROJECT_SETTINGS) == 0)
            Fail(name, "The file " + name + " is no project (it holds no " + PROJECT_SETTINGS + ")");
        ioPath folder;
        folder.innerFrom(scratch.path() + "/");
        return ReadFolder(folder, PROJECT_SETTINGS);
    } catch (const OpenExceptionTirvane&) {
        throw;
    } catch (...) {
        Fail(name, "Cannot read the project " + name + ": " + DescribeCurrentException());
    }
}

// Judges by the extension first, in any case of letters, without opening the file; a path with a
// project extension counts even if no such file exists. Otherwise the first four bytes decide, so
// a renamed project is still recognised, and so is any other zip file that begins with this
// signature.
bool SessionArchive::IsProject(const ioPath& path)
{
    const QString text = path.innerTo<QString>();
    const std::vector<std::string> extensions =
        RudidUtil::FormatHelper::GetFormatDescription(RudidUtil::FormatHelper::FORMAT_PROJECT, true)
            .second.extensions;
    for (const std::string& extension : extensions) {
        if (QFileInfo(text).suffix().compare(QString::fromStdString(extension), Qt::CaseInsensitive) == 0)
            return true;
    }
    QFile file(text);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(4) == QByteArray("PK\x03\x04", 4);
}

// Returns quietly when the tree can be used and fails otherwise. Only the part before the first
// dot has to agree: a document of version 12.3 opens in 12.7 but not in 13.0. The format number
// must match exactly.
void SessionArchive::CheckVersion(const Core::Property& tree, const std::string& appVersion)
{
    std::string stored;
    std::int64_t format = 0;
    try {
        stored = tree[Settings::VERSION_NUMBER].GetString();
        format = tree[FORMAT_KEY].GetInt();
    } catch (...) {
        // A missing key or a value of the wrong type ends here, for the format number as well as
        // for the version.
        Fail(std::string(), "The saved document holds no version number");
    }
    if (stored.empty())
        Fail(std::string(), "The saved document holds no version number");
    if (MajorOf(stored) != MajorOf(appVersion))
        Fail(std::string(),
             "The saved document was written by version " + stored + ", this is version " + appVersion);
    if (format != FORMAT)
        Fail(std::string(), "The saved document is in format " + std::to_string(format) +
                                ", this version reads " + std::to_string(FORMAT));
}

}  // namespace DovizIded
}  // namespace Zelbor
