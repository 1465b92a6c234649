/*
 * Stores a preference flag and two names, moved in from by-value arguments, for classes derived
 * from it.
 */
#include <MediaCore/Media/IImplInfo.h>

#include <utility>

namespace Zelbor {
namespace Proc {

IImplInfo::IImplInfo(bool preferred, std::string name, std::string implName)
    : m_preferred(preferred), m_name(std::move(name)), m_implName(std::move(implName))
{
}

IImplInfo::~IImplInfo() = default;

}  // namespace Proc
}  // namespace Zelbor
