#pragma once

#include <AppFrame/AppFrameExport.h>

#include <BaseRuntime/Exceptions/Exception.h>
#include <BaseRuntime/Path/ioPath.h>

#include <map>
#include <string>
#include <vector>

namespace Zelbor {
namespace App {

// A customization file read once at construction: UTF-8 text of "key=value" lines, grouped by
// "[Section]" lines. A key inside a section is named "Section/key"; keys before the first section, and
// those of the section "General", have no prefix. Blanks around keys and values are dropped, lines
// starting with ';' or '#' are comments, a later line wins over an earlier one with the same key.
//
// The path is a file on disk or a Qt resource (":/..."). A file that cannot be read, or that is not
// text of this form (a line that is neither a section, a comment nor "key=value"), throws
// OpenFileError with the path as TagFilename.
class APPFRAME_EXPORT ConfigFile
{
public:
    ZELBOR_DECLARE_EXCEPTION(APPFRAME_EXPORT, OpenFileError, Zelbor::Exception);

    explicit ConfigFile(const ioPath& path);

    const ioPath& GetPath() const { return m_path; }

    bool HasKey(const std::string& key) const;
    // The value of the key; the default when the key is absent.
    std::string GetValue(const std::string& key, const std::string& defaultValue = std::string()) const;
    // Every key, in byte order.
    std::vector<std::string> GetKeys() const;
    // A copy of the file with the given keys set to the given values (added when absent).
    ConfigFile WithValues(const std::map<std::string, std::string>& values) const;

private:
    ioPath m_path;
    std::map<std::string, std::string> m_values;
};

}  // namespace App
}  // namespace Zelbor
