#pragma once

#include <FormatInfo/Serialization/ISerializable.h>
#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cmath>
#include <string>

namespace Zelbor {
namespace DovizIded {

// A pair of reals X and Y with a default (Traits::DEFAULT) that a record leaves out of its serialized
// form: each component is written under the key prefix (Traits::PREFIX) followed by "X" or "Y", and
// only when it lies more than TOLERANCE away from the default. Reading takes each component with the
// current value as the default, so a missing key keeps the value. Two pairs are equal when both
// components lie within TOLERANCE.
template <class Traits>
class XYTypeT : public virtual RudidUtil::ISerializable
{
public:
    static constexpr double DEFAULT = Traits::DEFAULT;
    static constexpr double TOLERANCE = 1e-5;

    XYTypeT() = default;
    XYTypeT(double x, double y) : X(x), Y(y) {}
    XYTypeT(const XYTypeT& other) = default;
    XYTypeT& operator=(const XYTypeT& other) = default;
    ~XYTypeT() override = default;

    const std::string& GetClassId() const override
    {
        static const std::string classId = Traits::CLASS_ID;
        return classId;
    }
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override
    {
        SerializeWithPrefix(serializer, Traits::PREFIX);
    }
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override
    {
        DeserializeWithPrefix(serializer, Traits::PREFIX);
    }

    // The same under another prefix, for a record that holds two pairs of one kind.
    void SerializeWithPrefix(const SP<RudidUtil::ISerializer>& serializer, const std::string& prefix) const
    {
        if (!IsDefault(X))
            serializer->WriteDouble(prefix + "X", X);
        if (!IsDefault(Y))
            serializer->WriteDouble(prefix + "Y", Y);
    }
    void DeserializeWithPrefix(const SP<const RudidUtil::ISerializer>& serializer, const std::string& prefix)
    {
        X = serializer->ReadDouble(prefix + "X", X);
        Y = serializer->ReadDouble(prefix + "Y", Y);
    }

    // Both components within TOLERANCE of the default.
    bool IsDefault() const { return IsDefault(X) && IsDefault(Y); }

    bool operator==(const XYTypeT& other) const
    {
        return std::fabs(X - other.X) <= TOLERANCE && std::fabs(Y - other.Y) <= TOLERANCE;
    }
    bool operator!=(const XYTypeT& other) const { return !(*this == other); }

    double X = Traits::DEFAULT;
    double Y = Traits::DEFAULT;

private:
    static bool IsDefault(double value) { return std::fabs(value - DEFAULT) <= TOLERANCE; }
};

}  // namespace DovizIded
}  // namespace Zelbor
