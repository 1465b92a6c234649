#pragma once

#include <EditCore/Shapes/ShapeInfoBase.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <typeinfo>

namespace Zelbor {
namespace DovizIded {

// A shape record with rendering settings R (a RenderingTypeBase value with Serialize, Deserialize and
// operator==): the reference count, the settings, and the comparison, assignment and serialization
// of the record as a whole. The record classes add their kind, their class id, Clone and their own cast.
//
// The serialized form is flat: the base fields and the rendering settings in one node.
template <class R>
class ShapeInfoT : public ShapeInfoBase
{
public:
    using RenderingType = R;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    const R& RenderingSettings() const override { return m_rendering; }
    R& RenderingSettings() override { return m_rendering; }

    bool operator==(const ShapeInfoBase& other) const override
    {
        if (this == &other)
            return true;
        if (GetShapeType() != other.GetShapeType() || GetClassId() != other.GetClassId())
            return false;
        const auto& typed = dynamic_cast<const ShapeInfoT&>(other);
        return EqualsBase(typed) && m_rendering == typed.m_rendering;
    }

    // std::bad_cast for a record of another kind, nothing changed.
    ShapeInfoBase& operator=(const ShapeInfoBase& other) override
    {
        const auto& typed = dynamic_cast<const ShapeInfoT&>(other);
        if (&typed != this) {
            ShapeInfoBase::operator=(typed);
            m_rendering = typed.m_rendering;
        }
        return *this;
    }

    void Reset() override
    {
        ShapeInfoBase::Reset();
        m_rendering = R();
    }

    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override
    {
        SerializeBase(serializer);
        m_rendering.Serialize(serializer);
    }

    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override
    {
        DeserializeBase(serializer);
        m_rendering.Deserialize(serializer);
    }

protected:
    explicit ShapeInfoT(IToolsId::Value tool) : ShapeInfoBase(tool) {}
    ShapeInfoT(const ShapeInfoT& other) = default;
    ShapeInfoT& operator=(const ShapeInfoT& other)
    {
        ShapeInfoT::operator=(static_cast<const ShapeInfoBase&>(other));
        return *this;
    }
    ~ShapeInfoT() override = default;

    R m_rendering;

private:
    RefCountImpl m_refCount;
};

}  // namespace DovizIded
}  // namespace Zelbor
