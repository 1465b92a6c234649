/*
 * Writes and reads settings, colors, points, strings and effect lists under a key of a serializer.
 * Settings go through the reflection registered for their class, while lists become collections
 * with one child element per entry. The list readers share ForEachElement and fill a local
 * container, which replaces the caller's only when the collection exists and was read to its end.
 * A missing key therefore leaves the caller's value as it was, and so does an exception halfway
 * through a list.
 */
#include <EditCore/Serialization/SerializerHelper.h>

#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Reflection/ReflectionContainer.h>

#include <MediaCore/Settings/Settings.h>

#include <BaseRuntime/Exceptions/AddStack.h>

namespace Zelbor {
namespace DovizIded {
namespace CoreUtil {

namespace {

using Serializer = SP<RudidUtil::ISerializer>;
using ConstSerializer = SP<const RudidUtil::ISerializer>;

// These names are part of the stored form and are shared by the writers and readers below;
// changing one makes data written earlier unreadable under it.
const std::string KEY_X = "x";
const std::string KEY_Y = "y";
const std::string KEY_POINTS = "points";
const std::string KEY_KEY = "key";
const std::string KEY_VALUE = "value";

// Looks the reflection up by class id and throws, naming the class, when there is none, so callers
// can use the result without a null check.
std::shared_ptr<const SettingsReflection> ReflectionOf(const Proc::Settings& settings)
{
    std::shared_ptr<const SettingsReflection> reflection =
        GetReflectionContainer()->GetReflection(settings.GetClassId());
    if (!reflection)
        BOOST_THROW_EXCEPTION(
            AddStack(DovizIdedException("No reflection of the settings class " + settings.GetClassId())));
    return reflection;
}

// Calls read with every element of the collection under key; false when there is no collection.
template <class Read>
bool ForEachElement(const ConstSerializer& serializer, const std::string& key, Read read)
{
    // A collection with no elements still returns true, which lets the readers tell an empty list,
    // which replaces the caller's, from an absent one, which does not.
    const SP<const RudidUtil::ISerializerCollection> collection = serializer->GetCollection(key);
    if (!collection)
        return false;
    for (std::size_t i = 0; i < collection->Count(); ++i)
        read(collection->At(i));
    return true;
}

// A template because the two effect lists differ in their pointer type: the effect must be mutable
// while it is read, and is converted on push_back when the list holds const pointers.
template <class List>
void ReadEffectList(const ConstSerializer& serializer, const std::string& key, List& effects)
{
    List read;
    const bool present = ForEachElement(serializer, key, [&read](const ConstSerializer& element) {
        // An element without an effect stands for a null entry of the list.
        const ConstSerializer item = element->GetChild(IEffectSettings::EFFECT);
        if (!item) {
            read.emplace_back();
            return;
        }
        // The child's name selects the class to create; the object has to exist first, since
        // ReadObject fills it in place.
        const IEffectSettings::Ptr effect = IEffectSettings::CreateEffectSettings(item->GetName());
        element->ReadObject(IEffectSettings::EFFECT, *effect);
        read.push_back(effect);
    });
    if (present)
        effects = std::move(read);
}

}  // namespace

void SerializerHelper::SerializeSettingsReflection(const Serializer& serializer,
                                                   const Proc::Settings& settings)
{
    ReflectionOf(settings)->Serialize(settings, serializer);
}

// The settings object must already be of the right class, because its own class id chooses the
// reflection that fills it.
void SerializerHelper::DeserializeSettingsReflection(const ConstSerializer& serializer,
                                                     Proc::Settings& settings)
{
    ReflectionOf(settings)->Deserialize(settings, serializer);
}

void SerializerHelper::WriteColor(const Serializer& serializer, const std::string& key,
                                  const Proc::Color& color)
{
    // The packed color can need all 32 bits: 4294967295 does not fit a signed 32-bit integer, so
    // it is stored as a 64-bit one.
    serializer->WriteInt64(key, color.bgra());
}

void SerializerHelper::ReadColor(const ConstSerializer& serializer, const std::string& key,
                                 Proc::Color& color)
{
    // The cast brings the 64-bit number back to the 32 bits that FromBGRA takes.
    if (serializer->Has(key))
        color = Proc::Color::FromBGRA(static_cast<std::uint32_t>(serializer->ReadInt64(key, color.bgra())));
}

void SerializerHelper::WritePoint(const Serializer& serializer, const std::string& key,
                                  const Proc::Geometry::Point<int>& point)
{
    const Serializer child = serializer->CreateChild(key);
    child->WriteInt(KEY_X, point.x);
    child->WriteInt(KEY_Y, point.y);
}

void SerializerHelper::ReadPoint(const ConstSerializer& serializer, const std::string& key,
                                 Proc::Geometry::Point<int>& point)
{
    // Unlike the list readers, this one changes the point in place, with its current coordinates
    // as the fallbacks: for a child holding only x, y is kept.
    if (const ConstSerializer child = serializer->GetChild(key)) {
        point.x = child->ReadInt(KEY_X, point.x);
        point.y = child->ReadInt(KEY_Y, point.y);
    }
}

void SerializerHelper::WritePoints(const Serializer& serializer, const std::string& key, const Points& points)
{
    const SP<RudidUtil::ISerializerCollection> collection = serializer->CreateCollection(key);
    for (const Proc::Geometry::Point<int>& point : points) {
        const Serializer element = collection->AddElement();
        element->WriteInt(KEY_X, point.x);
        element->WriteInt(KEY_Y, point.y);
    }
}

void SerializerHelper::ReadPoints(const ConstSerializer& serializer, const std::string& key, Points& points)
{
    Points read;
    if (ForEachElement(serializer, key, [&read](const ConstSerializer& element) {
            // A new point has no earlier value to keep, so 0 is the fallback: an element holding
            // only x = 5 becomes (5, 0).
            read.emplace_back(element->ReadInt(KEY_X, 0), element->ReadInt(KEY_Y, 0));
        }))
        points = std::move(read);
}

void SerializerHelper::WriteContours(const Serializer& serializer, const std::string& key,
                                     const Contours& contours)
{
    // Two levels deep: each contour is an element with a points collection of its own. Contours of
    // 3 and 0 points give two elements, so an empty contour keeps its place.
    const SP<RudidUtil::ISerializerCollection> collection = serializer->CreateCollection(key);
    for (const Points& contour : contours)
        WritePoints(collection->AddElement(), KEY_POINTS, contour);
}

void SerializerHelper::ReadContours(const ConstSerializer& serializer, const std::string& key,
                                    Contours& contours)
{
    Contours read;
    if (ForEachElement(serializer, key, [&read](const ConstSerializer& element) {
            // The contour is added before its points are read, so an element without a points
            // collection still yields an empty contour and the count is preserved.
            read.emplace_back();
            ReadPoints(element, KEY_POINTS, read.back());
        }))
        contours = std::move(read);
}

void SerializerHelper::WriteStrings(const Serializer& serializer, const std::string& key,
                                    const std::vector<std::string>& values)
{
    const SP<RudidUtil::ISerializerCollection> collection = serializer->CreateCollection(key);
    // Each string is wrapped in an element under the value key, because a collection holds
    // elements and not bare values.
    for (const std::string& value : values)
        collection->AddElement()->WriteString(KEY_VALUE, value);
}

void SerializerHelper::ReadStrings(const ConstSerializer& serializer, const std::string& key,
                                   std::vector<std::string>& values)
{
    std::vector<std::string> read;
    if (ForEachElement(serializer, key, [&read](const ConstSerializer& element) {
            read.push_back(element->ReadString(KEY_VALUE, std::string()));
        }))
        values = std::move(read);
}

void SerializerHelper::WriteStringMap(const Serializer& serializer, const std::string& key,
                                      const std::map<std::string, std::string>& values)
{
    const SP<RudidUtil::ISerializerCollection> collection = serializer->CreateCollection(key);
    // The map iterates in key order, so equal maps are written in the same order.
    for (const auto& entry : values) {
        const Serializer element = collection->AddElement();
        element->WriteString(KEY_KEY, entry.first);
        element->WriteString(KEY_VALUE, entry.second);
    }
}

void SerializerHelper::ReadStringMap(const ConstSerializer& serializer, const std::string& key,
                                     std::map<std::string, std::string>& values)
{
    std::map<std::string, std::string> read;
    if (ForEachElement(serializer, key, [&read](const ConstSerializer& element) {
            // Assignment through the index lets the last of several elements with the same key
            // win: a=1 followed by a=2 reads as a=2.
            read[element->ReadString(KEY_KEY, std::string())] = element->ReadString(KEY_VALUE, std::string());
        }))
        values = std::move(read);
}

void SerializerHelper::WriteEffects(const Serializer& serializer, const std::string& key,
                                    const IEffectSettings::ConstList& effects)
{
    const SP<RudidUtil::ISerializerCollection> collection = serializer->CreateCollection(key);
    for (const IEffectSettings::ConstPtr& effect : effects) {
        // The element is added even for a null effect and then stays without an effect child,
        // which ReadEffectList turns back into null. A list of effect, null, effect thus keeps
        // three entries and its order.
        const Serializer element = collection->AddElement();
        if (effect)
            element->WriteObject(IEffectSettings::EFFECT, *effect);
    }
}

void SerializerHelper::ReadEffects(const ConstSerializer& serializer, const std::string& key,
                                   IEffectSettings::List& effects)
{
    ReadEffectList(serializer, key, effects);
}

void SerializerHelper::ReadEffects(const ConstSerializer& serializer, const std::string& key,
                                   IEffectSettings::ConstList& effects)
{
    // The effects are created afresh here too; only the pointers handed to the caller are const.
    ReadEffectList(serializer, key, effects);
}

}  // namespace CoreUtil
}  // namespace DovizIded
}  // namespace Zelbor
