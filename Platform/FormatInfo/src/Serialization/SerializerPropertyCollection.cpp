/*
 * Presents one node of a property tree as an indexed collection of serializers. The node is
 * located by a root pointer and a path of child indices, and Count and AddElement resolve that
 * path afresh on each call instead of keeping a node pointer. Elements are handed out as
 * serializer nodes with the same owner and root and a path one index longer.
 */
#include "Serialization/SerializerPropertyCollection.h"

#include <FormatInfo/Serialization/SerializerProperty.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/PropertyException.h>

#include <string>
#include <utility>

namespace Zelbor {
namespace RudidUtil {

SerializerPropertyCollection::SerializerPropertyCollection(std::shared_ptr<Core::Property> owner,
                                                           Core::Property* root,
                                                           std::vector<std::size_t> path)
    : m_owner(std::move(owner)), m_root(root), m_path(std::move(path))
{
}

SerializerPropertyCollection::~SerializerPropertyCollection() = default;

std::size_t SerializerPropertyCollection::Count() const
{
    const Core::Property& node = SerializerProperty::Resolve(m_root, m_path);
    // A node that is not a Container counts as empty, so At refuses any index into it.
    return node.GetType() == Core::Property::Container ? node.Count() : 0;
}

SP<const ISerializer> SerializerPropertyCollection::At(std::size_t index) const
{
    const std::size_t count = Count();
    if (index >= count) {
        BOOST_THROW_EXCEPTION(AddStack(Core::PropertyException("Collection element " + std::to_string(index) +
                                                               " requested of " + std::to_string(count))));
    }
    // The path is copied because the collection has to keep pointing at its own node.
    std::vector<std::size_t> path = m_path;
    path.push_back(index);
    return SerializerProperty::MakeNode(m_owner, m_root, std::move(path), true);
}

SP<ISerializer> SerializerPropertyCollection::AddElement()
{
    Core::Property& node = SerializerProperty::Resolve(m_root, m_path);
    node.MakeContainer();
    // Elements are named after their position: with two present, the new one is called "2".
    Core::Property element(std::to_string(node.Count()));
    element.MakeContainer();
    node.Add(element);
    std::vector<std::size_t> path = m_path;
    // Count has grown by one since the name was made, so the last index is Count() - 1.
    path.push_back(node.Count() - 1);
    return SerializerProperty::MakeNode(m_owner, m_root, std::move(path), false);
}

}  // namespace RudidUtil
}  // namespace Zelbor
