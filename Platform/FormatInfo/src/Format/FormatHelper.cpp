/*
 * Holds the table of known image formats and looks entries up by name, file extension or codec.
 * The lookups bring their argument to lower case and pass a predicate to Find, which scans the
 * table and returns a copy of the match. A failed lookup gives a default description with an empty
 * name, which is what callers test, as GetFormatNameForExtension does.
 */
#include <FormatInfo/Format/FormatHelper.h>

#include <FormatInfo/Settings/SettingsKeys.h>

#include <algorithm>
#include <cctype>
#include <functional>

namespace Zelbor {
namespace RudidUtil {
namespace {

const std::string PARAMETER_QUALITY = "quality";

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold for non-ASCII bytes.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Removes every dot, not just a leading one: ".JPG" becomes "jpg" and ".tar.gz" becomes "targz".
std::string NormalizedExtension(const std::string& extension)
{
    std::string text = extension;
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return Lower(std::move(text));
}

// The first match in table order wins. The result is a copy, so changing it does not affect the
// shared table.
FormatHelper::FormatDescription Find(const std::function<bool(const FormatHelper::FormatDescription&)>& match)
{
    const FormatHelper::FormatList& formats = FormatHelper::Formats();
    const auto found = std::find_if(formats.begin(), formats.end(), match);
    return found != formats.end() ? *found : FormatHelper::FormatDescription();
}

// The one readOnly argument sets both excludeFromSave and cannotWrite, so the two flags agree for
// every entry in the table.
FormatHelper::FormatRecord Record(std::string codec, std::vector<std::string> extensions, bool transparency,
                                  bool metadata, std::vector<std::string> parameters = {},
                                  bool readOnly = false)
{
    FormatHelper::FormatRecord record;
    record.codec = std::move(codec);
    record.extensions = std::move(extensions);
    record.transparency = transparency;
    record.metadata = metadata;
    record.parameters = std::move(parameters);
    record.excludeFromSave = readOnly;
    record.cannotWrite = readOnly;
    return record;
}

}  // namespace

const std::string FormatHelper::FORMAT_JPEG = "JPEG";
const std::string FormatHelper::FORMAT_PNG = "PNG";
const std::string FormatHelper::FORMAT_BMP = "BMP";
const std::string FormatHelper::FORMAT_TIFF = "TIFF";
const std::string FormatHelper::FORMAT_PROJECT = "GLIMMORA";
const std::string FormatHelper::FORMAT_RAW = "RAW";
const std::string FormatHelper::SELECTION_EXTENTION = "glimsel";

// The table is built once, on the first call, and the returned reference stays valid until static
// destruction. Extensions must be entered in lower case and without dots, because the extension
// lookup compares them unchanged with normalized text.
const FormatHelper::FormatList& FormatHelper::Formats()
{
    static const FormatList formats = {
        {FORMAT_JPEG, Record("mjpeg", {"jpg", "jpeg", "jpe", "jfif"}, false, true, {PARAMETER_QUALITY})},
        {FORMAT_PNG, Record("png", {"png"}, true, true)},
        {FORMAT_BMP, Record("bmp", {"bmp", "dib"}, false, false)},
        {FORMAT_PROJECT, Record("glimmora", {"glimmora"}, true, true)},
        {FORMAT_TIFF, Record("tiff", {"tif", "tiff"}, true, true,
                             {Settings::SaveOptions::Tiff::TAG_COMPRESSION_ALGORITHM})},
        {"GIF", Record("gif", {"gif"}, true, false, {}, true)},
        {FORMAT_RAW, Record("raw", {"cr2", "cr3", "crw", "nef", "nrw", "arw", "srf", "sr2", "dng",
                                    "orf", "rw2", "raf", "pef", "srw", "kdc", "dcr", "mrw", "3fr",
                                    "erf", "mef", "mos", "raw", "rwl", "iiq", "x3f"},
                            false, true, {}, true)},
        // Read only: no part of the editor writes WebP.
        {"WEBP", Record("webp", {"webp"}, true, false, {}, true)},
    };
    return formats;
}

// Ignores case, so "jpeg" finds "JPEG". An empty key matches nothing, since every entry has a
// name.
FormatHelper::FormatDescription FormatHelper::GetFormatDescription(const std::string& key,
                                                                   bool /*allFormats*/)
{
    const std::string wanted = Lower(key);
    return Find([&](const FormatDescription& format) { return Lower(format.first) == wanted; });
}

FormatHelper::FormatDescription FormatHelper::GetFormatDescriptionForExtension(const std::string& extension,
                                                                               bool /*allFormats*/)
{
    const std::string wanted = NormalizedExtension(extension);
    // Input such as "" or "." has nothing left after normalizing and is answered without a search.
    if (wanted.empty())
        return FormatDescription();
    return Find([&](const FormatDescription& format) {
        const std::vector<std::string>& extensions = format.second.extensions;
        return std::find(extensions.begin(), extensions.end(), wanted) != extensions.end();
    });
}

FormatHelper::FormatDescription FormatHelper::GetFormatDescriptionForCodec(const std::string& codec,
                                                                           bool /*allFormats*/)
{
    const std::string wanted = Lower(codec);
    if (wanted.empty())
        return FormatDescription();
    // The codec differs from the format name in places: "mjpeg" finds the JPEG entry, while "jpeg"
    // finds none here.
    return Find([&](const FormatDescription& format) { return Lower(format.second.codec) == wanted; });
}

// Known extensions give the name of their format, so ".jpe" becomes "JPEG". Unknown ones give the
// extension itself in upper case, so ".abc" becomes "ABC", and an empty extension gives an empty
// name.
std::string FormatHelper::GetFormatNameForExtension(const std::string& extension)
{
    const FormatDescription format = GetFormatDescriptionForExtension(extension, true);
    if (!format.first.empty())
        return format.first;
    std::string name = NormalizedExtension(extension);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

}  // namespace RudidUtil
}  // namespace Zelbor
