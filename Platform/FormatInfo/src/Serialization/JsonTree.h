#pragma once

#include <BaseRuntime/Property/Property.h>

#include <QByteArray>

namespace Zelbor {
namespace RudidUtil {
namespace JsonTree {

// Property trees as the serializers see them, to and from JSON text. Objects become Containers whose
// children are named by their keys (keys "0", "1", ... in numeric order), arrays Containers whose
// children are named "0", "1", ...; integral numbers up to 2^53 become Int, other numbers Double, null
// Empty. A Container whose children are named "0", "1", ... in order goes back as an array.

// The tree of text (an object or an array; blank text gives an empty Container). Core::JsonException
// with TagParseError when text is not such JSON.
Core::Property FromJson(const QByteArray& text);

QByteArray ToJson(const Core::Property& root, bool indented);

}  // namespace JsonTree
}  // namespace RudidUtil
}  // namespace Zelbor
