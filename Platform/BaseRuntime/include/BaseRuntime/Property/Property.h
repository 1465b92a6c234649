#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

#include <boost/rational.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace Zelbor {
namespace Core {

// A named, typed tree of values: effect settings, statistics, documents. A property holds either one
// scalar value or, as a Container, an ordered list of child properties (names may repeat). Copies are
// deep.
//
// Plain integer values are sorted by signedness: int, long, long long go to Int; unsigned types go to
// UInt. A text given as const char* is a String, never a Bool.
class BASERUNTIME_EXPORT Property
{
public:
    using RatioType = boost::rational<long long>;

    enum Type : int
    {
        Empty = 0,
        Bool = 1,
        Int = 2,
        UInt = 3,
        Double = 4,
        Container = 6,
        String = 7,
        Ratio = 8,
    };

    // The name of a type as text ("Empty", "Int", "Container", ...).
    static std::string GetTypeName(Type type);

    Property() = default;
    explicit Property(std::string name);
    Property(std::string name, bool value);
    Property(std::string name, double value);
    Property(std::string name, std::string value);
    Property(std::string name, const char* value);
    Property(std::string name, const RatioType& value);
    template <class T, std::enable_if_t<std::is_integral<T>::value && !std::is_same<T, bool>::value, int> = 0>
    Property(std::string name, T value) : m_name(std::move(name))
    {
        SetValue(value);
    }

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    Type GetType() const;

    // Turns an Empty or scalar property into a Container without children; a Container stays as it is.
    void MakeContainer();

    // Children (a property that is not a Container has none).
    std::size_t Count() const { return m_children.size(); }
    bool ChildExists(const std::string& name) const;
    // The first child of that name; PropertyException when there is none.
    Property& operator[](const std::string& name);
    const Property& operator[](const std::string& name) const;
    // The child at that position; PropertyException when out of range.
    Property& operator[](std::size_t index);
    const Property& operator[](std::size_t index) const;

    // Appends a copy of child (an Empty property becomes a Container) and returns it;
    // MethodIsNotApplicable on a scalar.
    Property& Add(const Property& child);

    // Gives the first child of that name the value (and its type), or appends a new child of that name
    // when there is none; returns the child. An Empty property becomes a Container; on a scalar,
    // MethodIsNotApplicable.
    template <class T>
    Property& SetChildT(const std::string& name, const T& value)
    {
        return SetChild(Property(name, value));
    }
    // Appends a new child of that name holding the value and returns it, like SetChildT otherwise.
    template <class T>
    Property& CreateChildT(const std::string& name, const T& value)
    {
        return CreateChild(Property(name, value));
    }

    // Readers; PropertyException (with the name and type) when the value cannot be read as asked.
    // GetString gives the text of any scalar ("" for Empty). GetBool reads Bool, Int and UInt (non-zero
    // is true). GetInt, GetUInt and GetDouble read any number (a Double or Ratio is cut toward zero for the
    // integer readers) and a String that is entirely a number of that kind. GetRatio reads Ratio, Int,
    // UInt and a String such as "3/4".
    std::string GetString() const;
    bool GetBool() const;
    std::int64_t GetInt() const;
    std::uint64_t GetUInt() const;
    double GetDouble() const;
    RatioType GetRatio() const;

    // Replace the value and type; a Container loses its children.
    void SetValue(bool value);
    void SetValue(double value);
    void SetValue(std::string value);
    void SetValue(const char* value);
    void SetValue(const RatioType& value);
    template <class T, std::enable_if_t<std::is_integral<T>::value && !std::is_same<T, bool>::value, int> = 0>
    void SetValue(T value)
    {
        if constexpr (std::is_signed<T>::value)
            SetIntValue(static_cast<std::int64_t>(value));
        else
            SetUIntValue(static_cast<std::uint64_t>(value));
    }

    // Same name, type, value and children in the same order.
    bool operator==(const Property& other) const;
    bool operator!=(const Property& other) const { return !(*this == other); }

private:
    struct ContainerValue
    {
        bool operator==(const ContainerValue&) const { return true; }
    };
    // The order of the alternatives follows the Type numbers (see GetType).
    using Value = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, ContainerValue,
                               std::string, RatioType>;

    void SetIntValue(std::int64_t value);
    void SetUIntValue(std::uint64_t value);
    void SetScalar(Value value);
    Property& SetChild(Property child);
    Property& CreateChild(Property child);
    void RequireContainer(const char* method);
    [[noreturn]] void ThrowCannotRead(Type asType) const;

    std::string m_name;
    Value m_value;
    std::vector<Property> m_children;
};

}  // namespace Core
}  // namespace Zelbor
