/*
 * Reads a tag as a flag; an absent tag counts as false without being looked up.
 */
#include <MediaCore/Formats/IFormat.h>

namespace Zelbor {
namespace Conf {

bool IFormat::IsTagSet(const std::string& tag) const
{
    const Core::Property& tags = GetProperty();
    return tags.ChildExists(tag) && tags[tag].GetBool();
}

IFormat::~IFormat() = default;

}  // namespace Conf
}  // namespace Zelbor
