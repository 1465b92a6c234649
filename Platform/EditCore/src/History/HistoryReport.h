#pragma once

#include <BaseRuntime/Property/Property.h>

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

class FrameCache;
class History;

// The history as the debug engine reports it (IDovizIdedDebugEngine::GetHistoryState): the current
// step, the memory the document holds, the steps the last frame was rendered over, and each step's kind,
// source, package, tool and where its frame is kept.
class HistoryReport
{
public:
    static Core::Property Describe(const History& history, const FrameCache& frames, std::uint64_t memory);
};

}  // namespace DovizIded
}  // namespace Zelbor
