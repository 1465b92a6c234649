#pragma once

#include <FormatInfo/FormatInfoExport.h>
#include <FormatInfo/Serialization/ISerializer.h>

#include <QString>

#include <string>

namespace Zelbor {
namespace RudidUtil {
namespace Config {

class IParserConfigBase;

// Loads JSON configurations, embedded in the libraries' Qt resources or on disk, into parsers. A file
// holds {"config": {"schemaVersion": 0, ...}}; the parser gets the "config" object (a file without that
// envelope is handed over whole).
class FORMATINFO_EXPORT BaseConfig
{
public:
    BaseConfig();
    virtual ~BaseConfig();

    // Reads a configuration and hands it to the parser (Deserialize); true when that succeeded. With a
    // folder, file names the embedded file ":/<folder>/configs/<file>"; with an empty folder, or when file
    // is an absolute or resource path, file names the file itself. A missing or unreadable file gives
    // false. Text that is not JSON, and Core::JsonException from the parser, are thrown when strict
    // (with TagFilename) and otherwise logged and answered with false; other exceptions always pass.
    bool Parse(IParserConfigBase& parser, const std::string& folder, const std::string& file, bool strict);

    // Writes what parser's Serialize writes, in the envelope Parse reads, to the file at path (UTF-8),
    // creating its folder. Core::CoreException with TagFilename when the file cannot be written.
    static void Fill(const IParserConfigBase& parser, const std::string& path);

    // The resource path of an embedded file: ":/<subfolder>/<folder>/<file>".
    static QString ResourcePath(const std::string& subfolder, const std::string& file,
                                const std::string& folder);

protected:
    // Hands the "config" object to the parser; overridden by configurations that feed parsers otherwise.
    virtual void Apply(IParserConfigBase& parser, const SP<const ISerializer>& config);
};

}  // namespace Config
}  // namespace RudidUtil
}  // namespace Zelbor
