#include <BaseRuntime/Exceptions/SettingsException.h>

namespace Zelbor {
namespace Proc {

SettingsException::SettingsException(const std::string& description)
{
    *this << TagDescription(description);
}

SettingsException::~SettingsException() = default;

}  // namespace Proc
}  // namespace Zelbor
