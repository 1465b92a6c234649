#include "AddMetadata.h"

#include <MediaCore/AvHelpers/AvMetadata.h>

namespace Zelbor {
namespace Proc {

void AddMetadata(const Core::Property& metadata, AVDictionary** dictionary)
{
    for (std::size_t i = 0; i < metadata.Count(); ++i)
        PutMetadata(dictionary, metadata[i].GetName(), metadata[i].GetString());
}

}  // namespace Proc
}  // namespace Zelbor
