/*
 * Turns a document's history into a property tree for debugging: values for the whole document
 * first, then one item per step from 0 to Last inclusive. What a step is comes from History;
 * whether its frame is held in memory or on disk is asked of FrameCache by the step's id.
 */
#include "History/HistoryReport.h"

#include "History/FrameCache.h"
#include "History/History.h"

#include <string>

namespace Zelbor {
namespace DovizIded {

Core::Property HistoryReport::Describe(const History& history, const FrameCache& frames, std::uint64_t memory)
{
    Core::Property report("history");
    report.SetChildT("current", history.Current());
    report.SetChildT("memory", memory);
    report.SetChildT("replayed", frames.LastReplaySteps());
    Core::Property& steps = report.Add(Core::Property("steps"));
    steps.MakeContainer();
    // Indexed by the value of HistoryStep::Kind, so the order must match that enum: Reset has
    // value 3 and gives "reset". A kind added there needs a name here.
    static const char* const kinds[] = {"opened", "effects", "identity", "reset", "frame"};
    for (int i = 0; i <= history.Last(); ++i) {
        const HistoryStep& step = history.At(i);
        Core::Property item("step");
        item.SetChildT("kind", std::string(kinds[static_cast<int>(step.kind)]));
        item.SetChildT("source", step.source);
        item.SetChildT("package", step.settings.GetEffectsSettings().GetPackage().GetName());
        item.SetChildT("index", step.settings.GetEffectsSettings().GetPackage().GetIndex());
        item.SetChildT("tool", static_cast<int>(step.tool.GetCurrentToolID()));
        item.SetChildT("keyframe", step.keyframe);
        item.SetChildT("inMemory", frames.InMemory(step.id));
        item.SetChildT("onDisk", frames.OnDisk(step.id));
        steps.Add(item);
    }
    return report;
}

}  // namespace DovizIded
}  // namespace Zelbor
