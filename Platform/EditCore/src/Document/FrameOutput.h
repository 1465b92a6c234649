#pragma once

#include "Document/IDocumentCore.h"
#include "Render/EffectRunner.h"
#include "Render/PreviewScaler.h"

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>

#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

class ShapeStore;

// The frames the document hands out: the image as opened, the current frame or a region of it, a
// package's basic frame, previews of effects and frames processed outside the history, each in the
// output formats the caller set.
class FrameOutput
{
public:
    // previewRunner renders the previews.
    FrameOutput(IDocumentCore& document, ShapeStore& shapes, EffectRunner& previewRunner);

    // The pixel formats frames are handed out in, with how a format is picked and what pads it.
    void SetFormats(const Proc::SettingsColorspaceConverter& settings);
    // A frame in the output formats; takes the lock itself.
    SP<Proc::IDataVideo> HandOut(const SP<Proc::IDataVideo>& frame) const;

    SP<Proc::IDataVideo> UneditedFrame() const;
    // The current frame, or a region of it (right and bottom exclusive); an all-zero region is the whole.
    SP<Proc::IDataVideo> Frame(const Proc::CropInfo& region) const;
    // The basic frame of the latest package of that name; the current frame when there is none.
    SP<Proc::IDataVideo> PackageFrame(const std::string& name) const;
    // The current frame with the unselected pixels greyed; a selection of background-removal marks is not
    // a plain selection and leaves the frame as it is. The frame made for the current step (by the last
    // call, or ahead by PrepareFrameWithMask) is handed out again without taking the lock: the view that
    // asks while another thread holds the lock (an apply's or a release's render) is not kept waiting for
    // the render.
    SP<Proc::IDataVideo> FrameWithMask() const;
    // Makes, on the thread that made a step, the frame FrameWithMask hands out for it, once a view has
    // asked for frames with their selection: the view that asks once told of the step finds it made, also
    // when another change holds the lock by then. Where the current step has object-removal marks, the
    // frame with them is made in any case; a kept one that no longer serves goes. Takes the lock itself.
    void PrepareFrameWithMask();
    // The frame made for the current step no longer serves, though the step is the same (its selection's
    // record changed). Takes the lock itself.
    void ForgetFrameWithMask();
    // A picture read from a file; OpenExceptionTirvane when it cannot be read.
    SP<Proc::IDataVideo> LoadImage(const ioPath& path) const;
    SP<Proc::IDataVideo> ScaleFrame(const SP<Proc::IDataVideo>& frame, const Conf::FrameInfo& request) const;

    // Renders the settings on each frame outside the history (the frames are replaced by the results),
    // with the shapes the settings draw.
    IDovizIdedDrawer::ShapeFrames ProcessFrames(std::vector<SP<Proc::IDataVideo>>& frames,
                                                const SettingsCore& settings, bool flag);
    // A preview of effects on the current frame or on the frame of a package's step.
    SP<Proc::IDataVideo> RenderPreview(const EffectsSettings& settings, const Conf::FrameInfo& request,
                                       const PreviewPolicy& policy, int packageIndex);

    // Bytes of the scaled frames kept for previews.
    std::uint64_t MemorySize() const;

private:
    // The current frame with the marks shown in the painter's colour, kept with what it was made of.
    struct MarkedFrame
    {
        SP<Proc::IDataVideo> frame;
        SP<Proc::IDataVideo> mask;
        Proc::Color colour;
        SP<Proc::IDataVideo> marked;
    };

    // The current frame with its object-removal marks shown, made once per frame, marks and colour; null
    // when the current step has no such marks. Under the lock.
    SP<Proc::IDataVideo> MarkedFrameLocked() const;
    SP<Proc::IDataVideo> FrameWithMaskLocked() const;

    // The frame FrameWithMask hands out for the current step, with the history's revision it was made at.
    struct ShownFrame
    {
        std::uint64_t revision = 0;
        SP<Proc::IDataVideo> frame;
    };

    IDocumentCore& m_document;
    ShapeStore& m_shapes;
    EffectRunner& m_previewRunner;
    mutable PreviewScaler m_previews;
    std::vector<int> m_formats;
    bool m_pickNearest = true;
    Proc::Color m_pad{0, 0, 0, 255};
    mutable MarkedFrame m_marked;
    mutable std::mutex m_shownMutex;
    mutable ShownFrame m_shown;
    // Whether a view has asked for frames with their selection: only then are they made ahead.
    mutable bool m_viewAsks = false;
};

}  // namespace DovizIded
}  // namespace Zelbor
