#pragma once

#include <FormatInfo/FormatInfoExport.h>

#include <BaseRuntime/Property/Property.h>

#include <functional>
#include <string>

namespace Zelbor {
namespace RudidUtil {
namespace Config {

// A configuration that is a plain property tree, in the text form of Core::PropertySerializer, for lists
// whose order matters (one property per entry, named by the entry).
class FORMATINFO_EXPORT SimplePropertyConfig
{
public:
    // Returning true ends the walk.
    using Callback = std::function<bool(const Core::Property& property)>;

    // The file at path (UTF-8; ":/..." for an embedded one).
    explicit SimplePropertyConfig(std::string path);

    // Hands callback the children of the file's root property, in order, until it returns true.
    // Core::CoreException with TagFilename when the file cannot be read, Core::JsonException when it holds
    // no property tree.
    void Parse(const Callback& callback) const;

private:
    std::string m_path;
};

}  // namespace Config
}  // namespace RudidUtil
}  // namespace Zelbor
