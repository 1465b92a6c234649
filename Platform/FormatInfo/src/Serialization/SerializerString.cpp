/*
 * Turns JSON text into a property tree that the serializer owns, and turns the tree back into JSON
 * text on request. Reading and writing in between are left to the base class.
 */
#include <FormatInfo/Serialization/SerializerString.h>

#include "Serialization/JsonTree.h"

#include <QByteArray>

#include <utility>

namespace Zelbor {
namespace RudidUtil {

// The tree is copied, not moved, because tree.get() is evaluated in the same argument list.
SerializerString::SerializerString(std::shared_ptr<Core::Property> tree)
    : SerializerProperty(tree, tree.get(), Path(), std::nullopt)
{
}

SerializerString::~SerializerString() = default;

SP<SerializerString> SerializerString::Create(const std::string& text)
{
    auto tree = std::make_shared<Core::Property>(
        JsonTree::FromJson(QByteArray(text.data(), static_cast<int>(text.size()))));
    return SP<SerializerString>(new SerializerString(std::move(tree)));
}

std::string SerializerString::ToString() const
{
    const QByteArray text = JsonTree::ToJson(GetProperty(), false);
    return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}

}  // namespace RudidUtil
}  // namespace Zelbor
