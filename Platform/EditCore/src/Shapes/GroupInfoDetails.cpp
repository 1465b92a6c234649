/*
 * Holds the children of a group, and copies, compares, writes and reads them. Copy construction
 * and assignment both go through CloneAll.
 */
#include <EditCore/Shapes/GroupInfoDetails.h>

namespace Zelbor {
namespace DovizIded {
namespace GroupInfoDetails {

namespace {

const std::string KEY_CHILDREN = "Children";
const std::string KEY_SHAPE = "Shape";

// Calls Clone on the shapes instead of copying the vector; an empty input gives an empty result.
std::vector<ShapeInfo> CloneAll(const std::vector<ShapeInfo>& shapes)
{
    std::vector<ShapeInfo> copies;
    copies.reserve(shapes.size());
    for (const ShapeInfo& shape : shapes)
        copies.push_back(shape.Clone());
    return copies;
}

}  // namespace

RenderingType::RenderingType(const RenderingType& other)
    : RenderingTypeBase(other), children(CloneAll(other.children))
{
}

RenderingType& RenderingType::operator=(const RenderingType& other)
{
    // Assigning an object to itself is skipped, as there is nothing to copy.
    if (&other != this)
        children = CloneAll(other.children);
    return *this;
}

RenderingType::~RenderingType() = default;

bool RenderingType::operator==(const RenderingType& other) const
{
    // The order of the children counts: the same shapes in another order are not equal.
    return children == other.children;
}

void RenderingType::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    const SP<RudidUtil::ISerializerCollection> nodes = serializer->CreateCollection(KEY_CHILDREN);
    for (const ShapeInfo& child : children) {
        const SP<RudidUtil::ISerializer> node = nodes->AddElement();
        // An empty child still gets its element, so the number and order of children are kept.
        if (!child.IsEmpty())
            node->WriteObject(KEY_SHAPE, child);
    }
}

void RenderingType::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    const SP<const RudidUtil::ISerializerCollection> nodes = serializer->GetCollection(KEY_CHILDREN);
    if (!nodes)
        return;
    // Reading into a local list first means that an exception halfway leaves the present children
    // untouched.
    std::vector<ShapeInfo> read;
    for (std::size_t i = 0; i < nodes->Count(); ++i) {
        ShapeInfo child;
        child.Deserialize(nodes->At(i)->GetChild(KEY_SHAPE));
        read.push_back(child);
    }
    children = std::move(read);
}

}  // namespace GroupInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor
