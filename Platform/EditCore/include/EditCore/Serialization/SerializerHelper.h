#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/IEffectSettings.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Point.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <map>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
class Settings;
}  // namespace Proc

namespace DovizIded {
namespace CoreUtil {

// How the records of the editing core go into a serializer node. Every Read leaves the value untouched
// when the key is missing, so a record that is read keeps its own values for what the node does not
// hold; what a Write writes, the matching Read gives back equal.
class EDITCORE_EXPORT SerializerHelper
{
public:
    using Points = std::vector<Proc::Geometry::Point<int>>;
    using Contours = std::vector<Points>;

    // The fields of a processing-settings value under the names of its class's reflection (see
    // ReflectionContainer), in the given node. DovizIdedException when the class has no reflection.
    static void SerializeSettingsReflection(const SP<RudidUtil::ISerializer>& serializer,
                                            const Proc::Settings& settings);
    static void DeserializeSettingsReflection(const SP<const RudidUtil::ISerializer>& serializer,
                                              Proc::Settings& settings);

    // A colour as one integer, 0xAARRGGBB.
    static void WriteColor(const SP<RudidUtil::ISerializer>& serializer, const std::string& key,
                           const Proc::Color& color);
    static void ReadColor(const SP<const RudidUtil::ISerializer>& serializer, const std::string& key,
                          Proc::Color& color);

    // A point as a child node {"x", "y"}; point lists as collections of such elements; contours as a
    // collection whose elements hold their points under "points".
    static void WritePoint(const SP<RudidUtil::ISerializer>& serializer, const std::string& key,
                           const Proc::Geometry::Point<int>& point);
    static void ReadPoint(const SP<const RudidUtil::ISerializer>& serializer, const std::string& key,
                          Proc::Geometry::Point<int>& point);
    static void WritePoints(const SP<RudidUtil::ISerializer>& serializer, const std::string& key,
                            const Points& points);
    static void ReadPoints(const SP<const RudidUtil::ISerializer>& serializer, const std::string& key,
                           Points& points);
    static void WriteContours(const SP<RudidUtil::ISerializer>& serializer, const std::string& key,
                              const Contours& contours);
    static void ReadContours(const SP<const RudidUtil::ISerializer>& serializer, const std::string& key,
                             Contours& contours);

    // Texts: a collection of elements {"value"}; a text map: a collection of elements {"key", "value"}.
    static void WriteStrings(const SP<RudidUtil::ISerializer>& serializer, const std::string& key,
                             const std::vector<std::string>& values);
    static void ReadStrings(const SP<const RudidUtil::ISerializer>& serializer, const std::string& key,
                            std::vector<std::string>& values);
    static void WriteStringMap(const SP<RudidUtil::ISerializer>& serializer, const std::string& key,
                               const std::map<std::string, std::string>& values);
    static void ReadStringMap(const SP<const RudidUtil::ISerializer>& serializer, const std::string& key,
                              std::map<std::string, std::string>& values);

    // An effect list as the presets hold it: a collection under key, each element holding its effect
    // under IEffectSettings::EFFECT, named by its class id. Reading creates each effect with
    // IEffectSettings::CreateEffectSettings (DovizIdedException for an unknown class id).
    static void WriteEffects(const SP<RudidUtil::ISerializer>& serializer, const std::string& key,
                             const IEffectSettings::ConstList& effects);
    static void ReadEffects(const SP<const RudidUtil::ISerializer>& serializer, const std::string& key,
                            IEffectSettings::List& effects);
    static void ReadEffects(const SP<const RudidUtil::ISerializer>& serializer, const std::string& key,
                            IEffectSettings::ConstList& effects);
};

}  // namespace CoreUtil
}  // namespace DovizIded
}  // namespace Zelbor
