#pragma once

#include <AvHelpers/AvHelpersExport.h>

#include <string>

struct AVDictionary;

namespace Zelbor {
namespace Proc {

// Stores the key with a copy of the value in the FFmpeg dictionary (allocated when *dictionary is
// null), replacing an entry of the same key; a null value removes the key. Throws Zelbor::Exception
// for a null dictionary pointer or key, Core::MemoryException when FFmpeg cannot store the entry.
AVHELPERS_EXPORT void PutMetadata(AVDictionary** dictionary, const char* key, const char* value);
AVHELPERS_EXPORT void PutMetadata(AVDictionary** dictionary, const std::string& key,
                                  const std::string& value);

}  // namespace Proc
}  // namespace Zelbor
