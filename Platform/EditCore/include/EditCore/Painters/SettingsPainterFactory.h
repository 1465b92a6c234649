#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/ISettingsPainter.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// Makes the painters of every class by class id, so that a painter written with WriteObject (named by its
// class id) can be read back.
class EDITCORE_EXPORT SettingsPainterFactory
{
public:
    // A new default painter of the class; DovizIdedException for a class id of no painter class.
    static ISettingsPainter::Ptr Create(const std::string& classId);
    // The class ids of every painter class that can be created.
    static std::vector<std::string> GetClassIds();

    // The painter under key (written with WriteObject); null when the key holds none. DovizIdedException
    // for a class id of no painter class.
    static ISettingsPainter::Ptr Read(const SP<const RudidUtil::ISerializer>& serializer,
                                      const std::string& key);
};

}  // namespace DovizIded
}  // namespace Zelbor
