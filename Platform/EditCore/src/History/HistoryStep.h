#pragma once

#include <EditCore/Drawer/PaintRecord.h>
#include <EditCore/Helpers/MaskInfo.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Tools/ToolsId.h>

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace DovizIded {

// One step of the document's history: a recipe for its frame, not the frame itself (FrameCache keeps
// the few frames that are held).
struct HistoryStep
{
    enum class Kind
    {
        // The image as opened (step 0); its frame is always held.
        Opened,
        // The package's effects rendered on the frame of source (the package's basic frame).
        Effects,
        // The frame of source unchanged (a step that ends a package).
        Identity,
        // The frame of source, the step returned to (a reset step).
        Reset,
        // A frame given by a painter or renderer; kept as a keyframe, never rendered again.
        Frame,
    };

    // Unique within the document, never reused.
    std::uint64_t id = 0;
    Kind kind = Kind::Effects;
    // The step the frame is made from (for Frame, the step the given frame was made on); -1 for Opened.
    int source = -1;
    // The settings that made the step (effects are the document's own copies).
    SettingsCore settings;
    // The tool the step belongs to, with its preserve-on-undo flag.
    ToolsId tool;
    PaintRecord paint;
    // The frame's size and pixel aspect, known once the step was rendered.
    Conf::FrameInfo frameInfo;
    // Steps of one undo group share a non-zero group.
    std::uint64_t group = 0;
    // Seconds the step's own rendering took, and the seconds rebuilding its frame from the nearest frame
    // kept (or kept on disk) would take.
    double renderSeconds = 0.0;
    double replaySeconds = 0.0;
    // The frame is kept: in memory or compressed on disk, so that it is never rendered again.
    bool keyframe = false;
    // The selection mask of the step (one byte a pixel); null for none.
    SP<Proc::IDataVideo> selectionMask;
    // The record of the selection: its box, the painter that made it and its blender set-up.
    MaskInfo::MaskInfoEx selectionRecord;

    // The step is of the named package: an effects step of it, or a step that keeps the image and kept the
    // package of the step before it (a selection changed under the package's painter).
    bool CarriesPackage(const std::string& name) const
    {
        const EffectsSettingsPackage& package = settings.GetEffectsSettings().GetPackage();
        if (name.empty() || package.GetName() != name)
            return false;
        return kind == Kind::Effects || (kind == Kind::Identity && package.GetIndex() >= 0);
    }
    // The package's basic frame, for a step that carries a package.
    int PackageBasis() const
    {
        return kind == Kind::Effects ? source : settings.GetEffectsSettings().GetPackage().GetIndex();
    }
};

}  // namespace DovizIded
}  // namespace Zelbor
