#pragma once

#include <BaseRuntime/Exceptions/ProcException.h>

namespace Zelbor {
namespace Proc {

// Effect settings that an effect cannot use.
class BASERUNTIME_EXPORT SettingsException : public virtual ProcException
{
public:
    SettingsException() = default;
    explicit SettingsException(const std::string& description);
    ~SettingsException() override;
};

}  // namespace Proc
}  // namespace Zelbor
