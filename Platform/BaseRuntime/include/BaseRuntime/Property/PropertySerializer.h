#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>
#include <BaseRuntime/DataIO/IDataInput.h>
#include <BaseRuntime/DataIO/IDataOutput.h>
#include <BaseRuntime/Property/Property.h>

namespace Zelbor {
namespace Core {

// Writes property trees as JSON text and reads them back unchanged: names, types, values and the order
// of children are kept exactly.
//
// The text is an object {"schemaVersion": 1, "root": node}; a node is {"name", "type", "value"}, and a
// Container has "children" (an array) instead of "value". Integers beyond 2^53, ratios and doubles that
// are not finite are written as text; a name or String that is not valid UTF-8 goes as base64 under
// "nameBase64" / "valueBase64".
class BASERUNTIME_EXPORT PropertySerializer
{
public:
    // Writes the tree to output, indented or compact; CoreException when output takes less than all of it.
    static void Serialize(const Property& root, IDataOutput& output, bool indented);

    // Reads input to its end and replaces root by the tree it holds. On text that is not such a tree:
    // JsonException (with TagParseError) when strict, otherwise root becomes an empty unnamed Property.
    static void Deserialize(IDataInput& input, Property& root, bool strict);
};

}  // namespace Core
}  // namespace Zelbor
