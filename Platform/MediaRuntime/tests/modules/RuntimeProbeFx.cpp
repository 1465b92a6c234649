// An effect plug-in the runtime tests load by name (written with the runtime's registry tests).
#include <MediaCore/Effects/IEffectRegistry.h>

extern "C" __attribute__((visibility("default"))) void Registrator(Zelbor::Proc::IEffectRegistry*) {}
