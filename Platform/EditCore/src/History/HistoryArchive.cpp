/*
 * Turns a history into serializer nodes and named frames and masks, and back. Save writes a node
 * for each step and puts the pictures into the archive's content under entry names that the nodes
 * refer to. Read goes the other way into a separate Steps value, refusing bad data through
 * Damaged, and Rebuild then feeds those steps into a history and its frame cache. Rebuild checks
 * nothing itself, so it must be given only what Read returned.
 */
#include "History/HistoryArchive.h"

#include "Effects/EffectCatalog.h"
#include "History/FrameCache.h"
#include "History/History.h"
#include "Render/FrameTools.h"

#include <EditCore/Effects/CropSettings.h>
#include <EditCore/Helpers/HelperSettings.h>
#include <EditCore/Painters/SettingsPainterFactory.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <algorithm>
#include <limits>
#include <string>

namespace Zelbor {
namespace DovizIded {
namespace {

// The keys of a step in a saved history.
const std::string STEP_KEY_TOOL = "tool";
// Save and Read share these keys, so a renamed key makes documents saved before lose that value,
// or be refused where the default is not accepted. The tool key is used twice, in the step's node
// and in its paint child.
const std::string STEP_KEY_KIND = "kind";
const std::string STEP_KEY_SOURCE = "source";
const std::string STEP_KEY_GROUP = "group";
const std::string STEP_KEY_SETTINGS = "settings";
const std::string STEP_KEY_PAINT = "paint";
const std::string STEP_KEY_MODE = "mode";
const std::string STEP_KEY_PAINTER = "painter";
const std::string STEP_KEY_LEFT = "left";
const std::string STEP_KEY_RIGHT = "right";
const std::string STEP_KEY_TOP = "top";
const std::string STEP_KEY_BOTTOM = "bottom";
const std::string STEP_KEY_WIDTH = "width";
const std::string STEP_KEY_HEIGHT = "height";
const std::string STEP_KEY_ASPECT_NUM = "aspectNum";
const std::string STEP_KEY_ASPECT_DEN = "aspectDen";
const std::string STEP_KEY_RENDER_SECONDS = "renderSeconds";
const std::string STEP_KEY_REPLAY_SECONDS = "replaySeconds";
// Frame and mask hold the name of an entry in the archive's content, not the picture itself.
const std::string STEP_KEY_FRAME = "frame";
const std::string STEP_KEY_MASK = "mask";
const std::string STEP_KEY_SELECTION = "selection";
const std::string STEP_KEY_SELECTION_PAINTER = "selectionPainter";

// Reads 64 bits because the upper half of the unsigned 32-bit range does not fit a signed 32-bit
// value. A value of -1 or 4294967296 is refused instead of wrapping around to a valid-looking
// coordinate.
std::uint32_t ReadPaintCoordinate(const SP<const RudidUtil::ISerializer>& node, const std::string& key,
                                  std::uint32_t defaultValue)
{
    const std::int64_t value = node->ReadInt64(key, defaultValue);
    if (value < 0 || value > static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max()))
        HistoryArchive::Damaged("a paint rectangle is out of range");
    return static_cast<std::uint32_t>(value);
}

// Refuses a step whose effects hold a crop that would leave nothing of its frame: one of no width or
// height, or, before any effect that may change the frame's size, one that starts beyond the frame of the
// step it is made from where that frame's size is known. Such a step could never be rendered.
void CheckCrops(const HistoryStep& step, const Conf::FrameInfo& source, int index)
{
    if (step.kind != HistoryStep::Kind::Effects)
        return;
    // A size of 0 means that the source step's size is not known; then only the crop's own width
    // and height are checked.
    bool sourceSize = source.width != 0 && source.height != 0;
    for (const IEffectSettings::Ptr& effect : step.settings.GetEffectsSettings().GetEffects()) {
        // Empty effects are passed over, so a crop that is set to nothing does not make the
        // document damaged.
        if (!effect || effect->IsEmpty())
            continue;
        if (const auto* crop = dynamic_cast<const CropSettings*>(effect.get())) {
            const Proc::SettingsEffectCrop& rect = crop->GetSettings();
            // In a source 800 wide, a crop starting at X 799 passes, however wide it is, since one
            // column is left; one starting at 800 is refused.
            if (rect.Width == 0 || rect.Height == 0 ||
                (sourceSize && (rect.X >= source.width || rect.Y >= source.height)))
                HistoryArchive::Damaged("step " + std::to_string(index) + " crops away the whole picture");
        }
        // An effect that hands back a frame of its own, or blends to a size of its own, may change the
        // frame's size: the crops after it are not measured against the source's.
        if (EffectCatalog::TraitsOf(effect->GetClassId()).newFrame ||
            effect->HelperSetting().GetBlenderInitializer().HasTargetSize())
            sourceSize = false;
    }
}

}  // namespace

// Entry names carry the step's index, stamps its id. When step 3 is dropped and another takes its
// place, the entry is still called frame-3 but its stamp differs, which tells the two pictures
// apart.
std::string HistoryArchive::StampOf(const HistoryStep& step)
{
    return "step" + std::to_string(step.id);
}

// Finds the start of the unbroken run of steps that share the mask of this one. If steps 3, 4 and
// 5 share a mask, each of them gives 3; a step with another mask in between would start a new run.
int HistoryArchive::FirstWithMaskOf(const History& history, int index)
{
    int first = index;
    while (first > 0 && history.At(first - 1).selectionMask == history.At(index).selectionMask)
        --first;
    return first;
}

// Uses the id of the run's first step, so that all steps of a run give the same stamp for their
// common entry.
std::string HistoryArchive::MaskStampOf(const History& history, int index)
{
    // A step's mask never changes under its id.
    return "mask" + std::to_string(history.At(FirstWithMaskOf(history, index)).id);
}

// Fills collection and content and returns the index of the step with the id savedId, or -1 when
// the history no longer holds it. The index is what can be kept across a save: ids are not
// written, and Rebuild's steps get new ones from the history.
int HistoryArchive::Save(const History& history, const FrameCache& frames, const SelectionRecords& records,
                         std::uint64_t savedId, RudidUtil::ISerializerCollection& collection,
                         SessionArchive::Content& content)
{
    int saved = -1;
    for (int index = 0; index <= history.Last(); ++index) {
        const HistoryStep& step = history.At(index);
        if (step.id == savedId)
            saved = index;
        const SP<RudidUtil::ISerializer> node = collection.AddElement();
        node->WriteInt(STEP_KEY_KIND, static_cast<int>(step.kind));
        node->WriteInt(STEP_KEY_SOURCE, step.source);
        node->WriteInt64(STEP_KEY_GROUP, static_cast<std::int64_t>(step.group));
        step.settings.Serialize(node->CreateChild(STEP_KEY_SETTINGS));
        step.tool.SerializeToolsId(node->CreateChild(STEP_KEY_TOOL));
        const SP<RudidUtil::ISerializer> paint = node->CreateChild(STEP_KEY_PAINT);
        step.paint.toolsId.SerializeToolsId(paint->CreateChild(STEP_KEY_TOOL));
        paint->WriteInt(STEP_KEY_MODE, step.paint.mode);
        paint->WriteInt64(STEP_KEY_LEFT, step.paint.rect.left);
        paint->WriteInt64(STEP_KEY_RIGHT, step.paint.rect.right);
        paint->WriteInt64(STEP_KEY_TOP, step.paint.rect.top);
        paint->WriteInt64(STEP_KEY_BOTTOM, step.paint.rect.bottom);
        if (step.paint.painter)
            paint->WriteObject(STEP_KEY_PAINTER, *step.paint.painter);
        node->WriteInt64(STEP_KEY_WIDTH, step.frameInfo.width);
        node->WriteInt64(STEP_KEY_HEIGHT, step.frameInfo.height);
        node->WriteInt(STEP_KEY_ASPECT_NUM, step.frameInfo.aspectNum);
        node->WriteInt(STEP_KEY_ASPECT_DEN, step.frameInfo.aspectDen);
        node->WriteDouble(STEP_KEY_RENDER_SECONDS, step.renderSeconds);
        node->WriteDouble(STEP_KEY_REPLAY_SECONDS, step.replaySeconds);
        // Frames given by a painter (and the image as opened) cannot be rendered again: they are kept.
        if (step.kind == HistoryStep::Kind::Opened || step.kind == HistoryStep::Kind::Frame) {
            // The source below refers to the cache and finds the step by index. The cache must
            // therefore outlive content, and the history must still hold this step at this index
            // when the source is called.
            const std::string entry = "frame-" + std::to_string(index);
            // Read when written (under the document's lock), not all at once.
            content.frameSources[entry] = [&frames, index] { return frames.Peek(index); };
            // A step's frame never changes under its id.
            content.frameStamps[entry] = StampOf(step);
            node->WriteString(STEP_KEY_FRAME, entry);
        }
        // Steps of one run write the same entry name and set the same map element again, so their
        // mask is stored once. A step without a mask gets no key, which Read takes as no
        // selection.
        if (step.selectionMask) {
            const std::string entry = "mask-" + std::to_string(FirstWithMaskOf(history, index));
            content.masks[entry] = step.selectionMask;
            content.maskStamps[entry] = MaskStampOf(history, index);
            node->WriteString(STEP_KEY_MASK, entry);
        }
        // The record comes from the caller's function, not from the step's own selectionRecord;
        // Read puts it into that field. Its painter is written beside it under a key of its own.
        const MaskInfo::MaskInfoEx selection = records(index);
        selection.Serialize(node->CreateChild(STEP_KEY_SELECTION));
        if (selection.GetSettingsPainter())
            node->WriteObject(STEP_KEY_SELECTION_PAINTER, *selection.GetSettingsPainter());
    }
    return saved;
}

// Works only on its own result, so a refusal halfway leaves nothing to undo. The result still
// needs Rebuild to become a history.
HistoryArchive::Steps HistoryArchive::Read(const SP<const RudidUtil::ISerializerCollection>& collection,
                                           const SessionArchive::Content& content)
{
    // The count is bounded before it is narrowed to int and before a step is allocated for each
    // element.
    if (!collection || collection->Count() == 0 || collection->Count() > SessionArchive::MAX_ENTRIES)
        Damaged("it holds no history or too long a one");
    const int count = static_cast<int>(collection->Count());

    // Everything is read and checked before the document is touched.
    Steps read;
    read.steps.resize(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        const SP<const RudidUtil::ISerializer> node = collection->At(static_cast<std::size_t>(index));
        HistoryStep& step = read.steps[static_cast<std::size_t>(index)];
        // A missing kind reads as -1 and fails the range test, which relies on Opened being the
        // first kind and Frame the last. The last condition demands the opened image at index 0
        // and nowhere else.
        const int kind = node->ReadInt(STEP_KEY_KIND, -1);
        if (kind < static_cast<int>(HistoryStep::Kind::Opened) ||
            kind > static_cast<int>(HistoryStep::Kind::Frame) ||
            (index == 0) != (kind == static_cast<int>(HistoryStep::Kind::Opened)))
            Damaged("step " + std::to_string(index) + " is of a wrong kind");
        step.kind = static_cast<HistoryStep::Kind>(kind);
        // The default is -2 because -1 is the proper source of step 0, so a missing source is
        // refused there too. Demanding a source below the step's own index is what makes
        // History::LiveChain end: step 5 may be made from 4 but not from 5 or 6.
        step.source = node->ReadInt(STEP_KEY_SOURCE, -2);
        if (index == 0 ? step.source != -1 : (step.source < 0 || step.source >= index))
            Damaged("step " + std::to_string(index) + " is made from a step it cannot be made from");
        const std::int64_t group = node->ReadInt64(STEP_KEY_GROUP, 0);
        if (group < 0)
            Damaged("step " + std::to_string(index) + " has a wrong group");
        step.group = static_cast<std::uint64_t>(group);
        if (const SP<const RudidUtil::ISerializer> settings = node->GetChild(STEP_KEY_SETTINGS))
            step.settings.Deserialize(settings);
        if (const SP<const RudidUtil::ISerializer> tool = node->GetChild(STEP_KEY_TOOL))
            step.tool.DeserializeToolsId(tool);
        if (const SP<const RudidUtil::ISerializer> paint = node->GetChild(STEP_KEY_PAINT)) {
            if (const SP<const RudidUtil::ISerializer> tool = paint->GetChild(STEP_KEY_TOOL))
                step.paint.toolsId.DeserializeToolsId(tool);
            step.paint.mode = paint->ReadInt(STEP_KEY_MODE, -1);
            step.paint.rect.left = ReadPaintCoordinate(paint, STEP_KEY_LEFT, step.paint.rect.left);
            step.paint.rect.right = ReadPaintCoordinate(paint, STEP_KEY_RIGHT, step.paint.rect.right);
            step.paint.rect.top = ReadPaintCoordinate(paint, STEP_KEY_TOP, step.paint.rect.top);
            step.paint.rect.bottom = ReadPaintCoordinate(paint, STEP_KEY_BOTTOM, step.paint.rect.bottom);
            step.paint.painter = SettingsPainterFactory::Read(paint, STEP_KEY_PAINTER);
        }
        // A size of 0 is accepted here, since an effects step may not have been rendered yet.
        // Steps that bring a frame are held to that frame's size further down.
        const std::int64_t width = node->ReadInt64(STEP_KEY_WIDTH, 0);
        const std::int64_t height = node->ReadInt64(STEP_KEY_HEIGHT, 0);
        if (width < 0 || height < 0 ||
            static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) >
                SessionArchive::MAX_PIXELS)
            Damaged("step " + std::to_string(index) + " gives a wrong frame size");
        step.frameInfo.width = static_cast<std::uint32_t>(width);
        step.frameInfo.height = static_cast<std::uint32_t>(height);
        // Documents without an aspect get square pixels; a zero or negative part is refused, so
        // that the ratio can be divided by.
        step.frameInfo.aspectNum = node->ReadInt(STEP_KEY_ASPECT_NUM, 1);
        step.frameInfo.aspectDen = node->ReadInt(STEP_KEY_ASPECT_DEN, 1);
        if (step.frameInfo.aspectNum <= 0 || step.frameInfo.aspectDen <= 0)
            Damaged("step " + std::to_string(index) + " gives a wrong pixel aspect");
        // Negative times become 0. With 0.0 as the first argument std::max gives 0.0 for a NaN as
        // well, because the comparison with it is false.
        step.renderSeconds = std::max(0.0, node->ReadDouble(STEP_KEY_RENDER_SECONDS, 0.0));
        step.replaySeconds = std::max(0.0, node->ReadDouble(STEP_KEY_REPLAY_SECONDS, 0.0));
        if (step.kind == HistoryStep::Kind::Opened || step.kind == HistoryStep::Kind::Frame) {
            const auto frame = content.frames.find(node->ReadString(STEP_KEY_FRAME, std::string()));
            if (frame == content.frames.end())
                Damaged("the frame of step " + std::to_string(index) + " is missing");
            const Conf::FrameInfo& info = *frame->second->GetFrameInfo();
            // The size in the node and the size of the stored picture must agree. After that the
            // frame is converted to the working format and kept apart from the step: step 0's as
            // opened, the others by index, where Rebuild looks them up.
            if (info.width != step.frameInfo.width || info.height != step.frameInfo.height)
                Damaged("the frame of step " + std::to_string(index) + " is of another size");
            (index == 0 ? read.opened : read.frames[index]) = FrameTools::ToWorkingFormat(frame->second);
        }
        if (node->Has(STEP_KEY_MASK)) {
            const auto mask = content.masks.find(node->ReadString(STEP_KEY_MASK, std::string()));
            if (mask == content.masks.end())
                Damaged("the selection of step " + std::to_string(index) + " is missing");
            const Conf::FrameInfo& info = *mask->second->GetFrameInfo();
            if (mask->second->GetPixelFormat() != Proc::PIX_FMT_GRAY8)
                Damaged("the selection of step " + std::to_string(index) + " is no mask");
            // Steps that name the same entry share one mask object again, so FirstWithMaskOf
            // recognises their run at the next save.
            step.selectionMask = mask->second;
            // The frame size of a step is known once it was rendered; a selection fits the steps it is on.
            if (step.frameInfo.width != 0 &&
                (info.width != step.frameInfo.width || info.height != step.frameInfo.height))
                Damaged("the selection of step " + std::to_string(index) + " is of another size");
        }
        if (const SP<const RudidUtil::ISerializer> selection = node->GetChild(STEP_KEY_SELECTION))
            step.selectionRecord.Deserialize(selection);
        // Set after Deserialize, so that the record ends up with the very mask the step holds and
        // with the painter stored beside it.
        step.selectionRecord.SetMask(step.selectionMask);
        step.selectionRecord.SetSettingsPainter(
            SettingsPainterFactory::Read(node, STEP_KEY_SELECTION_PAINTER));
    }
    // Later steps are replayed from this image in the end, so an empty one is refused.
    if (!read.opened || read.opened->GetFrameInfo()->width == 0 || read.opened->GetFrameInfo()->height == 0)
        Damaged("the image as opened is missing");
    // Starts at 1 because step 0 has the source -1, which is no index. The sources of the others
    // were checked above, so the lookup stays in range.
    for (int index = 1; index < count; ++index) {
        const HistoryStep& step = read.steps[static_cast<std::size_t>(index)];
        CheckCrops(step, read.steps[static_cast<std::size_t>(step.source)].frameInfo, index);
    }
    return read;
}

// Each step that brings a frame goes through a fixed order: Settle completes it while it may still
// be changed, Append or Reset gives it its id, and Hold then files the frame under that id. The
// steps are moved out of the argument on the way.
void HistoryArchive::Rebuild(Steps steps, int current, History& history, FrameCache& cache)
{
    const int count = static_cast<int>(steps.steps.size());
    cache.Settle(steps.steps[0], steps.opened);
    history.Reset(std::move(steps.steps[0]));
    cache.Hold(history.At(0), steps.opened);
    for (int index = 1; index < count; ++index) {
        HistoryStep& step = steps.steps[static_cast<std::size_t>(index)];
        // Append overwrites the step's group with the history's own, so the saved numbers only
        // serve to find where groups start and end. Saved groups 0, 4, 4, 9 open a group at step
        // 1, close it at step 2, and open and close another at step 3. The previous step has been
        // moved from by now, but its group is a plain integer and still readable.
        const std::uint64_t group = step.group;
        const bool opensGroup = group != 0 && steps.steps[static_cast<std::size_t>(index - 1)].group != group;
        const bool closesGroup =
            group != 0 &&
            (index + 1 == count || steps.steps[static_cast<std::size_t>(index + 1)].group != group);
        // Effects steps have no frame here: they keep the size and times read from the document
        // and are rendered when their frame is asked for.
        const auto frame = steps.frames.find(index);
        if (frame != steps.frames.end())
            cache.Settle(step, frame->second);
        if (opensGroup)
            history.BeginGroup();
        history.Append(std::move(step));
        if (closesGroup)
            history.EndGroup();
        if (frame != steps.frames.end()) {
            cache.Hold(history.At(index), frame->second);
            cache.Trim();
        }
    }
    // The appends left the last step current, so a current of -1 keeps it there. The position has
    // to be set before the trim, which chooses the frames to keep by it.
    history.SetCurrent(current);
    cache.Trim();
}

// Callers count on this not returning: Read, for one, uses the entry it looked up right after the
// test for a missing one.
void HistoryArchive::Damaged(const std::string& description)
{
    SessionArchive::Fail(std::string(), "The saved document is damaged: " + description);
}

}  // namespace DovizIded
}  // namespace Zelbor
