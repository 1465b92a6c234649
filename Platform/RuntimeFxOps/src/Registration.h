#pragma once

#include <MediaCore/Effects/IEffectRegistry.h>

namespace Zelbor {
namespace RuntimeFx {

// Each group of effects registers itself; the entry point calls them in this order.
void RegisterOperationEffects(Proc::IEffectRegistry& registry);
void RegisterFaceEffects(Proc::IEffectRegistry& registry);

}  // namespace RuntimeFx
}  // namespace Zelbor
