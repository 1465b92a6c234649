/*
 * Gives access to a settings object through a list of fields, each carrying closures that write,
 * read, get or set one value. Serialize and Deserialize walk the whole list in order; the other
 * methods look up one field by name.
 */
#include <EditCore/Reflection/SettingsReflection.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Zelbor {
namespace DovizIded {

SettingsReflection::SettingsReflection(std::string classId, std::vector<Field> fields)
    : m_classId(std::move(classId)), m_fields(std::move(fields))
{
}

// Own names are tried before any alias, so with field A aliased "B" and a later field named "B",
// looking up "B" gives the later field. The pointer lives as long as this reflection.
const SettingsReflection::Field* SettingsReflection::FindField(const std::string& name) const
{
    for (const Field& field : m_fields) {
        if (field.name == name)
            return &field;
    }
    for (const Field& field : m_fields) {
        if (std::find(field.aliases.begin(), field.aliases.end(), name) != field.aliases.end())
            return &field;
    }
    return nullptr;
}

int SettingsReflection::GetFieldType(const std::string& name) const
{
    const Field* field = FindField(name);
    return field ? field->type : Unknown;
}

double SettingsReflection::GetDouble(const Proc::Settings& settings, const std::string& name) const
{
    return NumericField(name).get(settings);
}

void SettingsReflection::SetDouble(Proc::Settings& settings, const std::string& name, double value) const
{
    NumericField(name).set(settings, value);
}

void SettingsReflection::Serialize(const Proc::Settings& settings,
                                   const SP<RudidUtil::ISerializer>& serializer) const
{
    for (const Field& field : m_fields)
        field.write(settings, serializer);
}

void SettingsReflection::Deserialize(Proc::Settings& settings,
                                     const SP<const RudidUtil::ISerializer>& serializer) const
{
    // Values go straight into settings, so a read that throws leaves the fields before it already
    // processed.
    for (const Field& field : m_fields)
        field.read(settings, serializer);
}

const SettingsReflection::Field& SettingsReflection::NumericField(const std::string& name) const
{
    const Field* field = FindField(name);
    if (field) {
        // The builder fills get and set together, so testing get covers SetDouble too.
        if (!field->get)
            BOOST_THROW_EXCEPTION(
                AddStack(std::invalid_argument("Field " + name + " of " + m_classId + " is not a number")));
        return *field;
    }
    BOOST_THROW_EXCEPTION(AddStack(std::invalid_argument(m_classId + " has no field " + name)));
}

}  // namespace DovizIded
}  // namespace Zelbor
