#pragma once

#include "Reflection/FieldCodec.h"

#include <EditCore/Reflection/SettingsReflection.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace Reflection {

// Builds the reflection of a settings class P field by field:
//
//     ReflectionBuilder<Proc::SettingsEffectAcid>().Add("Radius", &Proc::SettingsEffectAcid::Radius)
//
// A field is a data member of P (or of a base of P), or any value reached from P by an accessor that
// returns a reference to it (a member of an embedded value).
template <class P>
class ReflectionBuilder
{
public:
    template <class T, class C>
    ReflectionBuilder& Add(const std::string& name, T C::*member)
    {
        return Add<T>(name, [member](P& settings) -> T& { return settings.*member; });
    }

    template <class T, class Access>
    ReflectionBuilder& Add(const std::string& name, Access access)
    {
        using Codec = FieldCodec<T>;
        SettingsReflection::Field field;
        field.name = name;
        field.type = Codec::TYPE;
        field.write = [name, access](const Proc::Settings& settings, const Serializer& serializer) {
            Codec::Write(serializer, name, access(Mutable(settings)));
        };
        field.read = [name, access](Proc::Settings& settings, const ConstSerializer& serializer) {
            Codec::Read(serializer, name, access(dynamic_cast<P&>(settings)));
        };
        if constexpr (Codec::NUMERIC) {
            field.get = [access](const Proc::Settings& settings) {
                return Codec::ToDouble(access(Mutable(settings)));
            };
            field.set = [access](Proc::Settings& settings, double value) {
                access(dynamic_cast<P&>(settings)) = Codec::FromDouble(value);
            };
        }
        m_fields.push_back(std::move(field));
        return *this;
    }

    // Lets the field added last also answer to another name when reached by name (sliders of other
    // tools know it so); it stays written and read under its own name only.
    ReflectionBuilder& Alias(const std::string& alias)
    {
        if (m_fields.empty())
            throw std::logic_error("an alias needs a field to name");
        m_fields.back().aliases.push_back(alias);
        return *this;
    }

    std::shared_ptr<const SettingsReflection> Build() const
    {
        return std::make_shared<const SettingsReflection>(P::CLASS_ID, m_fields);
    }

private:
    // Reading goes through the same accessors as writing; nothing is changed through the result.
    static P& Mutable(const Proc::Settings& settings)
    {
        return const_cast<P&>(dynamic_cast<const P&>(settings));
    }

    std::vector<SettingsReflection::Field> m_fields;
};

}  // namespace Reflection
}  // namespace DovizIded
}  // namespace Zelbor
