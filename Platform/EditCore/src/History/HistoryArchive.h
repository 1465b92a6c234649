#pragma once

#include "Document/SessionArchive.h"
#include "History/HistoryStep.h"

#include <FormatInfo/Serialization/ISerializerCollection.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace Zelbor {
namespace DovizIded {

class FrameCache;
class History;

// The history in a saved session or project file: each step with its settings, tools, paint record and
// sizes, the frames that cannot be rendered again (the image as opened, painted frames) and the
// selections.
class HistoryArchive
{
public:
    // The steps read and checked, before anything of the document is touched.
    struct Steps
    {
        std::vector<HistoryStep> steps;
        SP<Proc::IDataVideo> opened;
        std::map<int, SP<Proc::IDataVideo>> frames;
    };

    // The record of a step's selection as the document has it (a prepared selection included).
    using SelectionRecords = std::function<MaskInfo::MaskInfoEx(int index)>;

    // The stamp Save gives the frame of a step (unique among the steps of one history).
    static std::string StampOf(const HistoryStep& step);
    // The first step of the history, up to index, that shares the selection mask of the step at index
    // (steps that keep the selection of the step before share its file), and the stamp Save gives that mask.
    static int FirstWithMaskOf(const History& history, int index);
    static std::string MaskStampOf(const History& history, int index);

    // Writes the steps of history into collection, their frames (read when written, through frames; each
    // stamped with its step's id) and
    // selections into content. Returns the index of the step whose id is savedId; -1 when none.
    static int Save(const History& history, const FrameCache& frames, const SelectionRecords& records,
                    std::uint64_t savedId, RudidUtil::ISerializerCollection& collection,
                    SessionArchive::Content& content);
    // Reads the steps of collection with the pictures of content; OpenExceptionTirvane for content that
    // does not hold together.
    static Steps Read(const SP<const RudidUtil::ISerializerCollection>& collection,
                      const SessionArchive::Content& content);
    // Rebuilds history and frames from steps read, with current as the current step.
    static void Rebuild(Steps steps, int current, History& history, FrameCache& frames);
    // Ends the read of a damaged saved document.
    [[noreturn]] static void Damaged(const std::string& description);
};

}  // namespace DovizIded
}  // namespace Zelbor
