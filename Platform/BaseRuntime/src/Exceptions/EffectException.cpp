#include <BaseRuntime/Exceptions/EffectException.h>

namespace Zelbor {
namespace Proc {

EffectException::EffectException(const std::string& description)
{
    *this << TagDescription(description);
}

EffectException::~EffectException() = default;

}  // namespace Proc
}  // namespace Zelbor
