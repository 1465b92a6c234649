#include <BaseRuntime/Exceptions/ProcException.h>

namespace Zelbor {
namespace Proc {

ProcException::ProcException(const std::string& description)
{
    *this << TagDescription(description);
}

ProcException::~ProcException() = default;

}  // namespace Proc
}  // namespace Zelbor
