#pragma once

#include <EditCore/Document/DocumentFrameInfo.h>
#include <EditCore/Document/IDovizIdedDebugEngine.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawerPainter.h>
#include <EditCore/Drawer/IDovizIdedSelection.h>
#include <EditCore/Drawer/IDovizIdedShape.h>
#include <EditCore/Drawer/IDovizIdedVideoInfoProvider.h>
#include <EditCore/Drawer/IDrawableItemHandler.h>
#include <EditCore/Drawer/PaintRecord.h>
#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/PreviewPolicy.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Shapes/ShapeInfo.h>
#include <EditCore/Tools/IToolsId.h>

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Settings/CropInfo.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// The document as the tools change it (its painter, its selection and its shapes are the same object): its
// history of steps, its frames, its effect packages and its current tool (IToolsId). Steps are numbered from
// 0, the image as opened; -1 names the current step.
//
// Effect packages. Every applied EffectsSettings carries a package header (EffectsSettingsPackage). A
// step of a package renders its effects on the package's basic frame (the step the package began on,
// which is the package index): so the steps of a package stand each for the whole package as it was then,
// and the frame of a package step never includes an earlier step of the same package.
// - A header whose index is set and whose name and index are those of a package of the current image
//   replaces that package: the steps from it on are dropped and the new step takes its place.
// - A header without index whose name is the current step's package name continues that package.
// - Any other header begins a new package on the current step.
// - An EffectsSettings holding only EmptySettings, without a name, ends the current package: it appends a
//   step that changes nothing, so the next apply begins a new package.
// - An EffectsSettings holding only EmptySettings under the current step's package name clears that
//   package: its step shows the basic frame, and the selection is dropped with it (one undo group).
// - An EffectsSettings holding an inpainting without a mask of its own fills the selected area and uses
//   the selection up: it is dropped with the step (one undo group), so its marks no longer show.
// - A run of the painter without points (PaintStart at MAX_POS) under a painter of a named package
//   (SettingsPainterEffectsPackage) edits that package: it goes on from the package's basic frame when
//   the current step is of the package, or a selection step made under its painter, which keeps the
//   package; a painter with the reset flag begins the package anew on the current image.
// Applying renders at once: the next call sees the result. Each apply is one undoable step, reported by a
// frame event (FrameNewStep), an undo event and, when the saved state flips, a change-to-save event. A
// render that fails reports a throw event and leaves the history unchanged.
class EDITCORE_EXPORT IDovizIdedDrawer : public virtual IRefCountable,
                                         public virtual IToolsId,
                                         public virtual IDovizIdedVideoInfoProvider,
                                         public virtual IDrawableItemHandler,
                                         public virtual IDovizIdedDrawerPainter,
                                         public virtual IDovizIdedSelection,
                                         public virtual IDovizIdedShape,
                                         public DrawerConstants
{
public:
    using IDovizIdedShape::ShapeFrames;
    using IDovizIdedVideoInfoProvider::GetFrameInfo;
    using IDrawableItemHandler::GetFrameInfo;

    // The resolution, in dots per inch, at which one image pixel is one point (1/72 inch).
    static constexpr double RESOLUTION_DEFAULT = 72.0;

    // Applies a package (see above); parameters are not used by the document.
    virtual void ApplyEffectsSettings(const EffectsSettings& settings,
                                      const std::map<std::string, int>& parameters) = 0;
    // Makes the current image an ordinary step that ends its package: the package's settings leave the
    // current step (GetSettingsCore(-1) holds no effects any more).
    virtual void ApplyEffectsSettings() = 0;
    // As ApplyEffectsSettings, keeping the record's frame settings (the background) with the step.
    virtual void ApplySettingsCore(const SettingsCore& settings,
                                   const std::map<std::string, int>& parameters) = 0;

    // The basic frame index of the latest package of that name in the current image; -1 when none.
    virtual int FindEffectsPackage(const std::string& name) const = 0;
    // The index a package begun now gets: the current step.
    virtual int GetNextEffectsPackageIndex() const = 0;

    // The settings of a step (their effects are copies).
    virtual SettingsCore GetSettingsCore(int step) const = 0;
    // Steps after the image as opened, up to the current one.
    virtual unsigned GetStepCount() const = 0;
    // Frames up to the current one: the step count plus the opened image.
    virtual unsigned GetFrameCount() const = 0;
    virtual int GetCurrentPosition() const = 0;
    virtual void GetImageSize(int step, std::int32_t& width, std::int32_t& height) const = 0;
    virtual PaintRecord GetPaintRecord(int step) const = 0;
    // Whether the current image differs from the image as opened (Reset All has something to do).
    virtual bool HasAnythingToReset() const = 0;
    // The latest effect of that class in the current image (a copy), or null.
    virtual IEffectSettings::Ptr GetEffectSettings(const std::string& classId) const = 0;

    // Frames. The document keeps them unchanged: callers must not write into them.
    virtual SP<Proc::IDataVideo> GetUneditedFrame() const = 0;
    virtual SP<Proc::IDataVideo> GetCurrentFrame() const = 0;
    // A region of the current frame (right and bottom exclusive); an all-zero region is the whole frame.
    virtual SP<Proc::IDataVideo> GetFrame(const Proc::CropInfo& region) const = 0;
    // The frame a package of that name works on: the basic frame of the latest such package of the current
    // image, else the current frame.
    virtual SP<Proc::IDataVideo> GetPackageFrame(const std::string& name) const = 0;
    // The current frame without and with the selection mask laid over it.
    virtual SP<Proc::IDataVideo> GetVideo() const = 0;
    virtual SP<Proc::IDataVideo> GetVideoWithMask() const = 0;

    // Reads an image file (upright, in the document's format). OpenExceptionTirvane when it cannot be read.
    virtual SP<Proc::IDataVideo> LoadImage(const ioPath& path) const = 0;
    // The frame scaled to fit inside the request's size, keeping its proportions.
    virtual SP<Proc::IDataVideo> ScaleFrame(const SP<Proc::IDataVideo>& frame,
                                            const Conf::FrameInfo& request) const = 0;

    // Runs the settings' effects on each frame, synchronously; each frame of the list is replaced by its
    // result and the effects' outputs are written back into the settings' effect objects (face detection
    // fills its face list). The history is not touched. A failure reports a throw event and leaves the
    // frames as they were. flag: the shapes of the document are rendered too (their frames are returned
    // with their records).
    virtual ShapeFrames ProcessFrames(std::vector<SP<Proc::IDataVideo>>& frames, const SettingsCore& settings,
                                      bool flag) = 0;
    // A preview of the settings at the request's size, synchronously: the source is scaled down first
    // (policy: crop or fit, pad) and the effects run on the small frame, unless the policy asks for exact
    // effects. packageIndex -1: the settings go on top of the current image; otherwise they take the
    // place of the package at that index (they run on its basic frame).
    virtual SP<Proc::IDataVideo> RenderPreview(const EffectsSettings& settings,
                                               const Conf::FrameInfo& request, const PreviewPolicy& policy,
                                               int packageIndex) = 0;

    virtual SP<IDovizIdedDebugEngine> GetDebugEngine() const = 0;

    ~IDovizIdedDrawer() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
