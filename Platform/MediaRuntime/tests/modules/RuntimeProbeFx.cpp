// An effect plug-in the runtime tests load by name: a few tiny effects, a creator that throws and a
// registration the registry refuses.
#include "../ProbeEffects.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::mutex s_mutex;
std::condition_variable s_released;
bool s_held = false;

void WaitWhileHeld()
{
    std::unique_lock<std::mutex> lock(s_mutex);
    s_released.wait_for(lock, std::chrono::minutes(1), [] { return !s_held; });
}

}  // namespace

PROBE_EXPORT void HoldRegistration(bool hold)
{
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_held = hold;
    }
    s_released.notify_all();
}

PROBE_EXPORT void Registrator(Zelbor::Proc::IEffectRegistry* registry)
{
    using namespace RuntimeProbe;
    WaitWhileHeld();

    registry->RegisterOneInputEffect(INVERT, IMPL, MakeCreator<Invert, IOneInputEffectVideo>(INVERT), 0);
    registry->RegisterOneInputEffect(INVERT, IMPL_SECOND, MakeCreator<Clear, IOneInputEffectVideo>(INVERT),
                                     0);
    registry->RegisterTwoInputEffect(MIX, IMPL, MakeCreator<Mix, ITwoInputEffectVideo>(MIX), 0);
    registry->RegisterVarInputEffect(MERGE, IMPL, MakeCreator<Merge, IVarInputEffectVideo>(MERGE), 0);
    registry->RegisterOneInputEffect(
        THROWING, IMPL,
        [](const SP<const IEffectFactory>&, const SP<const IFactoryDataVideo>&) -> SP<IOneInputEffectVideo> {
            throw std::runtime_error(THROWING_TEXT);
        },
        0);

    // Refused by the registry; its exception ends the registration here.
    registry->RegisterOneInputEffect(INVERT, IMPL, MakeCreator<Invert, IOneInputEffectVideo>(INVERT), 0);
    registry->RegisterOneInputEffect(AFTER_DUPLICATE, IMPL,
                                     MakeCreator<Invert, IOneInputEffectVideo>(AFTER_DUPLICATE), 0);
}
