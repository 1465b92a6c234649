#pragma once

#include <FormatInfo/FormatInfoExport.h>

#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace RudidUtil {

// The image formats the editor knows: each a key (also its display name) and a FormatRecord.
// Extensions are compared without regard to case or dots ("JPG", ".jpg" and "jpg" are one).
class FORMATINFO_EXPORT FormatHelper
{
public:
    struct FormatRecord
    {
        // The codec id the editing core encodes and decodes the format with.
        std::string codec;
        // Lower case, without dot; the first is the default extension.
        std::vector<std::string> extensions;
        // Keeps transparent areas.
        bool transparency = false;
        // Can carry photo metadata (author, comments, location).
        bool metadata = false;
        // Names of the encoding parameters the user can choose.
        std::vector<std::string> parameters;
        // Not offered by the save dialog.
        bool excludeFromSave = false;
        // Read only.
        bool cannotWrite = false;
    };
    // Key and record; an unknown format gives an empty key and a default record.
    using FormatDescription = std::pair<std::string, FormatRecord>;
    using FormatList = std::vector<FormatDescription>;

    static const std::string FORMAT_JPEG;
    static const std::string FORMAT_PNG;
    static const std::string FORMAT_BMP;
    static const std::string FORMAT_TIFF;
    // The editor's own project files.
    static const std::string FORMAT_PROJECT;
    // Camera RAW photos (read only).
    static const std::string FORMAT_RAW;
    // Extension (without dot) of saved selections.
    static const std::string SELECTION_EXTENTION;

    // JPEG, PNG, BMP, the project format and TIFF first, then the others by key.
    static const FormatList& Formats();

    // The lookups cover every format, read-only ones included; allFormats is taken for the callers'
    // sake and changes nothing. Keys and codecs also compare without regard to case.
    static FormatDescription GetFormatDescription(const std::string& key, bool allFormats);
    static FormatDescription GetFormatDescriptionForExtension(const std::string& extension, bool allFormats);
    static FormatDescription GetFormatDescriptionForCodec(const std::string& codec, bool allFormats);

    // The key of the format of that extension; for an unknown one the extension itself in upper case
    // without dots; "" for an empty one.
    static std::string GetFormatNameForExtension(const std::string& extension);
};

}  // namespace RudidUtil
}  // namespace Zelbor
