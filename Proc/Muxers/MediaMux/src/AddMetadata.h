#pragma once

#include <BaseRuntime/Property/Property.h>

struct AVDictionary;

namespace Zelbor {
namespace Proc {

// Stores every child of the property (name and string value), in index order, in the dictionary.
void AddMetadata(const Core::Property& metadata, AVDictionary** dictionary);

}  // namespace Proc
}  // namespace Zelbor
