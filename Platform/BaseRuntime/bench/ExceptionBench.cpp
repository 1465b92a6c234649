// The cost of throwing and catching the system's exceptions from some frames deep, against a standard
// exception that carries nothing (the floor) and one whose call stack is symbolised as it is thrown
// (what a throw cost when stacks were made text at once).

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CallStack.h>
#include <BaseRuntime/Exceptions/Exception.h>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace Zelbor {
namespace {

constexpr int DEPTH = 16;

enum class Kind
{
    Standard,
    Symbolised,
    Own,
};

// Throws from depth frames further down.
[[gnu::noinline]] int ThrowFrom(int depth, Kind kind)
{
    if (depth > 0)
        return ThrowFrom(depth - 1, kind) + 1;
    switch (kind) {
        case Kind::Standard:
            throw std::runtime_error("the standard exception");
        case Kind::Symbolised:
            BOOST_THROW_EXCEPTION(Exception("the exception") << TagCallStack(GetCallStack()));
        case Kind::Own:
            BOOST_THROW_EXCEPTION(AddStack(Exception("the exception")));
    }
    return 0;
}

void ThrowAndCatch(benchmark::State& state, Kind kind)
{
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(ThrowFrom(DEPTH, kind));
        } catch (const std::exception& e) {
            benchmark::DoNotOptimize(e.what());
        }
    }
}

void BM_ThrowStandard(benchmark::State& state)
{
    ThrowAndCatch(state, Kind::Standard);
}
BENCHMARK(BM_ThrowStandard)->Unit(benchmark::kMicrosecond);

void BM_ThrowWithSymbolisedStack(benchmark::State& state)
{
    ThrowAndCatch(state, Kind::Symbolised);
}
BENCHMARK(BM_ThrowWithSymbolisedStack)->Unit(benchmark::kMicrosecond);

// The system's way: BOOST_THROW_EXCEPTION(AddStack(...)).
void BM_ThrowWithStack(benchmark::State& state)
{
    ThrowAndCatch(state, Kind::Own);
}
BENCHMARK(BM_ThrowWithStack)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Zelbor
