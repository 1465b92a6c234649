/*
 * Reads and writes keyed values in a property tree through the serializer interface. A serializer
 * stores the root and a path of child indexes, and Resolve walks that path anew whenever the node
 * is needed. Children and collections share the root and its owner and extend the path, so they
 * all work on the same tree. WriteObject stores an object as a "name" and "data" pair, and
 * GetChild steps through that wrapper so the reader sees the data directly.
 */
#include <FormatInfo/Serialization/SerializerProperty.h>

#include <FormatInfo/Serialization/ISerializableBase.h>

#include "Serialization/SerializerPropertyCollection.h"

#include <BaseRuntime/Exceptions/PropertyException.h>

#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace Zelbor {
namespace RudidUtil {
namespace {

const std::string NAME_KEY = "name";
const std::string DATA_KEY = "data";

// Cuts toward zero and clamps: 2.9 gives 2, -2.9 gives -2, and 1e30 gives the largest int64. NaN
// has no integer value and gives nothing.
std::optional<std::int64_t> CutToInt64(double value)
{
    constexpr double kTwoPow63 = 9223372036854775808.0;
    if (std::isnan(value))
        return std::nullopt;
    // The largest int64 is 2^63 - 1, which a double cannot hold, so the test is against 2^63
    // itself. Casting a value that large would be undefined.
    if (value >= kTwoPow63)
        return std::numeric_limits<std::int64_t>::max();
    // -2^63 is exact as a double and fits int64, so the comparison is strict.
    if (value < -kTwoPow63)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(value));
}

// An empty result means there is no usable integer, and the Read methods then return their
// default. UInt values above the int64 range are clamped rather than wrapped to negative numbers.
std::optional<std::int64_t> ToInt64(const Core::Property& value)
{
    try {
        switch (value.GetType()) {
            case Core::Property::Bool:
                return value.GetBool() ? 1 : 0;
            case Core::Property::Int:
                return value.GetInt();
            case Core::Property::UInt: {
                const std::uint64_t number = value.GetUInt();
                constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
                return static_cast<std::int64_t>(number > kMax ? kMax : number);
            }
            case Core::Property::Double:
            case Core::Property::Ratio:
                return CutToInt64(value.GetDouble());
            case Core::Property::String:
                try {
                    // The integer reading is tried first because a double would round large
                    // values, such as 9007199254740993, which JsonTree writes as text. The double
                    // is the fallback for text that GetInt rejects.
                    return value.GetInt();
                } catch (const Core::PropertyException&) {
                    return CutToInt64(value.GetDouble());
                }
            case Core::Property::Empty:
            case Core::Property::Container:
                break;
        }
    } catch (const Core::PropertyException&) {
    }
    return std::nullopt;
}

// Text that GetDouble rejects with a PropertyException ends as an empty result, not as an error
// for the caller.
std::optional<double> ToDouble(const Core::Property& value)
{
    try {
        switch (value.GetType()) {
            case Core::Property::Bool:
                return value.GetBool() ? 1.0 : 0.0;
            case Core::Property::Int:
            case Core::Property::UInt:
            case Core::Property::Double:
            case Core::Property::Ratio:
            case Core::Property::String:
                return value.GetDouble();
            case Core::Property::Empty:
            case Core::Property::Container:
                break;
        }
    } catch (const Core::PropertyException&) {
    }
    return std::nullopt;
}

// Accepts "true" and "false" in any case and with surrounding blanks; everything else that holds a
// value is judged as a number, where nonzero means true.
std::optional<bool> ToBool(const Core::Property& value)
{
    switch (value.GetType()) {
        case Core::Property::Bool:
            return value.GetBool();
        case Core::Property::String: {
            const QString text = QString::fromStdString(value.GetString()).trimmed().toLower();
            if (text == QLatin1String("true"))
                return true;
            if (text == QLatin1String("false"))
                return false;
            break;
        }
        case Core::Property::Empty:
        case Core::Property::Container:
            return std::nullopt;
        default:
            break;
    }
    const std::optional<double> number = ToDouble(value);
    if (number)
        return *number != 0.0;
    return std::nullopt;
}

// A wrapped object is a Container holding a Container "data" and at most a "name" besides.
bool IsWrapped(const Core::Property& node, std::size_t& dataIndex, std::string& name)
{
    if (node.GetType() != Core::Property::Container)
        return false;
    bool found = false;
    name.clear();
    for (std::size_t i = 0; i < node.Count(); ++i) {
        const Core::Property& child = node[i];
        if (child.GetName() == DATA_KEY && child.GetType() == Core::Property::Container) {
            if (!found)
                dataIndex = i;
            found = true;
        } else if (child.GetName() == NAME_KEY && child.GetType() != Core::Property::Container) {
            name = child.GetString();
        } else {
            return false;
        }
    }
    return found;
}

}  // namespace

// owner is null when the caller keeps the tree; root then has to outlive this object and
// everything created from it.
SerializerProperty::SerializerProperty(std::shared_ptr<Core::Property> owner, Core::Property* root, Path path,
                                       std::optional<std::string> wrapperName)
    : m_owner(std::move(owner)), m_root(root), m_path(std::move(path)), m_wrapperName(std::move(wrapperName))
{
}

SerializerProperty::~SerializerProperty() = default;

// Works directly on the caller's tree without taking ownership, so writes appear in root at once.
SP<SerializerProperty> SerializerProperty::Create(Core::Property& root)
{
    return SP<SerializerProperty>(new SerializerProperty(nullptr, &root, Path(), std::nullopt));
}

// Takes the tree over; every child and collection shares ownership, so they stay usable after this
// serializer is gone.
SP<SerializerProperty> SerializerProperty::Create(Core::Property&& root)
{
    auto owner = std::make_shared<Core::Property>(std::move(root));
    // The pointer is taken before owner is moved from; the tree itself stays at the same address.
    Core::Property* tree = owner.get();
    return SP<SerializerProperty>(new SerializerProperty(std::move(owner), tree, Path(), std::nullopt));
}

// An empty path gives the root, and {2, 1} gives the second child of the root's third child. Each
// index must exist at the time of the call. Keeping indexes instead of node pointers means a path
// does not depend on where the children are held in memory.
Core::Property& SerializerProperty::Resolve(Core::Property* root, const Path& path)
{
    Core::Property* node = root;
    for (std::size_t index : path)
        node = &(*node)[index];
    return *node;
}

// With unwrap set, a wrapped node is replaced by its "data" child and the wrapper's name is
// remembered. Writers pass false, as they need the node itself.
SP<SerializerProperty> SerializerProperty::MakeNode(std::shared_ptr<Core::Property> owner,
                                                    Core::Property* root, Path path, bool unwrap)
{
    std::optional<std::string> wrapperName;
    std::size_t dataIndex = 0;
    std::string name;
    if (unwrap && IsWrapped(Resolve(root, path), dataIndex, name)) {
        path.push_back(dataIndex);
        wrapperName = std::move(name);
    }
    return SP<SerializerProperty>(
        new SerializerProperty(std::move(owner), root, std::move(path), std::move(wrapperName)));
}

// Returns a modifiable node even from a const method, because only the pointer to the root is
// const there, not the tree.
Core::Property& SerializerProperty::Node() const
{
    return Resolve(m_root, m_path);
}

const Core::Property& SerializerProperty::GetProperty() const
{
    return Node();
}

// The first child with the name decides. If it is a Container the result is null, even when a
// later child of that name holds a plain value.
const Core::Property* SerializerProperty::FindValue(const std::string& key) const
{
    const Core::Property& node = Node();
    if (node.GetType() != Core::Property::Container)
        return nullptr;
    for (std::size_t i = 0; i < node.Count(); ++i) {
        if (node[i].GetName() == key)
            return node[i].GetType() == Core::Property::Container ? nullptr : &node[i];
    }
    return nullptr;
}

// The counterpart of FindValue for Containers: a plain value under the key hides any later
// Container of the same name.
std::optional<std::size_t> SerializerProperty::FindContainer(const std::string& key) const
{
    const Core::Property& node = Node();
    if (node.GetType() != Core::Property::Container)
        return std::nullopt;
    for (std::size_t i = 0; i < node.Count(); ++i) {
        if (node[i].GetName() == key) {
            if (node[i].GetType() == Core::Property::Container)
                return i;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// True for plain values, Containers and Empty values alike, so a key can be present while a Read
// method still returns its default.
bool SerializerProperty::Has(const std::string& key) const
{
    const Core::Property& node = Node();
    if (node.GetType() != Core::Property::Container)
        return false;
    for (std::size_t i = 0; i < node.Count(); ++i) {
        if (node[i].GetName() == key)
            return true;
    }
    return false;
}

std::string SerializerProperty::ReadString(const std::string& key, const std::string& defaultValue) const
{
    const Core::Property* value = FindValue(key);
    // A JSON null arrives as Empty and is treated like a missing key. Other plain types are
    // returned as their text.
    if (!value || value->GetType() == Core::Property::Empty)
        return defaultValue;
    return value->GetString();
}

// Clamps instead of wrapping: with a 32-bit int, a stored 3000000000 is returned as 2147483647.
int SerializerProperty::ReadInt(const std::string& key, int defaultValue) const
{
    const std::int64_t value = ReadInt64(key, defaultValue);
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::int64_t SerializerProperty::ReadInt64(const std::string& key, std::int64_t defaultValue) const
{
    const Core::Property* value = FindValue(key);
    return value ? ToInt64(*value).value_or(defaultValue) : defaultValue;
}

bool SerializerProperty::ReadBool(const std::string& key, bool defaultValue) const
{
    const Core::Property* value = FindValue(key);
    return value ? ToBool(*value).value_or(defaultValue) : defaultValue;
}

double SerializerProperty::ReadDouble(const std::string& key, double defaultValue) const
{
    const Core::Property* value = FindValue(key);
    return value ? ToDouble(*value).value_or(defaultValue) : defaultValue;
}

std::string SerializerProperty::GetName() const
{
    // A wrapper without a "name" gives an empty string here, and the data is not searched for one.
    if (m_wrapperName)
        return *m_wrapperName;
    const Core::Property* name = FindValue(NAME_KEY);
    // Only a String counts as a name; a number stored under "name" gives an empty result.
    return name && name->GetType() == Core::Property::String ? name->GetString() : std::string();
}

// Null when the key is missing or holds a plain value. Otherwise the child starts inside the
// wrapper if there is one, so callers need not know how it was written.
SP<const ISerializer> SerializerProperty::GetChild(const std::string& key) const
{
    const std::optional<std::size_t> index = FindContainer(key);
    if (!index)
        return nullptr;
    Path path = m_path;
    path.push_back(*index);
    return MakeNode(m_owner, m_root, std::move(path), true);
}

// The path leads to the collection node itself, which is not unwrapped here.
SP<const ISerializerCollection> SerializerProperty::GetCollection(const std::string& key) const
{
    const std::optional<std::size_t> index = FindContainer(key);
    if (!index)
        return nullptr;
    Path path = m_path;
    path.push_back(*index);
    return SP<const ISerializerCollection>(
        new SerializerPropertyCollection(m_owner, m_root, std::move(path)));
}

// Returns false and leaves the object unchanged when the key has no Container. The stored class
// name is not compared with the object's class.
bool SerializerProperty::ReadObject(const std::string& key, ISerializableBase& object) const
{
    const SP<const ISerializer> child = GetChild(key);
    if (!child)
        return false;
    object.Deserialize(child);
    return true;
}

template <class T>
void SerializerProperty::WriteValue(const std::string& key, const T& value)
{
    Core::Property& node = Node();
    // The node has to be a Container before it can take a named child; a tree passed to Create may
    // start as a plain value.
    node.MakeContainer();
    node.SetChildT(key, value);
}

void SerializerProperty::WriteString(const std::string& key, const std::string& value)
{
    WriteValue(key, value);
}

void SerializerProperty::WriteInt(const std::string& key, int value)
{
    WriteValue(key, value);
}

void SerializerProperty::WriteInt64(const std::string& key, std::int64_t value)
{
    WriteValue(key, value);
}

void SerializerProperty::WriteBool(const std::string& key, bool value)
{
    WriteValue(key, value);
}

void SerializerProperty::WriteDouble(const std::string& key, double value)
{
    WriteValue(key, value);
}

// Puts an empty Container under key and returns its path. An existing child of that name is
// replaced in place, losing its contents but keeping its position, so the indexes of its siblings
// stay valid.
SerializerProperty::Path SerializerProperty::PutContainer(const std::string& key)
{
    Core::Property& node = Node();
    node.MakeContainer();
    Core::Property fresh(key);
    fresh.MakeContainer();
    Path path = m_path;
    for (std::size_t i = 0; i < node.Count(); ++i) {
        if (node[i].GetName() == key) {
            node[i] = fresh;
            path.push_back(i);
            return path;
        }
    }
    node.Add(fresh);
    // The new child is last, so its index is the count after adding minus one.
    path.push_back(node.Count() - 1);
    return path;
}

// For key "k" the result is {"k": {"name": class id, "data": {...}}}, the shape that IsWrapped
// recognizes. Adding further children to the wrapper would stop GetChild from unwrapping it.
void SerializerProperty::WriteObject(const std::string& key, const ISerializableBase& object)
{
    const SP<SerializerProperty> wrapper = MakeNode(m_owner, m_root, PutContainer(key), false);
    wrapper->WriteString(NAME_KEY, object.GetClassId());
    // The class id is passed as wrapper name, so GetName gives the object the same answer while
    // writing as it does after reading.
    const SP<SerializerProperty> data(
        new SerializerProperty(m_owner, m_root, wrapper->PutContainer(DATA_KEY), object.GetClassId()));
    object.Serialize(data);
}

// Starts empty: whatever was stored under key before is discarded, also when nothing is written to
// the new child.
SP<ISerializer> SerializerProperty::CreateChild(const std::string& key)
{
    return MakeNode(m_owner, m_root, PutContainer(key), false);
}

// Replaces earlier content under key as CreateChild does. If no item is added, the empty Container
// is written to JSON as {}, not as an array.
SP<ISerializerCollection> SerializerProperty::CreateCollection(const std::string& key)
{
    return SP<ISerializerCollection>(new SerializerPropertyCollection(m_owner, m_root, PutContainer(key)));
}

}  // namespace RudidUtil
}  // namespace Zelbor
