#pragma once

#include <MediaCore/Effects/IEffectRegistry.h>

namespace Zelbor {
namespace RuntimeFx {

// Each group of effects registers itself; the entry point calls them in this order.
void RegisterGeometryEffects(Proc::IEffectRegistry& registry);
void RegisterVideoIO(Proc::IEffectRegistry& registry);

}  // namespace RuntimeFx
}  // namespace Zelbor
