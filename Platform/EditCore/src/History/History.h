#pragma once

#include "History/HistoryStep.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// The steps of a document and its position among them, with the rules that read them: which steps make
// up the current image (the live chain), where packages are, how far an undo or a redo goes.
//
// A copy shares the steps and is cheap: a change that fails is undone by assigning the copy taken before
// it back.
class History
{
public:
    History();

    int Current() const { return m_current; }
    int Last() const { return static_cast<int>(m_steps.size()) - 1; }
    const HistoryStep& At(int index) const { return *m_steps.at(static_cast<std::size_t>(index)); }
    HistoryStep& At(int index) { return *m_steps.at(static_cast<std::size_t>(index)); }
    // -1 gives the current step; DovizIdedException for a step the history does not hold.
    int Resolve(int step) const;
    // Changes with every change of the steps or the position (not with their grouping, which changes no
    // picture): what was made of the current step knows by it, without the lock, whether the step is
    // still the one it was made of.
    std::uint64_t Revision() const { return m_revision.value.load(); }

    // Starts the history with the opened image; returns the ids the old history held.
    std::vector<std::uint64_t> Reset(HistoryStep opened);
    // Appends a step after the current one (the steps that could be redone are dropped) and makes it
    // current; it gets its id and group here. Returns the ids of the dropped steps.
    std::vector<std::uint64_t> Append(HistoryStep step);
    // Drops the steps after index and makes index current; returns their ids.
    std::vector<std::uint64_t> TruncateAfter(int index);
    void SetCurrent(int index);

    // The steps whose frames make up the current image: the current step, its source, the source's
    // source and so on down to 0.
    std::vector<int> LiveChain() const;
    // The step of the live chain that holds the package of that name and index; -1 when none.
    int FindPackage(const std::string& name, int index) const;
    // The latest step of the live chain that holds a package of that name; -1 when none.
    int FindLatestPackage(const std::string& name) const;

    // Where Undo and Redo go (a group as a whole); -1 when there is nowhere to go.
    int UndoTarget() const;
    int RedoTarget() const;

    void BeginGroup();
    void EndGroup();
    // Puts the steps after step up to the current one into a group of their own.
    void Join(int step);

private:
    std::vector<std::shared_ptr<HistoryStep>> m_steps;
    int m_current = 0;
    std::uint64_t m_nextId = 1;
    std::uint64_t m_nextGroup = 1;
    std::uint64_t m_group = 0;
    int m_groupDepth = 0;
    // Copied with the history: a change that fails gives back the revision it came from.
    struct Counter
    {
        std::atomic<std::uint64_t> value{0};
        Counter() = default;
        Counter(const Counter& other) : value(other.value.load()) {}
        Counter& operator=(const Counter& other)
        {
            value = other.value.load();
            return *this;
        }
    };
    Counter m_revision;
};

}  // namespace DovizIded
}  // namespace Zelbor
