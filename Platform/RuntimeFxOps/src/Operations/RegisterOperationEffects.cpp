#include "../Registration.h"

#include "OperationTable.h"

#include <string>

namespace Zelbor {
namespace RuntimeFx {

// The operation effects as each declares itself beside its operation, then the identifiers nothing
// provides.
void RegisterOperationEffects(Proc::IEffectRegistry& registry)
{
    using namespace Operations;

    OperationTable::RegisterAll(registry);
    for (const std::string& classId : GetUnavailableEffectIds()) {
        registry.RegisterOneInputEffect(
            classId, UNAVAILABLE_IMPL,
            [classId](EffectFactoryRef effects, FrameFactoryRef frames) {
                return CreateUnavailable(classId, effects, frames);
            },
            0);
    }
}

}  // namespace RuntimeFx
}  // namespace Zelbor
