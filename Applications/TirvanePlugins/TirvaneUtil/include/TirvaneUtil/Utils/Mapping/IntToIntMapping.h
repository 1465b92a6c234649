#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <vector>

namespace Zelbor {
namespace Tirvane {

// Maps the integers of one closed range onto another and back through precomputed tables, without
// rounding drift in either direction. Either range may run downwards; values outside clamp to its ends.
class TIRVANEUTIL_EXPORT IntToIntMapping
{
public:
    IntToIntMapping(int firstStart, int firstEnd, int secondStart, int secondEnd);

    int GetForward(int value) const;
    int GetBackward(int value) const;

private:
    std::vector<int> m_forward;
    std::vector<int> m_backward;
    int m_firstStart;
    int m_secondStart;
    int m_firstStep;
    int m_secondStep;
};

}  // namespace Tirvane
}  // namespace Zelbor
