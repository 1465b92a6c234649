#pragma once

#include "OperationCreators.h"

#include <MediaCore/Effects/IEffectRegistry.h>

#include <string>
#include <type_traits>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

// The runtime's operation effects, each declared once beside its operation by an OperationDeclaration.
// Declarations run while the library is loaded, before the runtime calls its Registrator; the table keeps
// where the class id and implementation name stand and reads them only when it registers.
class OperationTable
{
public:
    static void Add(const std::string& classId, const std::string* impl,
                    Proc::IEffectRegistry::OneInputCreator create);
    static void Add(const std::string& classId, const std::string* impl,
                    Proc::IEffectRegistry::TwoInputCreator create);
    // Registers every declared operation with the registry, in the order of class ids.
    static void RegisterAll(Proc::IEffectRegistry& registry);
};

// Declares the operation Effect (made from the effect and frame factories) for a settings class, under
// OPENCV_IMPL unless impl names another implementation:
//
//     const OperationDeclaration<Vibrance> VIBRANCE_OPERATION(SettingsEffectVibrance::CLASS_ID);
template <class Effect>
class OperationDeclaration
{
public:
    explicit OperationDeclaration(const std::string& classId, const std::string* impl = nullptr)
    {
        if constexpr (std::is_base_of<Proc::IOneInputEffectVideo, Effect>::value) {
            OperationTable::Add(
                classId, impl,
                Proc::IEffectRegistry::OneInputCreator([](EffectFactoryRef effects, FrameFactoryRef frames) {
                    return OneInputEffect(new Effect(effects, frames));
                }));
        } else {
            OperationTable::Add(
                classId, impl,
                Proc::IEffectRegistry::TwoInputCreator([](EffectFactoryRef effects, FrameFactoryRef frames) {
                    return TwoInputEffect(new Effect(effects, frames));
                }));
        }
    }
};

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
