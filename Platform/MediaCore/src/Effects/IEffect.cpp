/*
 * Holds an effect's progress state and progress controller, which is a stub until a real one is
 * set.
 */
#include <MediaCore/Effects/IEffect.h>

#include <BaseRuntime/Progress/ProgressControllerStub.h>

namespace Zelbor {
namespace Proc {

// Time 150 in a range of 100 to 300 gives 0.25; times outside the range are not clamped.
double TimeToProgress::Linear(std::int64_t time, std::int64_t start, std::int64_t end)
{
    // An empty range would divide by zero.
    if (end == start)
        return 0.0;
    return static_cast<double>(time - start) / static_cast<double>(end - start);
}

IEffect::IEffect() : m_progressController(new Core::ProgressControllerStub) {}

IEffect::~IEffect() = default;

void IEffect::SetProgressController(const SP<Core::IProgressController>& controller)
{
    // Null restores the stub, so the pointer stays non-null.
    m_progressController =
        controller ? controller : SP<Core::IProgressController>(new Core::ProgressControllerStub);
}

TimeToProgress& IEffect::GetProgress()
{
    return m_progress;
}

const TimeToProgress& IEffect::GetProgress() const
{
    return m_progress;
}

void IEffect::SetProgress(const TimeToProgress& progress)
{
    m_progress = progress;
}

}  // namespace Proc
}  // namespace Zelbor
