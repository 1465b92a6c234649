/*
 * Hands the flag and both names on to IImplInfo, moving the strings to spare another copy.
 */
#include <MediaCore/Media/IMuxerCreator.h>

#include <utility>

namespace Zelbor {
namespace Proc {

IMuxerCreator::IMuxerCreator(bool preferred, std::string name, std::string implName)
    : IImplInfo(preferred, std::move(name), std::move(implName))
{
}

IMuxerCreator::~IMuxerCreator() = default;

}  // namespace Proc
}  // namespace Zelbor
