#include "History/HistoryReport.h"

#include "History/FrameCache.h"
#include "History/History.h"

#include <string>

namespace Zelbor {
namespace DovizIded {

Core::Property HistoryReport::Describe(const History& m_history, const FrameCache& frames,
                                       std::uint64_t memory)
{
    Core::Property history("history");
    history.SetChildT("current", m_history.Current());
    history.SetChildT("memory", memory);
    history.SetChildT("replayed", frames.LastReplaySteps());
    Core::Property& steps = history.Add(Core::Property("steps"));
    steps.MakeContainer();
    static const char* const kinds[] = {"opened", "effects", "identity", "reset", "frame"};
    for (int i = 0; i <= m_history.Last(); ++i) {
        const HistoryStep& step = m_history.At(i);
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
    return history;
}

}  // namespace DovizIded
}  // namespace Zelbor
