/*
 * Maps whole numbers between two ranges, a to b and c to d, through two tables filled once in the
 * constructor. GetForward and GetBackward only turn a value into a table index, and Lookup clamps
 * it. Either range may run downwards.
 */
#include <TirvaneUtil/Utils/Mapping/IntToIntMapping.h>

#include <cstdint>
#include <cstdlib>

namespace Zelbor {
namespace Tirvane {

namespace {

// step is 1 or -1, so a descending range also gets rising indexes: start 10, step -1, value 7
// gives index 3.
int Lookup(const std::vector<int>& table, int start, int step, int value)
{
    // In 64 bits: a value at either end of int lies further than an int can hold from the start.
    const std::int64_t index = (static_cast<std::int64_t>(value) - start) * step;
    // A value before the start takes the first entry and one past the end takes the last.
    if (index < 0)
        return table.front();
    if (index >= static_cast<std::int64_t>(table.size()))
        return table.back();
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

IntToIntMapping::IntToIntMapping(int a, int b, int c, int d)
    : m_firstStart(a), m_secondStart(c), m_firstStep(b > a ? 1 : -1), m_secondStep(d > c ? 1 : -1)
{
    const int length1 = std::abs(b - a);
    const int length2 = std::abs(d - c);
    const bool firstIsLong = length1 > length2;
    const int longStart = firstIsLong ? a : c;
    const int longEnd = firstIsLong ? b : d;
    const int shortStart = firstIsLong ? c : a;
    const int shortEnd = firstIsLong ? d : b;
    const int longStep = firstIsLong ? m_firstStep : m_secondStep;
    const int h = shortEnd - shortStart;
    const int longLength = std::abs(longEnd - longStart);

    std::vector<int> shortTable(static_cast<std::size_t>(std::abs(h)) + 1, 0);
    std::vector<int> longTable(static_cast<std::size_t>(longLength) + 1, 0);
    // With 0..10 and 0..5, i = 2 and i = 3 both give v = 1, so longTable[2] and longTable[3] are 1
    // and shortTable[1] keeps the later 3. A range of one value skips the loop, and with it the
    // division by zero.
    for (int i = 1; i <= longLength - 1; ++i) {
        const int v = (i * h * longStep) / (longEnd - longStart);
        longTable[static_cast<std::size_t>(i)] = shortStart + v;
        shortTable[static_cast<std::size_t>(std::abs(v))] = longStart + i * longStep;
    }
    // The ends are set last, so they match exactly despite the truncating division.
    longTable.front() = shortStart;
    longTable.back() = shortEnd;
    shortTable.front() = longStart;
    shortTable.back() = longEnd;

    if (firstIsLong) {
        m_forward = std::move(longTable);
        m_backward = std::move(shortTable);
    } else {
        m_forward = std::move(shortTable);
        m_backward = std::move(longTable);
    }
}

int IntToIntMapping::GetForward(int value) const
{
    return Lookup(m_forward, m_firstStart, m_firstStep, value);
}

int IntToIntMapping::GetBackward(int value) const
{
    return Lookup(m_backward, m_secondStart, m_secondStep, value);
}

}  // namespace Tirvane
}  // namespace Zelbor
