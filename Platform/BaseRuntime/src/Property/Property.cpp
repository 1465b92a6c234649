/*
 * Implements a named tree node that holds either one typed value or a list of children. The active
 * alternative of m_value alone decides the type, while the children sit beside it in m_children.
 * Setters replace the value and drop the children through SetScalar; Add, SetChild and CreateChild
 * first pass RequireContainer, which turns an Empty property into a Container and refuses one that
 * holds a value. Getters convert between types where the value fits and otherwise throw through
 * ThrowCannotRead.
 */
#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/MethodIsNotApplicable.h>
#include <BaseRuntime/Exceptions/PropertyException.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/Property/Ratio.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <system_error>

namespace Zelbor {
namespace Core {
namespace {

// Type of each alternative of Property::Value, in order.
constexpr std::array<Property::Type, 8> kTypeOfAlternative = {
    Property::Empty,  Property::Bool,      Property::Int,    Property::UInt,
    Property::Double, Property::Container, Property::String, Property::Ratio};

// Two to the power 63 and 64 as doubles, the first values beyond int64 and uint64.
constexpr double kTwoPow63 = 9223372036854775808.0;
constexpr double kTwoPow64 = 18446744073709551616.0;

// Reads the whole text as one number of type T; false when any character is left over.
template <class T>
bool ParseWhole(const std::string& text, T& value)
{
    const char* const end = text.data() + text.size();
    T parsed{};
    const std::from_chars_result result = std::from_chars(text.data(), end, parsed);
    // from_chars skips no leading spaces and takes no plus sign, so " 5" and "+5" fail, as do "5x"
    // and a number too large for T. The caller's value is written only on success.
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        return false;
    value = parsed;
    return true;
}

std::string DoubleToString(double value)
{
    std::array<char, 64> buffer{};
    // Without a precision, to_chars writes the shortest text that reads back to the same double,
    // whatever the locale: 0.1 gives "0.1".
    const std::to_chars_result result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

// PropertySerializer writes these names into its JSON and matches them on reading, so changing one
// makes text stored earlier unreadable.
std::string Property::GetTypeName(Type type)
{
    switch (type) {
        case Empty:
            return "Empty";
        case Bool:
            return "Bool";
        case Int:
            return "Int";
        case UInt:
            return "UInt";
        case Double:
            return "Double";
        case Container:
            return "Container";
        case String:
            return "String";
        case Ratio:
            return "Ratio";
    }
    return "Unknown(" + std::to_string(static_cast<int>(type)) + ")";
}

Property::Property(std::string name) : m_name(std::move(name)) {}

Property::Property(std::string name, bool value)
    : m_name(std::move(name)), m_value(std::in_place_type<bool>, value)
{
}

Property::Property(std::string name, double value)
    : m_name(std::move(name)), m_value(std::in_place_type<double>, value)
{
}

Property::Property(std::string name, std::string value) : m_name(std::move(name)), m_value(std::move(value))
{
}

// Needed beside the bool and std::string overloads: a string literal converts to bool in
// preference to std::string, so without this one "abc" would be stored as true. A null pointer
// becomes an empty string.
Property::Property(std::string name, const char* value)
    : m_name(std::move(name)), m_value(std::string(value ? value : ""))
{
}

Property::Property(std::string name, const RatioType& value)
    : m_name(std::move(name)), m_value(std::in_place_type<RatioType>, value)
{
}

Property::Type Property::GetType() const
{
    // Relies on the table having the same order as the alternatives of Value; a new alternative
    // needs an entry at the same position.
    return kTypeOfAlternative[m_value.index()];
}

// An existing container keeps its children; any other property loses its value and becomes a
// container without children.
void Property::MakeContainer()
{
    if (GetType() != Container)
        SetScalar(Value(std::in_place_type<ContainerValue>));
}

bool Property::ChildExists(const std::string& name) const
{
    return std::any_of(m_children.begin(), m_children.end(),
                       [&name](const Property& child) { return child.m_name == name; });
}

Property& Property::operator[](const std::string& name)
{
    // Shares the const lookup; casting const away is valid because this overload runs only on a
    // non-const property.
    return const_cast<Property&>(static_cast<const Property&>(*this)[name]);
}

const Property& Property::operator[](const std::string& name) const
{
    // Add and CreateChild allow several children of one name; this finds the first of them.
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [&name](const Property& child) { return child.m_name == name; });
    if (found == m_children.end()) {
        BOOST_THROW_EXCEPTION(AddStack(
            PropertyException() << TagDescription("Property '" + m_name + "' has no child '" + name + "'")
                                << TagPropertyName(name)));
    }
    return *found;
}

Property& Property::operator[](std::size_t index)
{
    return const_cast<Property&>(static_cast<const Property&>(*this)[index]);
}

const Property& Property::operator[](std::size_t index) const
{
    // A property that is not a container has no children, so every index throws here.
    if (index >= m_children.size()) {
        BOOST_THROW_EXCEPTION(AddStack(
            PropertyException() << TagDescription("Child index " + std::to_string(index) +
                                                  " is out of range: property '" + m_name + "' has " +
                                                  std::to_string(m_children.size()) + " children")
                                << TagPropertyName(m_name) << TagPropertyType(GetTypeName(GetType()))));
    }
    return m_children[index];
}

Property& Property::Add(const Property& child)
{
    RequireContainer("Add");
    // Copied first: child may be this property itself.
    Property copy(child);
    m_children.push_back(std::move(copy));
    return m_children.back();
}

// Replaces the first child of the same name in its place, or appends when there is none.
// CreateChild, by contrast, appends without looking for the name.
Property& Property::SetChild(Property child)
{
    RequireContainer("SetChildT");
    const auto found = std::find_if(m_children.begin(), m_children.end(), [&child](const Property& existing) {
        return existing.m_name == child.m_name;
    });
    if (found == m_children.end()) {
        m_children.push_back(std::move(child));
        return m_children.back();
    }
    *found = std::move(child);
    return *found;
}

Property& Property::CreateChild(Property child)
{
    RequireContainer("CreateChildT");
    m_children.push_back(std::move(child));
    return m_children.back();
}

// Gate for the methods that add children. A property holding a value throws instead of silently
// losing it; the method name goes into the message.
void Property::RequireContainer(const char* method)
{
    const Type type = GetType();
    if (type == Empty) {
        MakeContainer();
        return;
    }
    if (type == Container)
        return;
    BOOST_THROW_EXCEPTION(AddStack(
        MethodIsNotApplicable() << TagDescription(std::string(method) + " is not applicable to property '" +
                                                  m_name + "' of type " + GetTypeName(type))
                                << TagPropertyName(m_name) << TagPropertyType(GetTypeName(type))));
}

// Throws on every call; the getters end with it and have no return value of their own after it.
void Property::ThrowCannotRead(Type asType) const
{
    const std::string typeName = GetTypeName(GetType());
    BOOST_THROW_EXCEPTION(AddStack(PropertyException()
                                   << TagDescription("Property '" + m_name + "' of type " + typeName +
                                                     " cannot be read as " + GetTypeName(asType))
                                   << TagPropertyName(m_name) << TagPropertyType(typeName)));
}

std::string Property::GetString() const
{
    switch (GetType()) {
        case Empty:
            // An Empty property reads as empty text, whereas the other getters throw for it.
            return std::string();
        case Bool:
            return std::get<bool>(m_value) ? "true" : "false";
        case Int:
            return std::to_string(std::get<std::int64_t>(m_value));
        case UInt:
            return std::to_string(std::get<std::uint64_t>(m_value));
        case Double:
            return DoubleToString(std::get<double>(m_value));
        case String:
            return std::get<std::string>(m_value);
        case Ratio:
            return StringFromRatio(std::get<RatioType>(m_value));
        case Container:
            break;
    }
    ThrowCannotRead(String);
}

bool Property::GetBool() const
{
    // Only Bool, Int and UInt can be read as a boolean; even the text "true" throws.
    switch (GetType()) {
        case Bool:
            return std::get<bool>(m_value);
        case Int:
            return std::get<std::int64_t>(m_value) != 0;
        case UInt:
            return std::get<std::uint64_t>(m_value) != 0;
        default:
            ThrowCannotRead(Bool);
    }
}

std::int64_t Property::GetInt() const
{
    switch (GetType()) {
        case Int:
            return std::get<std::int64_t>(m_value);
        case UInt: {
            const std::uint64_t value = std::get<std::uint64_t>(m_value);
            // The limit is cast to unsigned so both sides have the same type; values from 2^63 up
            // do not fit and throw.
            if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return static_cast<std::int64_t>(value);
            break;
        }
        case Double: {
            const double value = std::get<double>(m_value);
            // The upper bound is exclusive because the largest int64, 2^63 - 1, has no exact
            // double. The cast drops the fraction, so 2.9 gives 2 and -2.9 gives -2. NaN fails
            // both comparisons and throws; casting it, or a value out of range, would be undefined
            // behaviour.
            if (value >= -kTwoPow63 && value < kTwoPow63)
                return static_cast<std::int64_t>(value);
            break;
        }
        case Ratio: {
            const RatioType& value = std::get<RatioType>(m_value);
            // Integer division cuts toward zero: 7/2 gives 3 and -7/2 gives -3.
            return value.numerator() / value.denominator();
        }
        case String: {
            std::int64_t value = 0;
            // Only whole integer text is accepted: "42" gives 42, while "4.2" leaves ".2" unread
            // and throws.
            if (ParseWhole(std::get<std::string>(m_value), value))
                return value;
            break;
        }
        default:
            break;
    }
    ThrowCannotRead(Int);
}

std::uint64_t Property::GetUInt() const
{
    switch (GetType()) {
        case Int: {
            const std::int64_t value = std::get<std::int64_t>(m_value);
            if (value >= 0)
                return static_cast<std::uint64_t>(value);
            break;
        }
        case UInt:
            return std::get<std::uint64_t>(m_value);
        case Double: {
            const double value = std::get<double>(m_value);
            // Values between -1 and 0 are let through because the cast drops their fraction: -0.5
            // gives 0, while -1.0 throws.
            if (value > -1.0 && value < kTwoPow64)
                return static_cast<std::uint64_t>(value);
            break;
        }
        case Ratio: {
            const RatioType& value = std::get<RatioType>(m_value);
            const long long whole = value.numerator() / value.denominator();
            // The sign is tested after the division, so -1/2 becomes 0 and is accepted, while -3/2
            // becomes -1 and throws.
            if (whole >= 0)
                return static_cast<std::uint64_t>(whole);
            break;
        }
        case String: {
            std::uint64_t value = 0;
            if (ParseWhole(std::get<std::string>(m_value), value))
                return value;
            break;
        }
        default:
            break;
    }
    ThrowCannotRead(UInt);
}

double Property::GetDouble() const
{
    switch (GetType()) {
        case Int:
            // Integers beyond 2^53 may be rounded to the nearest double: 9007199254740993 reads as
            // 9007199254740992.
            return static_cast<double>(std::get<std::int64_t>(m_value));
        case UInt:
            return static_cast<double>(std::get<std::uint64_t>(m_value));
        case Double:
            return std::get<double>(m_value);
        case Ratio: {
            const RatioType& value = std::get<RatioType>(m_value);
            // Both parts are converted before dividing, so 1/4 gives 0.25 rather than an integer
            // 0.
            return static_cast<double>(value.numerator()) / static_cast<double>(value.denominator());
        }
        case String: {
            double value = 0.0;
            if (ParseWhole(std::get<std::string>(m_value), value))
                return value;
            break;
        }
        default:
            break;
    }
    ThrowCannotRead(Double);
}

// A Double is not converted and throws, as do Bool, Empty and Container. Integers become whole
// ratios.
Property::RatioType Property::GetRatio() const
{
    switch (GetType()) {
        case Ratio:
            return std::get<RatioType>(m_value);
        case Int:
            return RatioType(std::get<std::int64_t>(m_value));
        case UInt: {
            const std::uint64_t value = std::get<std::uint64_t>(m_value);
            if (value <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max()))
                return RatioType(static_cast<long long>(value));
            break;
        }
        case String: {
            RatioType value;
            if (RatioFromString(std::get<std::string>(m_value), value))
                return value;
            break;
        }
        default:
            break;
    }
    ThrowCannotRead(Ratio);
}

void Property::SetValue(bool value)
{
    SetScalar(Value(std::in_place_type<bool>, value));
}

void Property::SetValue(double value)
{
    SetScalar(Value(std::in_place_type<double>, value));
}

void Property::SetValue(std::string value)
{
    SetScalar(Value(std::in_place_type<std::string>, std::move(value)));
}

// As with the constructor, this overload keeps a string literal from being taken as a bool.
void Property::SetValue(const char* value)
{
    SetScalar(Value(std::in_place_type<std::string>, value ? value : ""));
}

void Property::SetValue(const RatioType& value)
{
    SetScalar(Value(std::in_place_type<RatioType>, value));
}

void Property::SetIntValue(std::int64_t value)
{
    SetScalar(Value(std::in_place_type<std::int64_t>, value));
}

void Property::SetUIntValue(std::uint64_t value)
{
    SetScalar(Value(std::in_place_type<std::uint64_t>, value));
}

// Replaces the value and leaves no children behind, so a property that stops being a container
// cannot keep old ones. The new value arrives as an object of its own, built before the children
// are cleared, so it may come from one of them.
void Property::SetScalar(Value value)
{
    m_value = std::move(value);
    m_children.clear();
}

bool Property::operator==(const Property& other) const
{
    // Types must match too: Int 1 and UInt 1 are different alternatives and so unequal, though
    // both read as 1. A Double holding NaN is unequal even to itself.
    return m_name == other.m_name && m_value == other.m_value && m_children == other.m_children;
}

}  // namespace Core
}  // namespace Zelbor
