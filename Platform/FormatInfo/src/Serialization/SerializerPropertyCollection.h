/*
 * Declares the collection view that shares a property tree with the serializers it hands out. It
 * holds a location in the tree and no elements of its own, so what it reports follows the tree's
 * current content.
 */
#pragma once

#include <FormatInfo/Serialization/ISerializerCollection.h>

#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace Zelbor {
namespace RudidUtil {

// A collection of SerializerProperty: the Container at path, whose children are the elements.
class SerializerPropertyCollection : public virtual ISerializerCollection
{
public:
    SerializerPropertyCollection(std::shared_ptr<Core::Property> owner, Core::Property* root,
                                 std::vector<std::size_t> path);
    ~SerializerPropertyCollection() override;
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    std::size_t Count() const override;
    SP<const ISerializer> At(std::size_t index) const override;
    SP<ISerializer> AddElement() override;

private:
    RefCountImpl m_refCount;
    // Passed on to each element made here, so an element can outlive the collection.
    std::shared_ptr<Core::Property> m_owner;
    // Raw pointer where path resolution starts; this class never deletes it.
    Core::Property* m_root;
    std::vector<std::size_t> m_path;
};

}  // namespace RudidUtil
}  // namespace Zelbor
