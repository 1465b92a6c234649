/*
 * Blocks the calling thread for at least the given number of milliseconds.
 */
#include <BaseRuntime/Util/SleepFor.h>

#include <chrono>
#include <thread>

namespace Zelbor {
namespace Core {

void SleepFor(unsigned milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace Core
}  // namespace Zelbor
