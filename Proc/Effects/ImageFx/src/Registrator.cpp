#include <ImageFx/Registrator.h>

void Registrator(Zelbor::Proc::IEffectRegistry*) {}
