/*
 * Passes one registry, which must not be null, to both effect groups.
 */
#include <RuntimeFxOps/Registrator.h>

#include "Registration.h"

void Registrator(Zelbor::Proc::IEffectRegistry* registry)
{
    using namespace Zelbor::RuntimeFx;
    RegisterOperationEffects(*registry);
    RegisterFaceEffects(*registry);
}
