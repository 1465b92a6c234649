/*
 * Passes the registry, which must not be null, to the geometry effects and then to video I/O.
 */
#include <RuntimeFx/Registrator.h>

#include "Registration.h"

void Registrator(Zelbor::Proc::IEffectRegistry* registry)
{
    using namespace Zelbor::RuntimeFx;
    RegisterGeometryEffects(*registry);
    RegisterVideoIO(*registry);
}
