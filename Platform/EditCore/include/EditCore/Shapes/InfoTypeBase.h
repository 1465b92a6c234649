#pragma once

#include <EditCore/EditCoreExport.h>

#include <FormatInfo/Serialization/ISerializable.h>
#include <FormatInfo/Serialization/ISerializer.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The serializable part of a shape record: its name (the preset it was made from, written as
// "PresetID") and whether it is saved, that is part of the document and shown (a record that is not
// saved stands for a removed or hidden shape).
class EDITCORE_EXPORT InfoTypeBase : public virtual RudidUtil::ISerializable
{
public:
    // The range of stacking orders of shapes on the scene, both ends included. Shapes stack above the
    // document's canvas and the cut-out object.
    static constexpr double ZValueMin = 10.0;
    static constexpr double ZValueMax = 1000000.0;

    bool IsSaved() const { return saved; }
    virtual void SetSaved(bool isSaved) { saved = isSaved; }
    // Every field to its default.
    virtual void Reset();

    // The preset name ("PresetID"; the tools also call it name).
    std::string name;
    // Also called visible by the tools.
    bool saved = true;

protected:
    InfoTypeBase() = default;
    InfoTypeBase(const InfoTypeBase& other) = default;
    InfoTypeBase& operator=(const InfoTypeBase& other) = default;
    ~InfoTypeBase() override;

    void SerializeInfoType(const SP<RudidUtil::ISerializer>& serializer) const;
    void DeserializeInfoType(const SP<const RudidUtil::ISerializer>& serializer);
};

}  // namespace DovizIded
}  // namespace Zelbor
