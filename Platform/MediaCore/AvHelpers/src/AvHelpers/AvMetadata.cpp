/*
 * Stores metadata entries in an FFmpeg dictionary and turns its error codes into exceptions.
 */
#include <MediaCore/AvHelpers/AvMetadata.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/MemoryException.h>

extern "C" {
#include <libavutil/dict.h>
}

#include <cstring>

namespace Zelbor {
namespace Proc {

void PutMetadata(AVDictionary** dictionary, const char* key, const char* value)
{
    if (!dictionary || !key)
        BOOST_THROW_EXCEPTION(AddStack(Exception("Metadata needs a dictionary and a key")));
    // With flags 0 FFmpeg copies both strings, creates the dictionary if it is still null,
    // replaces an entry of the same key and removes that entry when value is null.
    if (av_dict_set(dictionary, key, value, 0) < 0) {
        const std::size_t size = std::strlen(key) + (value ? std::strlen(value) : 0) + 2;
        BOOST_THROW_EXCEPTION(
            AddStack(Core::MemoryException("Can't store metadata " + std::string(key), size)));
    }
}

void PutMetadata(AVDictionary** dictionary, const std::string& key, const std::string& value)
{
    PutMetadata(dictionary, key.c_str(), value.c_str());
}

}  // namespace Proc
}  // namespace Zelbor
