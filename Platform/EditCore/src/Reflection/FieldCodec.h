/*
 * Chooses at compile time how a field of a given type is written to and read from a serializer
 * node. The primary template is only declared, so a field of an unsupported type stops the build
 * instead of being skipped at run time. The conditions of the two integer variants exclude each
 * other, and both leave out bool, which has its own codec. Reads work on the value already in the
 * field: scalars pass it on as the fallback, and the collections and children handled here return
 * early when absent, so defaults set beforehand survive missing keys.
 */
#pragma once

#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Reflection/ReflectionContainer.h>
#include <EditCore/Reflection/SettingsReflection.h>
#include <EditCore/Serialization/SerializerHelper.h>

#include <PictureParams/Face.h>

#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/Point.h>
#include <MediaCore/Settings/Settings.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace Reflection {

using Serializer = SP<RudidUtil::ISerializer>;
using ConstSerializer = SP<const RudidUtil::ISerializer>;
using Helper = CoreUtil::SerializerHelper;

// How one field type goes into a serializer node: Write and Read under a key, the reflection's field
// type, and for numbers the conversion to and from double.
template <class T, class Enable = void>
struct FieldCodec;

// Integers of up to 32 bits and enumerations.
template <class T>
struct FieldCodec<T, std::enable_if_t<(std::is_integral<T>::value && !std::is_same<T, bool>::value &&
                                       sizeof(T) <= 4 && !(std::is_unsigned<T>::value && sizeof(T) == 4)) ||
                                      std::is_enum<T>::value>>
{
    static constexpr SettingsReflection::FieldType TYPE = SettingsReflection::Integer;
    static constexpr bool NUMERIC = true;
    static void Write(const Serializer& s, const std::string& key, const T& value)
    {
        // Unsigned 32-bit values are kept out of this variant because they may not fit into int:
        // 4000000000 is above 2147483647. Enumerations come here whatever their underlying type,
        // so their values must fit into int.
        s->WriteInt(key, static_cast<int>(value));
    }
    static void Read(const ConstSerializer& s, const std::string& key, T& value)
    {
        // The current value goes along as the fallback. FromDouble below rounds to the nearest
        // whole number with halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
        value = static_cast<T>(s->ReadInt(key, static_cast<int>(value)));
    }
    static double ToDouble(const T& value) { return static_cast<double>(static_cast<long long>(value)); }
    static T FromDouble(double value) { return static_cast<T>(std::llround(value)); }
};

// Unsigned 32-bit and 64-bit integers (a 64-bit unsigned value keeps its bits).
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral<T>::value && !std::is_same<T, bool>::value &&
                                      (sizeof(T) == 8 || (std::is_unsigned<T>::value && sizeof(T) == 4))>>
{
    static constexpr SettingsReflection::FieldType TYPE = SettingsReflection::Integer;
    static constexpr bool NUMERIC = true;
    static void Write(const Serializer& s, const std::string& key, const T& value)
    {
        // A uint32_t of 4000000000 fits unchanged. The largest uint64_t is written as -1, and the
        // cast in Read turns -1 back into the same bits.
        s->WriteInt64(key, static_cast<std::int64_t>(value));
    }
    static void Read(const ConstSerializer& s, const std::string& key, T& value)
    {
        value = static_cast<T>(s->ReadInt64(key, static_cast<std::int64_t>(value)));
    }
    static double ToDouble(const T& value) { return static_cast<double>(value); }
    static T FromDouble(double value) { return static_cast<T>(std::llround(value)); }
};

template <>
struct FieldCodec<bool>
{
    static constexpr SettingsReflection::FieldType TYPE = SettingsReflection::Boolean;
    static constexpr bool NUMERIC = true;
    static void Write(const Serializer& s, const std::string& key, bool value) { s->WriteBool(key, value); }
    static void Read(const ConstSerializer& s, const std::string& key, bool& value)
    {
        value = s->ReadBool(key, value);
    }
    static double ToDouble(bool value) { return value ? 1.0 : 0.0; }
    // Any value other than zero counts as true, so 0.5 gives true and is not rounded first.
    static bool FromDouble(double value) { return value != 0.0; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point<T>::value>>
{
    static constexpr SettingsReflection::FieldType TYPE = SettingsReflection::Real;
    static constexpr bool NUMERIC = true;
    static void Write(const Serializer& s, const std::string& key, const T& value)
    {
        // Widening a float to double is exact, so the cast back in Read restores the same float.
        s->WriteDouble(key, static_cast<double>(value));
    }
    static void Read(const ConstSerializer& s, const std::string& key, T& value)
    {
        value = static_cast<T>(s->ReadDouble(key, static_cast<double>(value)));
    }
    static double ToDouble(const T& value) { return static_cast<double>(value); }
    // No rounding to whole numbers takes place here, unlike in the integer codecs; a float only
    // loses the digits it cannot hold.
    static T FromDouble(double value) { return static_cast<T>(value); }
};

// The fields below are never numbers.
template <class T>
struct NonNumeric
{
    static constexpr bool NUMERIC = false;
};

template <>
struct FieldCodec<std::string> : NonNumeric<std::string>
{
    static constexpr SettingsReflection::FieldType TYPE = SettingsReflection::Text;
    static void Write(const Serializer& s, const std::string& key, const std::string& value)
    {
        s->WriteString(key, value);
    }
    static void Read(const ConstSerializer& s, const std::string& key, std::string& value)
    {
        value = s->ReadString(key, value);
    }
};

// Colours have a field type of their own, so users of a reflection can tell them from compound
// fields, although both are non-numeric.
template <>
struct FieldCodec<Proc::Color> : NonNumeric<Proc::Color>
{
    static constexpr SettingsReflection::FieldType TYPE = SettingsReflection::Color;
    static void Write(const Serializer& s, const std::string& key, const Proc::Color& value)
    {
        Helper::WriteColor(s, key, value);
    }
    static void Read(const ConstSerializer& s, const std::string& key, Proc::Color& value)
    {
        Helper::ReadColor(s, key, value);
    }
};

// Base of the codecs whose value has inner structure. It supplies the field type and the
// non-numeric mark, and the derived codec adds Write and Read.
template <class T>
struct CompoundCodec : NonNumeric<T>
{
    static constexpr SettingsReflection::FieldType TYPE = SettingsReflection::Compound;
};

template <>
struct FieldCodec<Proc::Geometry::Point<int>> : CompoundCodec<Proc::Geometry::Point<int>>
{
    static void Write(const Serializer& s, const std::string& key, const Proc::Geometry::Point<int>& value)
    {
        Helper::WritePoint(s, key, value);
    }
    static void Read(const ConstSerializer& s, const std::string& key, Proc::Geometry::Point<int>& value)
    {
        Helper::ReadPoint(s, key, value);
    }
};

// Points and contours are full specialisations, so their C++ types must stay distinct from each
// other and from the other types specialised here; two aliases of one type would be a
// redefinition.
template <>
struct FieldCodec<Helper::Points> : CompoundCodec<Helper::Points>
{
    static void Write(const Serializer& s, const std::string& key, const Helper::Points& value)
    {
        Helper::WritePoints(s, key, value);
    }
    static void Read(const ConstSerializer& s, const std::string& key, Helper::Points& value)
    {
        Helper::ReadPoints(s, key, value);
    }
};

template <>
struct FieldCodec<Helper::Contours> : CompoundCodec<Helper::Contours>
{
    static void Write(const Serializer& s, const std::string& key, const Helper::Contours& value)
    {
        Helper::WriteContours(s, key, value);
    }
    static void Read(const ConstSerializer& s, const std::string& key, Helper::Contours& value)
    {
        Helper::ReadContours(s, key, value);
    }
};

// Integer sequences: a collection of elements {"value"}.
template <class Sequence>
struct IntegerSequenceCodec : CompoundCodec<Sequence>
{
    static void Write(const Serializer& s, const std::string& key, const Sequence& value)
    {
        // The collection is created before the loop, so an empty sequence is also written as a
        // collection and not left out.
        const SP<RudidUtil::ISerializerCollection> collection = s->CreateCollection(key);
        for (const int item : value)
            collection->AddElement()->WriteInt("value", item);
    }
    static void Read(const ConstSerializer& s, const std::string& key, Sequence& value)
    {
        const SP<const RudidUtil::ISerializerCollection> collection = s->GetCollection(key);
        if (!collection)
            return;
        // Items are gathered first because the target may be a vector or a fixed array, and Assign
        // settles the difference by overload. An element without "value" is read with 0 as the
        // fallback.
        std::vector<int> items;
        for (std::size_t i = 0; i < collection->Count(); ++i)
            items.push_back(collection->At(i)->ReadInt("value", 0));
        Assign(value, items);
    }

private:
    static void Assign(std::vector<int>& value, const std::vector<int>& items) { value = items; }
    template <std::size_t N>
    static void Assign(std::array<int, N>& value, const std::vector<int>& items)
    {
        // A fixed array takes only what fits and keeps the rest. With N = 4, the items 7 and 8
        // replace the first two places and leave the last two as they were; of six items the last
        // two are dropped. The vector overload replaces everything, even with an empty list.
        for (std::size_t i = 0; i < N && i < items.size(); ++i)
            value[i] = items[i];
    }
};

template <>
struct FieldCodec<std::vector<int>> : IntegerSequenceCodec<std::vector<int>>
{
};

template <std::size_t N>
struct FieldCodec<std::array<int, N>> : IntegerSequenceCodec<std::array<int, N>>
{
};

// Colours by a byte index (palettes, gradients): a collection of elements {"index", "color"}; reading
// keeps the first element of an index.
template <>
struct FieldCodec<std::map<std::uint8_t, Proc::Color>> : CompoundCodec<std::map<std::uint8_t, Proc::Color>>
{
    static void Write(const Serializer& s, const std::string& key,
                      const std::map<std::uint8_t, Proc::Color>& value)
    {
        // A std::map is walked in ascending key order, so equal maps give their elements in the
        // same order.
        const SP<RudidUtil::ISerializerCollection> collection = s->CreateCollection(key);
        for (const auto& entry : value) {
            const Serializer element = collection->AddElement();
            element->WriteInt("index", entry.first);
            Helper::WriteColor(element, "color", entry.second);
        }
    }
    static void Read(const ConstSerializer& s, const std::string& key,
                     std::map<std::uint8_t, Proc::Color>& value)
    {
        const SP<const RudidUtil::ISerializerCollection> collection = s->GetCollection(key);
        if (!collection)
            return;
        // Old entries go only once the collection is known to exist, so reading replaces the map
        // and does not merge into it.
        value.clear();
        for (std::size_t i = 0; i < collection->Count(); ++i) {
            const ConstSerializer element = collection->At(i);
            // A fresh colour for each element keeps one element's colour from carrying over into
            // the next.
            Proc::Color color;
            Helper::ReadColor(element, "color", color);
            // Of two elements with one index the first counts.
            value.emplace(static_cast<std::uint8_t>(element->ReadInt("index", 0)), color);
        }
    }
};

// A face in its text form.
template <>
struct FieldCodec<Proc::Face> : CompoundCodec<Proc::Face>
{
    // Relies on the stream operators of Proc::Face, and FromText must be able to parse what this
    // gives. The list codec below uses both functions too, so a change of the text form affects
    // single faces and lists alike.
    static std::string ToText(const Proc::Face& face)
    {
        std::ostringstream stream;
        stream << face;
        return stream.str();
    }
    static Proc::Face FromText(const std::string& text)
    {
        Proc::Face face;
        std::istringstream stream(text);
        stream >> face;
        return face;
    }
    static void Write(const Serializer& s, const std::string& key, const Proc::Face& value)
    {
        s->WriteString(key, ToText(value));
    }
    static void Read(const ConstSerializer& s, const std::string& key, Proc::Face& value)
    {
        // The key is tested first because the face is rebuilt from text. Without the test a
        // missing key would replace the present face with whatever parsing the fallback gives.
        if (s->Has(key))
            value = FromText(s->ReadString(key, std::string()));
    }
};

template <>
struct FieldCodec<std::vector<Proc::Face>> : CompoundCodec<std::vector<Proc::Face>>
{
    static void Write(const Serializer& s, const std::string& key, const std::vector<Proc::Face>& value)
    {
        std::vector<std::string> texts;
        for (const Proc::Face& face : value)
            texts.push_back(FieldCodec<Proc::Face>::ToText(face));
        Helper::WriteStrings(s, key, texts);
    }
    static void Read(const ConstSerializer& s, const std::string& key, std::vector<Proc::Face>& value)
    {
        // The collection serves only as a test of presence: texts starts out empty, so without
        // this return a missing key would wipe the list.
        if (!s->GetCollection(key))
            return;
        std::vector<std::string> texts;
        Helper::ReadStrings(s, key, texts);
        value.clear();
        for (const std::string& text : texts)
            value.push_back(FieldCodec<Proc::Face>::FromText(text));
    }
};

// Both eyes: a child {"first", "second"}, each {"points", "point"}.
template <>
struct FieldCodec<Proc::Face::Eyes> : CompoundCodec<Proc::Face::Eyes>
{
    static void Write(const Serializer& s, const std::string& key, const Proc::Face::Eyes& value)
    {
        const Serializer eyes = s->CreateChild(key);
        WriteEye(eyes->CreateChild("first"), value.first);
        WriteEye(eyes->CreateChild("second"), value.second);
    }
    static void Read(const ConstSerializer& s, const std::string& key, Proc::Face::Eyes& value)
    {
        const ConstSerializer eyes = s->GetChild(key);
        if (!eyes)
            return;
        // Each eye is read on its own, so a node that has only "second" updates that eye and
        // leaves the first one as it was.
        if (const ConstSerializer first = eyes->GetChild("first"))
            ReadEye(first, value.first);
        if (const ConstSerializer second = eyes->GetChild("second"))
            ReadEye(second, value.second);
    }

private:
    static void WriteEye(const Serializer& s, const Proc::Face::Eye& eye)
    {
        Helper::WritePoints(s, "points", eye.points);
        Helper::WritePoint(s, "point", eye.point);
    }
    static void ReadEye(const ConstSerializer& s, Proc::Face::Eye& eye)
    {
        Helper::ReadPoints(s, "points", eye.points);
        Helper::ReadPoint(s, "point", eye.point);
    }
};

// Effect lists: an effects collection.
template <>
struct FieldCodec<IEffectSettings::ConstList> : CompoundCodec<IEffectSettings::ConstList>
{
    // Storing the effects is left to the helper, which gets the list and the key; this codec only
    // makes such a list usable as a reflected field.
    static void Write(const Serializer& s, const std::string& key, const IEffectSettings::ConstList& value)
    {
        Helper::WriteEffects(s, key, value);
    }
    static void Read(const ConstSerializer& s, const std::string& key, IEffectSettings::ConstList& value)
    {
        Helper::ReadEffects(s, key, value);
    }
};

// Settings values held inside another one: a child node written through their own reflection.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_base_of<Proc::Settings, T>::value>> : CompoundCodec<T>
{
    static void Write(const Serializer& s, const std::string& key, const T& value)
    {
        // The nested value gets its own child node, so its field names cannot collide with those
        // of the settings around it. The same path serves deeper levels, if the nested settings
        // hold further settings.
        Helper::SerializeSettingsReflection(s->CreateChild(key), value);
    }
    static void Read(const ConstSerializer& s, const std::string& key, T& value)
    {
        // Without a child the nested value is left untouched. With one, the reflection reads into
        // the existing object and no new one is created.
        if (const ConstSerializer child = s->GetChild(key))
            Helper::DeserializeSettingsReflection(child, value);
    }
};

}  // namespace Reflection
}  // namespace DovizIded
}  // namespace Zelbor
