#include <BaseRuntime/Exceptions/MuxerException.h>

namespace Zelbor {
namespace Proc {

MuxerException::MuxerException(const std::string& description)
{
    *this << TagDescription(description);
}

MuxerException::~MuxerException() = default;

}  // namespace Proc
}  // namespace Zelbor
