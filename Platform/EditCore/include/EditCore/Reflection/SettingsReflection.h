#pragma once

#include <EditCore/EditCoreExport.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
class Settings;
}  // namespace Proc

namespace DovizIded {

// The named fields of one processing-settings class: under these names its values are written, read,
// and reached one by one as real numbers (the intensity sliders drive effect parameters that way).
class EDITCORE_EXPORT SettingsReflection
{
public:
    // The kind of a field; Unknown answers names the class does not have.
    enum FieldType : int
    {
        Unknown = 1,
        Integer = 2,
        Real = 3,
        Boolean = 4,
        Text = 5,
        Color = 6,
        // Lists, points, faces and embedded settings: written, never reached as a number.
        Compound = 7,
    };

    struct Field
    {
        std::string name;
        // Further names the field answers to when reached by name; it is written and read under name only.
        std::vector<std::string> aliases;
        FieldType type = Unknown;
        std::function<void(const Proc::Settings&, const SP<RudidUtil::ISerializer>&)> write;
        std::function<void(Proc::Settings&, const SP<const RudidUtil::ISerializer>&)> read;
        // Set for Integer, Real and Boolean fields only.
        std::function<double(const Proc::Settings&)> get;
        std::function<void(Proc::Settings&, double)> set;
    };

    SettingsReflection(std::string classId, std::vector<Field> fields);

    const std::string& GetClassId() const { return m_classId; }
    const std::vector<Field>& GetFields() const { return m_fields; }

    int GetFieldType(const std::string& name) const;
    // The value of a numeric field (an integer converted exactly, a boolean as 0 or 1). Writing rounds to
    // the nearest integer for integer fields and takes any non-zero value as true. std::invalid_argument
    // for a name the class does not have or a field that is not a number; std::bad_cast when settings is
    // not of the class.
    double GetDouble(const Proc::Settings& settings, const std::string& name) const;
    void SetDouble(Proc::Settings& settings, const std::string& name, double value) const;

    // Every field under its name in the given node; reading leaves the fields the node does not hold.
    void Serialize(const Proc::Settings& settings, const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(Proc::Settings& settings, const SP<const RudidUtil::ISerializer>& serializer) const;

private:
    const Field* FindField(const std::string& name) const;
    const Field& NumericField(const std::string& name) const;

    std::string m_classId;
    std::vector<Field> m_fields;
};

}  // namespace DovizIded
}  // namespace Zelbor
