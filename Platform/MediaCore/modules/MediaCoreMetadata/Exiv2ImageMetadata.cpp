/*
 * Reads, edits and writes the Exif, IPTC and XMP tags and the colour profile of images through
 * exiv2, keeping its own copies of them and no open image. Reading fills a fresh Impl that
 * replaces the old one only once it is complete, so a failed read leaves the object as it was.
 * Edits change the held copies alone and reach an image when one of the two write methods is
 * called. Helper functions translate between exiv2's data and Property entries and between the two
 * notations of keys. Reading, writing and setting a tag throw on failure, while lookups and
 * listings log a warning and return what they have.
 */
#include "Exiv2ImageMetadata.h"

#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Formats/IFormatFile.h>
#include <MediaCore/Frames/Blob.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>

#include <glog/logging.h>
#include <exiv2/exiv2.hpp>
#include <zlib.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {

namespace {

using Entries = std::vector<Core::Property>;

// exiv2 names the Exif sub-block of the photo's own tags "Photo"; this system calls it BLOCK_RUDID.
const std::string EXIV2_PHOTO_GROUP = "Photo";
const std::string EXIV2_THUMBNAIL_GROUP = "Thumbnail";
// Where a TIFF file keeps its colour profile; held as the profile itself.
const char* const EXIV2_TIFF_PROFILE_KEY = "Exif.Image.InterColorProfile";

using Conf::IFormatCodecVideo;
using Conf::IFormatFile;

// The Exif date-time form.
const char* const DATE_TIME_FORMAT = "yyyy:MM:dd HH:mm:ss";

// Where the photo's own date is looked for, in this order.
const char* const PHOTO_DATE_KEYS[] = {"Exif.Photo.DateTimeOriginal", "Exif.Photo.DateTimeDigitized",
                                       "Exif.Image.DateTime"};

// Installed as exiv2's log handler. Only errors become warnings in the log; exiv2's own warnings
// and anything below them show at verbose level 10.
void LogExiv2Message(int level, const char* message)
{
    // Building a std::string from a null pointer is undefined, so null becomes an empty text.
    std::string text = message ? message : "";
    // The log ends each entry with a line break of its own, so those of the message are cut.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (level >= Exiv2::LogMsg::error)
        LOG(WARNING) << "exiv2: " << text;
    else
        VLOG(10) << "exiv2: " << text;
}

// The XMP toolkit wants one initialisation before threads use it.
void InitExiv2()
{
    static std::once_flag once;
    // If the initialisation throws, the flag stays unset and the next call tries again. The
    // handler applies to the whole process, not to one image.
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize();
        Exiv2::LogMsg::setHandler(&LogExiv2Message);
    });
}

// Throws a CoreException, with the file name attached when there is one. Being noreturn, it lets a
// function that returns a value end in a catch block without a return statement.
[[noreturn]] void Fail(const std::string& description, const std::string& filename)
{
    if (filename.empty())
        BOOST_THROW_EXCEPTION(AddStack(Core::CoreException(description)));
    BOOST_THROW_EXCEPTION(AddStack(Core::CoreException(description) << TagFilename(filename)));
}

std::string ToUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// Opens a file as a plain local file: exiv2 would otherwise read "http://…", "-" (standard input) and
// "data:" names as other sources.
std::unique_ptr<Exiv2::Image> OpenFile(const std::string& filename)
{
    // The image takes over the FileIo, and release() moves the image itself from exiv2's AutoPtr
    // into the unique_ptr.
    std::unique_ptr<Exiv2::Image> image(
        Exiv2::ImageFactory::open(Exiv2::BasicIo::AutoPtr(new Exiv2::FileIo(filename))).release());
    // This form of open() returns null for an unknown format instead of throwing, so the error is
    // raised here and callers have one kind of failure to handle.
    if (!image)
        throw Exiv2::Error(Exiv2::kerFileContainsUnknownImageType, filename);
    return image;
}

// The name a PNG file's colour profile is given when it has none.
const char PNG_PROFILE_NAME[] = "ICC profile";

// Each byte is widened before the shift; as a plain int, a first byte of 0x80 or more would be
// shifted into the sign bit. The bytes 0, 0, 1, 2 give 258.
std::uint32_t BigEndian32(const std::uint8_t* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           std::uint32_t(bytes[3]);
}

void PutBigEndian32(std::uint8_t* bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// A PNG file's colour profile chunk must name the profile (1 to 79 Latin-1 characters): readers refuse
// one without a name and drop the profile. exiv2 writes the name the file's profile had before, none for
// a file that gets its first profile; such a chunk is given a name here. Whether the bytes changed.
bool NameUnnamedPngProfile(std::vector<std::uint8_t>& png)
{
    // After the signature a PNG file is a row of chunks: 4 bytes of length, 4 of type, the data, 4
    // of CRC. The length counts the data alone, hence the 12 bytes to add for each chunk.
    constexpr std::size_t SIGNATURE = 8;
    constexpr std::size_t CHUNK_FRAME = 12;  // length, type, CRC
    std::size_t at = SIGNATURE;
    // Here "at" is the start of a chunk. With fewer than 12 bytes left there is no further chunk
    // to look at.
    while (at + CHUNK_FRAME <= png.size()) {
        const std::uint32_t length = BigEndian32(&png[at]);
        // A chunk that runs past the end stops the search with the bytes unchanged. The loop
        // condition keeps the subtraction from wrapping, and no sum with a huge length can
        // overflow.
        if (length > png.size() - at - CHUNK_FRAME)
            return false;
        const std::uint8_t* type = &png[at + 4];
        // The profile chunk has to come before the image data, so the search ends there.
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            return false;
        if (std::memcmp(type, "iCCP", 4) == 0) {
            // The name ends with a zero byte, so a zero as the first data byte means an empty
            // name. The length is tested first because in an empty chunk that position belongs to
            // the CRC.
            if (length == 0 || png[at + 8] != 0)
                return false;
            // Without the terminator, 11 characters; the zero byte already in the chunk ends the
            // new name.
            const std::size_t name = sizeof(PNG_PROFILE_NAME) - 1;
            // The insertion may move the buffer, which leaves "type" dangling; the lines below
            // index the vector anew.
            png.insert(png.begin() + static_cast<std::ptrdiff_t>(at + 8), PNG_PROFILE_NAME,
                       PNG_PROFILE_NAME + name);
            PutBigEndian32(&png[at], static_cast<std::uint32_t>(length + name));
            // The insertion has pushed the old CRC back by the length of the name. With the chunk
            // at 33 and 500 bytes of data it now stands at 33 + 8 + 500 + 11 = 552.
            const std::size_t crcAt = at + 8 + length + name;
            // The CRC covers the type and the data but not the length field, so it starts at "at +
            // 4" and takes 4 bytes more than the new data length.
            const uLong crc = crc32(crc32(0L, Z_NULL, 0), &png[at + 4], static_cast<uInt>(4 + length + name));
            PutBigEndian32(&png[crcAt], static_cast<std::uint32_t>(crc));
            return true;
        }
        // A header chunk with 13 bytes of data at offset 8 leads to 8 + 12 + 13 = 33.
        at += CHUNK_FRAME + length;
    }
    return false;
}

// Gives the colour profile of the PNG file a name when exiv2 wrote it without one.
void NamePngProfile(const std::string& filename)
{
    QFile file(QString::fromStdString(filename));
    if (!file.open(QIODevice::ReadOnly))
        throw Exiv2::Error(Exiv2::kerDataSourceOpenFailed, filename, "");
    const QByteArray read = file.readAll();
    file.close();
    std::vector<std::uint8_t> png(read.begin(), read.end());
    // A file that needs no name is not written again.
    if (!NameUnnamedPngProfile(png))
        return;
    // QFile buffers its output, so a failed write may show only at the flush, which is why that is
    // checked too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<qint64>(png.size())) !=
            static_cast<qint64>(png.size()) ||
        !file.flush())
        throw Exiv2::Error(Exiv2::kerFileOpenFailed, filename, "wb", "");
}

// The inverse of the group mapping in Exiv2KeyOf. The family is checked because a group of the
// same name outside Exif must keep its name.
std::string SubBlockOf(const Exiv2::Metadatum& datum)
{
    std::string group = datum.groupName();
    if (group == EXIV2_PHOTO_GROUP && std::string(datum.familyName()) == IImageMetadata::EXIF)
        return IImageMetadata::BLOCK_RUDID;
    return group;
}

// The key in this system's notation, "Exif.Rudid.UserComment" for exiv2's "Exif.Photo.UserComment".
std::string SystemKeyOf(const Exiv2::Metadatum& datum)
{
    return std::string(datum.familyName()) + "." + SubBlockOf(datum) + "." + datum.tagName();
}

std::string Exiv2KeyOf(const std::string& block, const std::string& subBlock, const std::string& tag)
{
    // Both branches are existing strings, so the reference binds to one of them without a copy or
    // a temporary.
    const std::string& group = (block == IImageMetadata::EXIF && subBlock == IImageMetadata::BLOCK_RUDID)
                                   ? EXIV2_PHOTO_GROUP
                                   : subBlock;
    return block + "." + group + "." + tag;
}

// True when prefix names the key itself or a group of keys above it.
bool IsKeyOrPrefix(const std::string& prefix, const std::string& key)
{
    // The character after the prefix must be a dot: "Exif.Image" matches "Exif.Image.Make" but not
    // "Exif.Image2.Make". An empty prefix matches nothing, so a blank entry in a keep list keeps
    // no tags.
    return !prefix.empty() && key.compare(0, prefix.size(), prefix) == 0 &&
           (key.size() == prefix.size() || key[prefix.size()] == '.');
}

std::string TextOf(const Exiv2::Metadatum& datum)
{
    if (datum.count() == 0)
        return std::string();
    // A comment as its text alone, without its character set.
    if (const auto* comment = dynamic_cast<const Exiv2::CommentValue*>(&datum.value()))
        return comment->comment();
    return datum.toString();
}

// Single integers and rationals typed, everything else as its text.
Core::Property TypedValueOf(const Exiv2::Metadatum& datum, const std::string& text)
{
    // A tag with several components, such as a latitude of three rationals, is left as text.
    if (datum.count() == 1) {
        switch (datum.typeId()) {
            case Exiv2::unsignedByte:
            case Exiv2::unsignedShort:
            case Exiv2::unsignedLong:
            case Exiv2::signedByte:
            case Exiv2::signedShort:
            case Exiv2::signedLong:
                return Core::Property(IImageMetadata::VALUE, static_cast<std::int64_t>(datum.toLong(0)));
            case Exiv2::unsignedRational:
            case Exiv2::signedRational: {
                const Exiv2::Rational ratio = datum.toRational(0);
                // A ratio with a zero denominator, such as 0/0, has no value and falls through to
                // the text form.
                if (ratio.second != 0)
                    return Core::Property(IImageMetadata::VALUE,
                                          Core::Property::RatioType(ratio.first, ratio.second));
                break;
            }
            default:
                break;
        }
    }
    return Core::Property(IImageMetadata::VALUE, text);
}

// Builds a container named after the tag with four children: tag name, sub-block, text and typed
// value. Tags and file information share this shape, so callers can read both in the same way.
Core::Property MakeEntry(const std::string& tag, const std::string& subBlock, const std::string& text,
                         Core::Property value)
{
    Core::Property entry(tag);
    entry.MakeContainer();
    entry.Add(Core::Property(IImageMetadata::TAG_NAME, tag));
    entry.Add(Core::Property(IImageMetadata::BLOCK_NAME, subBlock));
    entry.Add(Core::Property(IImageMetadata::TEXT_VALUE, text));
    // The child has to be found under VALUE, whatever name the caller gave the property.
    value.SetName(IImageMetadata::VALUE);
    entry.Add(value);
    return entry;
}

Core::Property MakeEntry(const std::string& tag, const std::string& subBlock, const std::string& text)
{
    return MakeEntry(tag, subBlock, text, Core::Property(IImageMetadata::VALUE, text));
}

Core::Property MakeEntry(const Exiv2::Metadatum& datum)
{
    const std::string text = TextOf(datum);
    return MakeEntry(datum.tagName(), SubBlockOf(datum), text, TypedValueOf(datum, text));
}

// Compares the sub-block in this system's notation and returns the first match, so of a repeated
// tag, such as IPTC keywords, only the first is found. No match gives a default Property.
template <class Data>
Core::Property FindEntry(const Data& data, const std::string& subBlock, const std::string& tag)
{
    for (const auto& datum : data) {
        if (datum.tagName() == tag && SubBlockOf(datum) == subBlock)
            return MakeEntry(datum);
    }
    return Core::Property();
}

Core::Property FindEntry(const Entries& entries, const std::string& tag)
{
    for (const Core::Property& entry : entries) {
        if (entry.GetName() == tag)
            return entry;
    }
    return Core::Property();
}

// Keeps the order of the data and its repeated tags.
template <class Data>
Entries EntriesOf(const Data& data)
{
    Entries entries;
    for (const auto& datum : data)
        entries.push_back(MakeEntry(datum));
    return entries;
}

template <class Data, class Match>
void EraseIf(Data& data, const Match& match)
{
    // erase() returns the element after the removed one, so the iterator advances by itself only
    // when an element stays.
    for (auto it = data.begin(); it != data.end();) {
        if (match(*it))
            it = data.erase(it);
        else
            ++it;
    }
}

// Reads text into value; false when it does not fit.
bool ReadValue(Exiv2::Value& value, const std::string& text)
{
    std::string input = text;
    // A comment value takes its character set from a leading "charset=" word. "Beach" is read as
    // "charset=Ascii Beach", while a text with any byte of 0x80 or more is marked Unicode.
    if (dynamic_cast<Exiv2::CommentValue*>(&value)) {
        const bool ascii = std::all_of(text.begin(), text.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        input = (ascii ? "charset=Ascii " : "charset=Unicode ") + text;
    }
    if (value.read(input) != 0)
        return false;
    // A read that reports success but yields no component still counts as a failure, unless the
    // text was empty to begin with.
    return text.empty() || value.count() > 0;
}

}  // namespace

// The whole state of the object. Copying it copies the members, except that the bytes of an image
// read from memory are shared.
struct Exiv2ImageMetadata::Impl
{
    Exiv2::ExifData exif;
    Exiv2::IptcData iptc;
    Exiv2::XmpData xmp;
    // The colour profile (ICC) as stored; empty when the image has none.
    std::vector<std::uint8_t> iccProfile;
    // File information that does not come from the tags.
    Entries mainInfo;
    // Kept apart from the photo's own date, which FileTimeEntries looks up in the Exif tags at
    // each call so that it follows later edits.
    Entries fileTimes;
    // The file read, named in errors; or the bytes read from memory. The embedded preview is taken from
    // there when asked for.
    std::string filename;
    // Constant, so that copies of the object can share one buffer.
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;

    // Bytes in memory take precedence over the file name. An image opened from them must not
    // outlive the buffer.
    std::unique_ptr<Exiv2::Image> OpenSource() const
    {
        if (bytes)
            return std::unique_ptr<Exiv2::Image>(
                Exiv2::ImageFactory::open(bytes->data(), static_cast<long>(bytes->size())).release());
        return OpenFile(filename);
    }

    // Replaces the tags and the profile but appends the picture size to mainInfo, so it expects a
    // fresh Impl; a second call would list the size twice.
    void Take(Exiv2::Image& image)
    {
        // Must come first: the tag sets, the profile and the size are filled by this call.
        image.readMetadata();
        exif = image.exifData();
        iptc = image.iptcData();
        xmp = image.xmpData();
        iccProfile.clear();
        if (image.iccProfileDefined()) {
            const Exiv2::DataBuf* profile = image.iccProfile();
            iccProfile.assign(profile->pData_, profile->pData_ + profile->size_);
        }
        // The profile is held in iccProfile. Left among the tags it would be listed as one, and
        // would be written back as an outdated copy after SetIccProfile.
        const auto profileTag = exif.findKey(Exiv2::ExifKey(EXIV2_TIFF_PROFILE_KEY));
        if (profileTag != exif.end())
            exif.erase(profileTag);
        if (image.pixelWidth() > 0 && image.pixelHeight() > 0) {
            AddMain(IFormatCodecVideo::TAG_WIDTH, image.pixelWidth());
            AddMain(IFormatCodecVideo::TAG_HEIGHT, image.pixelHeight());
        }
    }

    // The tags and the colour profile (when there is one) into the image, written out.
    void WriteInto(Exiv2::Image& image) const
    {
        // These calls replace the image's sets as a whole, so a tag removed from the held copy
        // disappears from the image too.
        image.setExifData(exif);
        image.setIptcData(iptc);
        image.setXmpData(xmp);
        if (!iccProfile.empty()) {
            Exiv2::DataBuf buffer(iccProfile.data(), static_cast<long>(iccProfile.size()));
            // The profile is carried as it was read, even one exiv2 would find implausible.
            image.setIccProfile(buffer, false);
        }
        // Up to here the changes are only in the image object; this call stores them.
        image.writeMetadata();
    }

    // Appends without looking for an entry of the same name, so whoever refills mainInfo has to
    // clear it first.
    void AddMain(const std::string& tag, std::int64_t value)
    {
        mainInfo.push_back(MakeEntry(tag, BASE_INFO, std::to_string(value), Core::Property(VALUE, value)));
    }

    void AddFileTime(const std::string& tag, const QDateTime& time)
    {
        // An invalid time, such as a creation time the file system does not record, leaves no
        // entry.
        if (time.isValid())
            fileTimes.push_back(MakeEntry(tag, BASE_INFO, ToUtf8(time.toString(DATE_TIME_FORMAT))));
    }

    void AddFileInfo(const ioPath& path)
    {
        const QFileInfo info(path.innerTo<QString>());
        Entries main;
        main.push_back(MakeEntry(IFormatFile::TAG_FILENAME, BASE_INFO, ToUtf8(info.fileName())));
        main.push_back(MakeEntry(IFormatFile::TAG_FILE_EXTENSION, BASE_INFO, ToUtf8(info.suffix())));
        main.push_back(MakeEntry(IFormatFile::TAG_FILE_PATH, BASE_INFO, ToUtf8(info.absolutePath())));
        // Put in front of the size that Take may already have added, so the list runs name,
        // extension, path, width, height, file size.
        mainInfo.insert(mainInfo.begin(), main.begin(), main.end());
        // A file that is gone has no size; its dates are invalid and left out.
        if (info.exists())
            AddMain(IFormatFile::TAG_FORMAT_FILE_SIZE, static_cast<std::int64_t>(info.size()));
        AddFileTime(IFormatFile::TAG_FILE_CREATE_TIME, info.birthTime());
        AddFileTime(IFormatFile::TAG_FILE_MODIFY_TIME, info.lastModified());
    }

    // The file dates and the photo's own date, when it has one.
    Entries FileTimeEntries() const
    {
        Entries entries = fileTimes;
        for (const char* key : PHOTO_DATE_KEYS) {
            const auto it = exif.findKey(Exiv2::ExifKey(key));
            if (it == exif.end())
                continue;
            const QString text = QString::fromStdString(TextOf(*it)).trimmed();
            // A date of spaces alone counts as missing and the next key is tried; the first one
            // with text ends the search.
            if (!text.isEmpty()) {
                entries.push_back(MakeEntry(TAG_DATE_TIME, BASE_INFO, ToUtf8(text)));
                break;
            }
        }
        return entries;
    }

    // Exif entries in exiv2's order, with the thumbnail's (which repeat some tag names of the image) last.
    Entries ExifEntries() const
    {
        Entries entries = EntriesOf(exif);
        // The stable form keeps exiv2's order within both parts.
        std::stable_partition(entries.begin(), entries.end(), [](const Core::Property& entry) {
            return entry[BLOCK_NAME].GetString() != EXIV2_THUMBNAIL_GROUP;
        });
        return entries;
    }
};

Exiv2ImageMetadata::Exiv2ImageMetadata() : m_impl(std::make_unique<Impl>()) {}

Exiv2ImageMetadata::Exiv2ImageMetadata(const Exiv2ImageMetadata& other)
    : m_impl(std::make_unique<Impl>(*other.m_impl))
{
}

// Defined here because unique_ptr can only destroy Impl where the type is complete.
Exiv2ImageMetadata::~Exiv2ImageMetadata() = default;

void Exiv2ImageMetadata::ReadFromFile(const ioPath& path)
{
    InitExiv2();
    const std::string& filename = path.utf8string();
    VLOG(30) << "Reading metadata of " << filename;
    auto impl = std::make_unique<Impl>();
    // Set before the source is opened, since OpenSource falls back on this name when there are no
    // bytes.
    impl->filename = filename;
    try {
        impl->Take(*impl->OpenSource());
    } catch (const std::exception& e) {
        Fail(std::string("Cannot read image metadata: ") + e.what(), filename);
    }
    impl->AddFileInfo(path);
    m_impl = std::move(impl);
}

void Exiv2ImageMetadata::ReadFromMemory(const std::uint8_t* data, std::size_t size)
{
    InitExiv2();
    VLOG(30) << "Reading metadata of an image of " << size << " bytes";
    if (!data || size == 0)
        Fail("Cannot read image metadata: no data", std::string());
    auto impl = std::make_unique<Impl>();
    bool metadataOnly = false;
    try {
        // The copy frees the caller to discard the data and lets GetPreviewImage open the image
        // again later.
        impl->bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
        const std::unique_ptr<Exiv2::Image> image = impl->OpenSource();
        impl->Take(*image);
        metadataOnly = image->imageType() == Exiv2::ImageType::exv;
    } catch (const std::exception& e) {
        Fail(std::string("Cannot read image metadata: ") + e.what(), std::string());
    }
    // A metadata file of WriteToMemory is no image: its size says nothing of one.
    if (!metadataOnly)
        impl->AddMain(IFormatFile::TAG_FORMAT_FILE_SIZE, static_cast<std::int64_t>(size));
    m_impl = std::move(impl);
}

// Changes a file in place: it must already exist and be of a format exiv2 knows.
void Exiv2ImageMetadata::WriteToFile(const ioPath& path) const
{
    InitExiv2();
    const std::string& filename = path.utf8string();
    VLOG(30) << "Writing metadata into " << filename;
    try {
        std::unique_ptr<Exiv2::Image> image = OpenFile(filename);
        // What the file has besides the tags (its colour profile, its comment) stays.
        image->readMetadata();
        m_impl->WriteInto(*image);
        // Asked before the image is released. With no profile held nothing of the profile was
        // written, so there is none to name.
        const bool pngProfile = image->imageType() == Exiv2::ImageType::png && !m_impl->iccProfile.empty();
        // Lets go of the file before NamePngProfile opens and rewrites it.
        image.reset();
        if (pngProfile)
            NamePngProfile(filename);
    } catch (const std::exception& e) {
        Fail(std::string("Cannot write image metadata: ") + e.what(), filename);
    }
}

std::vector<std::uint8_t> Exiv2ImageMetadata::WriteToMemory() const
{
    InitExiv2();
    try {
        // An exv image is a container for metadata without a picture, kept in memory here.
        // ReadFromMemory recognises the type and takes the bytes back.
        std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::create(Exiv2::ImageType::exv).release());
        m_impl->WriteInto(*image);
        Exiv2::BasicIo& io = image->io();
        // The data can be read back only after the io is opened again, which also puts the
        // position at the start.
        if (io.open() != 0)
            throw Exiv2::Error(Exiv2::kerDataSourceOpenFailed, io.path(), "");
        const Exiv2::DataBuf written = io.read(static_cast<long>(io.size()));
        io.close();
        return std::vector<std::uint8_t>(written.pData_, written.pData_ + written.size_);
    } catch (const std::exception& e) {
        Fail(std::string("Cannot write image metadata: ") + e.what(), std::string());
    }
}

std::vector<std::uint8_t> Exiv2ImageMetadata::GetIccProfile() const
{
    return m_impl->iccProfile;
}

// An empty profile means that none is written. It does not delete one: WriteToFile then leaves the
// file's own profile in place.
void Exiv2ImageMetadata::SetIccProfile(std::vector<std::uint8_t> profile)
{
    m_impl->iccProfile = std::move(profile);
}

SP<IImageMetadata> Exiv2ImageMetadata::Clone() const
{
    return SP<IImageMetadata>(new Exiv2ImageMetadata(*this));
}

// An unknown block, a missing tag and an exiv2 error all give an empty Property; only the error is
// logged.
Core::Property Exiv2ImageMetadata::GetTag(const std::string& block, const std::string& subBlock,
                                          const std::string& tag) const
{
    try {
        if (block == EXIF)
            return FindEntry(m_impl->exif, subBlock, tag);
        if (block == IPTC)
            return FindEntry(m_impl->iptc, subBlock, tag);
        if (block == XMP)
            return FindEntry(m_impl->xmp, subBlock, tag);
        if (subBlock != BASE_INFO)
            return Core::Property();
        if (block == BASE_INFO_MAIN)
            return FindEntry(m_impl->mainInfo, tag);
        if (block == BASE_INFO_FILE_TIME)
            return FindEntry(m_impl->FileTimeEntries(), tag);
    } catch (const std::exception& e) {
        LOG(WARNING) << "Cannot read the tag " << block << "." << subBlock << "." << tag << ": " << e.what();
    }
    return Core::Property();
}

void Exiv2ImageMetadata::SetTag(const std::string& block, const std::string& subBlock, const std::string& tag,
                                const std::string& value)
{
    // Built outside the try block because the error messages below name the tag by this key.
    const std::string key = Exiv2KeyOf(block, subBlock, tag);
    const auto failValue = [&] {
        Fail("The value '" + value + "' does not fit the tag " + key, std::string());
    };
    try {
        if (block == EXIF) {
            // The key constructors throw for names exiv2 does not accept, and the last handler
            // turns that into a CoreException.
            const Exiv2::ExifKey exifKey(key);
            // The text is parsed into a new value of the tag's default type before the tags are
            // touched, so a text that does not fit leaves the old value in place.
            const auto newValue = Exiv2::Value::create(exifKey.defaultTypeId());
            if (!ReadValue(*newValue, value))
                failValue();
            Exiv2::ExifData& exif = m_impl->exif;
            const auto it = exif.findKey(exifKey);
            // An existing tag is overwritten rather than joined by a second one; if it occurs
            // several times, only the first is changed.
            if (it != exif.end())
                it->setValue(newValue.get());
            else
                exif.add(exifKey, newValue.get());
        } else if (block == IPTC) {
            const Exiv2::IptcKey iptcKey(key);
            // IPTC types depend on the record and the data set together, so both numbers are
            // needed.
            const auto newValue =
                Exiv2::Value::create(Exiv2::IptcDataSets::dataSetType(iptcKey.tag(), iptcKey.record()));
            if (!ReadValue(*newValue, value))
                failValue();
            Exiv2::IptcData& iptc = m_impl->iptc;
            const auto it = iptc.findKey(iptcKey);
            if (it != iptc.end())
                it->setValue(newValue.get());
            else if (iptc.add(iptcKey, newValue.get()) != 0)
                failValue();
        } else if (block == XMP) {
            const Exiv2::XmpKey xmpKey(key);
            const auto newValue = Exiv2::Value::create(Exiv2::XmpProperties::propertyType(xmpKey));
            if (!ReadValue(*newValue, value))
                failValue();
            Exiv2::XmpData& xmp = m_impl->xmp;
            const auto it = xmp.findKey(xmpKey);
            if (it != xmp.end())
                it->setValue(newValue.get());
            else if (xmp.add(xmpKey, newValue.get()) != 0)
                failValue();
        } else {
            Fail("Tags of the block '" + block + "' cannot be set", std::string());
        }
    } catch (const Core::CoreException&) {
        // Already carries its final message; the handler below would wrap it in a second one.
        throw;
    } catch (const std::exception& e) {
        Fail("Cannot set the tag " + key + ": " + e.what(), std::string());
    }
}

// An empty block, sub-block or tag matches any. With all three empty and "Exif.Image" in the keep
// list, everything goes except the tags of that group. A block that is none of the three kinds
// removes nothing.
void Exiv2ImageMetadata::RemoveTags(const std::string& block, const std::string& subBlock,
                                    const std::string& tag, const std::vector<std::string>& keep)
{
    const auto match = [&](const Exiv2::Metadatum& datum) {
        // The sub-block may be given in this system's notation or in exiv2's.
        if (!subBlock.empty() && SubBlockOf(datum) != subBlock && datum.groupName() != subBlock)
            return false;
        if (!tag.empty() && datum.tagName() != tag)
            return false;
        const std::string systemKey = SystemKeyOf(datum);
        const std::string exiv2Key = datum.key();
        // True means erase. The keep entries are tested against both notations of the key, so
        // either may be used in the list.
        return std::none_of(keep.begin(), keep.end(), [&](const std::string& kept) {
            return IsKeyOrPrefix(kept, systemKey) || IsKeyOrPrefix(kept, exiv2Key);
        });
    };
    if (block.empty() || block == EXIF)
        EraseIf(m_impl->exif, match);
    if (block.empty() || block == IPTC)
        EraseIf(m_impl->iptc, match);
    if (block.empty() || block == XMP)
        EraseIf(m_impl->xmp, match);
}

void Exiv2ImageMetadata::RemoveGPSInfo()
{
    // exiv2 drops the pointer to the sub-block when it writes the tags without it.
    EraseIf(m_impl->exif, [](const Exiv2::Exifdatum& datum) { return datum.groupName() == BLOCK_GPS; });
    // XMP keeps the location in the exif schema, as exif:GPSLatitude and its kin.
    EraseIf(m_impl->xmp, [](const Exiv2::Xmpdatum& datum) {
        // XMP has no group of its own for the location, so the tags are told by the first three
        // letters of their names.
        return datum.groupName() == "exif" && datum.tagName().compare(0, 3, "GPS") == 0;
    });
}

// Builds a tree of one container per block with the entries inside. Blocks without entries are
// left out, and after an error the blocks added so far are still returned.
Core::Property Exiv2ImageMetadata::GetFileInfo() const
{
    Core::Property info;
    info.MakeContainer();
    const auto addGroup = [&](const std::string& name, const Entries& entries) {
        if (entries.empty())
            return;
        // Refers to the child inside the tree, so the entries added below land there and not in a
        // copy.
        Core::Property& group = info.Add(Core::Property(name));
        group.MakeContainer();
        for (const Core::Property& entry : entries)
            group.Add(entry);
    };
    try {
        addGroup(BASE_INFO_MAIN, m_impl->mainInfo);
        addGroup(BASE_INFO_FILE_TIME, m_impl->FileTimeEntries());
        addGroup(EXIF, m_impl->ExifEntries());
        addGroup(IPTC, EntriesOf(m_impl->iptc));
        addGroup(XMP, EntriesOf(m_impl->xmp));
    } catch (const std::exception& e) {
        LOG(WARNING) << "Cannot list the file information: " << e.what();
    }
    return info;
}

// Replaces the file information and leaves the tags, the profile and the source of the preview
// alone. The given size is a fallback: for a file of 4000 x 3000 and arguments of 800 x 600 the
// entries say 4000 x 3000.
void Exiv2ImageMetadata::SetFileInfo(const ioPath& path, std::uint32_t width, std::uint32_t height)
{
    InitExiv2();
    std::int64_t fileWidth = width;
    std::int64_t fileHeight = height;
    if (path.exists()) {
        try {
            const std::unique_ptr<Exiv2::Image> image = OpenFile(path.utf8string());
            image->readMetadata();
            if (image->pixelWidth() > 0 && image->pixelHeight() > 0) {
                fileWidth = image->pixelWidth();
                fileHeight = image->pixelHeight();
            }
        } catch (const std::exception& e) {
            VLOG(30) << "The size of " << path.utf8string() << " is not read: " << e.what();
        }
    }
    // Cleared only after the file has been read, and needed because the Add methods append.
    m_impl->mainInfo.clear();
    m_impl->fileTimes.clear();
    if (fileWidth > 0 && fileHeight > 0) {
        m_impl->AddMain(IFormatCodecVideo::TAG_WIDTH, fileWidth);
        m_impl->AddMain(IFormatCodecVideo::TAG_HEIGHT, fileHeight);
    }
    m_impl->AddFileInfo(path);
}

// Opens the source again at each call, so edits to the held tags do not affect the preview. An
// object that has read nothing, an image without a preview and an error all give a null pointer.
SP<IBlob> Exiv2ImageMetadata::GetPreviewImage() const
{
    if (m_impl->filename.empty() && !m_impl->bytes)
        return SP<IBlob>();
    try {
        InitExiv2();
        const std::unique_ptr<Exiv2::Image> image = m_impl->OpenSource();
        image->readMetadata();
        Exiv2::PreviewManager previews(*image);
        // Sorted by size, the largest last.
        const Exiv2::PreviewPropertiesList list = previews.getPreviewProperties();
        if (list.empty())
            return SP<IBlob>();
        const Exiv2::PreviewImage preview = previews.getPreviewImage(list.back());
        if (preview.size() == 0)
            return SP<IBlob>();
        return SP<IBlob>(new Blob(preview.pData(), preview.size()));
    } catch (const std::exception& e) {
        LOG(WARNING) << "Cannot read the embedded preview of "
                     << (m_impl->bytes ? std::string("an image in memory") : m_impl->filename) << ": "
                     << e.what();
    }
    return SP<IBlob>();
}

}  // namespace Proc
}  // namespace Zelbor
