/*
 * Keeps the steps as a list in which each step names the earlier step it was made from, plus a
 * current position that undo and redo move. Append drops the steps after that position before
 * adding, so the list never branches, though the source links may skip steps. Changes to the steps
 * or the position raise the revision, and the first ids and group numbers handed out are 1, which
 * leaves group 0 to mean a step on its own.
 */
#include "History/History.h"

#include <EditCore/Exceptions/DovizIdedException.h>

#include <BaseRuntime/Exceptions/AddStack.h>

namespace Zelbor {
namespace DovizIded {
namespace {

// The first step of the live chain whose effects package matches; -1 when none.
template <typename Match>
int FindEffects(const History& history, const Match& match)
{
    // The chain starts at the current step, so the match found is the latest one.
    for (int s : history.LiveChain()) {
        const HistoryStep& step = history.At(s);
        if (step.kind == HistoryStep::Kind::Effects && match(step.settings.GetEffectsSettings().GetPackage()))
            return s;
    }
    return -1;
}

}  // namespace

History::History() = default;

int History::Resolve(int step) const
{
    const int index = step == -1 ? m_current : step;
    if (index < 0 || index > Last())
        BOOST_THROW_EXCEPTION(
            AddStack(DovizIdedException("The history holds no step " + std::to_string(step))));
    return index;
}

std::vector<std::uint64_t> History::Reset(HistoryStep opened)
{
    // The id counter is not restarted, so the opened image gets an id that none of the returned
    // ones has.
    ++m_revision.value;
    std::vector<std::uint64_t> dropped;
    for (const std::shared_ptr<HistoryStep>& step : m_steps)
        dropped.push_back(step->id);
    m_steps.clear();
    opened.id = m_nextId++;
    opened.kind = HistoryStep::Kind::Opened;
    opened.source = -1;
    opened.group = 0;
    m_steps.push_back(std::make_shared<HistoryStep>(std::move(opened)));
    m_current = 0;
    return dropped;
}

std::vector<std::uint64_t> History::Append(HistoryStep step)
{
    ++m_revision.value;
    std::vector<std::uint64_t> dropped = TruncateAfter(m_current);
    step.id = m_nextId++;
    step.group = m_groupDepth > 0 ? m_group : 0;
    m_steps.push_back(std::make_shared<HistoryStep>(std::move(step)));
    m_current = Last();
    return dropped;
}

std::vector<std::uint64_t> History::TruncateAfter(int index)
{
    ++m_revision.value;
    std::vector<std::uint64_t> dropped;
    // Ids come back newest first.
    while (Last() > index) {
        dropped.push_back(m_steps.back()->id);
        m_steps.pop_back();
    }
    m_current = index;
    return dropped;
}

void History::SetCurrent(int index)
{
    ++m_revision.value;
    m_current = Resolve(index);
}

std::vector<int> History::LiveChain() const
{
    std::vector<int> chain;
    // Ends only because a source lies before its step: with sources -1, 0, 1, 1 and step 3 current
    // the chain is 3, 1, 0.
    for (int index = m_current; index >= 0;) {
        chain.push_back(index);
        index = At(index).source;
    }
    return chain;
}

int History::FindPackage(const std::string& name, int index) const
{
    return FindEffects(*this, [&](const EffectsSettingsPackage& package) {
        return package.GetName() == name && package.GetIndex() == index;
    });
}

int History::FindLatestPackage(const std::string& name) const
{
    return FindEffects(*this,
                       [&](const EffectsSettingsPackage& package) { return package.GetName() == name; });
}

int History::UndoTarget() const
{
    if (m_current <= 0)
        return -1;
    const std::uint64_t group = At(m_current).group;
    int target = m_current - 1;
    // With groups 0, 0, 7, 7, 7 an undo from step 4 goes to step 1, and the redo from there back
    // to 4.
    while (group != 0 && target >= 1 && At(target).group == group)
        --target;
    return target;
}

int History::RedoTarget() const
{
    if (m_current >= Last())
        return -1;
    int target = m_current + 1;
    const std::uint64_t group = At(target).group;
    while (group != 0 && target < Last() && At(target + 1).group == group)
        ++target;
    return target;
}

void History::BeginGroup()
{
    // Only the outermost call takes a new number; nested groups merge into it.
    if (m_groupDepth++ == 0)
        m_group = m_nextGroup++;
}

void History::EndGroup()
{
    // An EndGroup without an open group is ignored.
    if (m_groupDepth > 0 && --m_groupDepth == 0)
        m_group = 0;
}

void History::Join(int step)
{
    if (step < 0 || step >= m_current)
        return;
    // Replaces groups the steps had: Join(2) at step 5 makes 3, 4 and 5 one undo that lands on 2.
    const std::uint64_t group = m_nextGroup++;
    for (int index = step + 1; index <= m_current; ++index)
        At(index).group = group;
}

}  // namespace DovizIded
}  // namespace Zelbor
