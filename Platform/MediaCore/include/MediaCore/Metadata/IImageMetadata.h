#pragma once

#include <MediaCore/Frames/IBlob.h>
#include <MediaCore/MediaCoreExport.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {

// The metadata of one image: its Exif, IPTC and XMP tags, its colour profile (ICC, as stored; a TIFF
// file's InterColorProfile tag is held as the profile, not as a tag) and what is known of its file. A tag is
// addressed by block (EXIF, IPTC, XMP, or a group of the file information), sub-block (BLOCK_IMAGE,
// BLOCK_RUDID, BLOCK_GPS or another Exif sub-block, the IPTC record, the XMP prefix; BASE_INFO in the
// file information) and tag name. Written as text, a stored tag is "block.sub-block.tag", for instance
// "Exif.Rudid.UserComment".
//
// A tag is read as an entry: a Container named after the tag whose children are TAG_NAME, BLOCK_NAME
// (the sub-block), TEXT_VALUE (the value as text, "300/1" for a rational) and VALUE (a single integer as
// Int, a single rational as Ratio, anything else as its text).
//
// The file information: BASE_INFO_MAIN holds the entries Conf::IFormatFile::TAG_FILENAME,
// TAG_FILE_EXTENSION (without the dot), TAG_FILE_PATH (the folder), Conf::IFormatCodecVideo::TAG_WIDTH and
// TAG_HEIGHT, and IFormatFile::TAG_FORMAT_FILE_SIZE (bytes); BASE_INFO_FILE_TIME holds
// IFormatFile::TAG_FILE_CREATE_TIME, TAG_FILE_MODIFY_TIME and TAG_DATE_TIME, all "yyyy:MM:dd HH:mm:ss".
// Entries the source cannot tell (no file name for data in memory) are left out.
class MEDIACORE_EXPORT IImageMetadata : public virtual IRefCountable
{
public:
    // Blocks.
    static const std::string EXIF;
    static const std::string IPTC;
    static const std::string XMP;
    // Groups of the file information.
    static const std::string BASE_INFO_MAIN;
    static const std::string BASE_INFO_FILE_TIME;

    // Sub-blocks.
    static const std::string BLOCK_IMAGE;
    static const std::string BLOCK_RUDID;
    static const std::string BLOCK_GPS;
    static const std::string BASE_INFO;

    // Tags.
    static const std::string TAG_ORIENTATION;
    static const std::string TAG_XRESOLUTION;
    static const std::string TAG_YRESOLUTION;
    static const std::string TAG_RESOLUTION_UOM;
    static const std::string TAG_ARTIST;
    static const std::string TAG_IMAGE_DESCRIPTION;
    static const std::string TAG_SOFTWARE;
    static const std::string TAG_USER_COMMENT;
    // In BASE_INFO_FILE_TIME the photo's own date (Exif DateTimeOriginal, else DateTimeDigitized, else
    // the image's DateTime); in the Exif image sub-block that DateTime tag.
    static const std::string TAG_DATE_TIME;

    // Values.
    static const std::string VAL_ORIENTATION_NORMAL;
    static const std::string VAL_RESOLUTION_UOM_PPI;

    // Children of an entry.
    static const std::string TAG_NAME;
    static const std::string BLOCK_NAME;
    static const std::string TEXT_VALUE;
    static const std::string VALUE;

    // Replace the content by the metadata of an image file or of an encoded image held in memory.
    // Core::CoreException (with TagFilename for a file) when it cannot be read or is no image; the
    // content is then left as it was.
    virtual void ReadFromFile(const ioPath& path) = 0;
    virtual void ReadFromMemory(const std::uint8_t* data, std::size_t size) = 0;
    // Writes the Exif, IPTC and XMP tags into an existing image file, replacing the ones it has, and the
    // colour profile (ICC) of the image read, when it had one; a file keeps its own profile otherwise.
    // Core::CoreException with TagFilename when the file cannot be written.
    virtual void WriteToFile(const ioPath& path) const = 0;
    // The tags, the colour profile and the Exif thumbnail as an exiv2 metadata file (".exv"), which
    // ReadFromMemory reads back (without the file information of the image first read).
    // Core::CoreException when it cannot be written.
    virtual std::vector<std::uint8_t> WriteToMemory() const = 0;
    // The colour profile (ICC) as stored; empty when there is none. Setting an empty one removes it.
    virtual std::vector<std::uint8_t> GetIccProfile() const = 0;
    virtual void SetIccProfile(std::vector<std::uint8_t> profile) = 0;

    // An independent copy.
    virtual SP<IImageMetadata> Clone() const = 0;

    // The entry of one tag, or an Empty property when there is none.
    virtual Core::Property GetTag(const std::string& block, const std::string& subBlock,
                                  const std::string& tag) const = 0;
    // Sets an Exif, IPTC or XMP tag from its text (UTF-8; a rational as "300/1"). Core::CoreException when
    // the tag is unknown or the text does not fit it.
    virtual void SetTag(const std::string& block, const std::string& subBlock, const std::string& tag,
                        const std::string& value) = 0;
    // Removes the stored tags (Exif, IPTC, XMP) that match; an empty block, sub-block or tag matches any.
    // Tags named in keep, by their text form or by a prefix of it ("Exif.GPSInfo"), stay.
    virtual void RemoveTags(const std::string& block, const std::string& subBlock, const std::string& tag,
                            const std::vector<std::string>& keep) = 0;
    // Removes the location: the Exif GPS sub-block and the GPS tags of XMP.
    virtual void RemoveGPSInfo() = 0;

    // The file information: a container whose children are groups (BASE_INFO_MAIN, BASE_INFO_FILE_TIME,
    // EXIF, IPTC, XMP; only those that have entries), each a container of entries as GetTag gives them.
    virtual Core::Property GetFileInfo() const = 0;
    // Replaces the file information by that of the file at path as it is now: its name, extension and
    // folder, and its size, dates and width and height in pixels when it exists; the width and height given
    // stand for those of a file that is gone or tells none (left out when 0). The tags stay. For metadata
    // that came without its file, such as a saved session's.
    virtual void SetFileInfo(const ioPath& path, std::uint32_t width, std::uint32_t height) = 0;

    // The largest preview picture embedded in the image read (for instance the Exif thumbnail), as it is
    // stored (mostly JPEG); empty when there is none or it cannot be read.
    virtual SP<IBlob> GetPreviewImage() const = 0;

    ~IImageMetadata() override;
};

}  // namespace Proc
}  // namespace Zelbor
