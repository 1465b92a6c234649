/*
 * Makes the pictures that leave the document: stored steps, the current frame with its selection
 * drawn in, loaded images and effect previews. Most paths take a frame from the document under its
 * mutex and end in HandOut, which converts it to the formats set by SetFormats. The picture with
 * the selection is kept in two stages: m_marked before conversion, under the document's mutex, and
 * m_shown after it, under m_shownMutex and tied to the history's revision. Where both locks are
 * held, the document's mutex is taken first.
 */
#include "Document/FrameOutput.h"

#include "Document/StepTransaction.h"
#include "History/FrameCache.h"
#include "History/History.h"
#include "Paint/MaskOps.h"
#include "Paint/Strokes/StrokePatches.h"
#include "Render/FrameTools.h"
#include "Render/ImageLoader.h"
#include "Shapes/ShapeStore.h"

#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Helpers/MaskInfo.h>
#include <EditCore/Painters/SettingsPainterSelCommonRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundErase.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundSelect.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Exceptions/MemoryException.h>

#include <glog/logging.h>

namespace Zelbor {
namespace DovizIded {
namespace {

// The frame with the unselected pixels greyed (half way to mid grey), and the pixels of a soft edge in
// proportion to what the selection leaves out of them (index marks select fully).
SP<Proc::IDataVideo> WithMaskOverlay(const SP<Proc::IDataVideo>& frame, const Proc::IDataVideo& mask)
{
    const Conf::FrameInfo& info = *frame->GetFrameInfo();
    const Conf::FrameInfo& maskInfo = *mask.GetFrameInfo();
    // A frame or mask of another format, or a mask of another size, gives back the same frame
    // object, not a copy.
    if (frame->GetPixelFormat() != FrameTools::WORKING_FORMAT ||
        mask.GetPixelFormat() != Proc::PIX_FMT_GRAY8 || maskInfo.width != info.width ||
        maskInfo.height != info.height)
        return frame;
    // The greying writes into a copy, since the frame passed in is shared and must stay as it is.
    SP<Proc::IDataVideo> shown = FrameTools::CopyFrame(*frame);
    const Proc::Plane pixels = shown->GetPlane(0);
    const Proc::ConstPlane marks = mask.GetPlane(0);
    FrameTools::ForEachBand(info.height, FrameTools::GetBandRows(pixels.widthBytes, info.height),
                            [&](std::uint32_t first, std::uint32_t count) {
                                for (std::uint32_t y = first; y < first + count; ++y) {
                                    std::uint8_t* row = pixels.GetOffsetPtr(0, y);
                                    const std::uint8_t* marked = marks.GetOffsetPtr(0, y);
                                    for (std::uint32_t x = 0; x < info.width; ++x) {
                                        // Values above the largest index mark are weights and are
                                        // used as they stand. A lower value that is not zero is an
                                        // index mark and counts as 255, so the order of these
                                        // tests matters: testing for non-zero first would turn
                                        // soft edges into full selection.
                                        const int selected =
                                            marked[x] > BrushConstants::INDEX_SELECT_REFINE_EDGE ? marked[x]
                                            : marked[x] != 0                                     ? 255
                                                                                                 : 0;
                                        if (selected == 255)
                                            continue;
                                        // Three of the four bytes of a pixel are blended; the
                                        // fourth keeps its value.
                                        for (int c = 0; c < 3; ++c) {
                                            const int pixel = row[4 * x + c];
                                            const int greyed = (pixel + 128) / 2;
                                            // Adding 127 before dividing by 255 rounds to the
                                            // nearest value. A pixel of 200 has the grey 164: with
                                            // selected 0 it becomes 164, and with selected 128 it
                                            // becomes (25600 + 20828 + 127) / 255 = 182.
                                            row[4 * x + c] = static_cast<std::uint8_t>(
                                                (pixel * selected + greyed * (255 - selected) + 127) / 255);
                                        }
                                    }
                                }
                            });
    return shown;
}

// The selection is the background removal's object selection (marks of object, background, found and
// edge band) rather than a plain selection: the removal's painters made it, or it holds index marks and no
// selection weights (the lasso's object marks). The removal tools show its marks with items of their own,
// and the steps that render or apply the removal carry it on: greying its unmarked pixels would lay the
// marks over the picture.
bool IsRemovalSelection(const MaskInfo::MaskInfoEx& record, const Proc::IDataVideo& mask)
{
    // The painter is asked first, so a selection made by a removal painter counts whatever its
    // mask holds. The marks decide when there is no painter or it is another one.
    if (const SP<ISettingsPainter>& painter = record.GetSettingsPainter()) {
        if (painter->GetCurrentToolID() == IToolsId::BackgroundRemove ||
            dynamic_cast<const SettingsPainterSelCommonRemoveBackground*>(painter.get()) ||
            dynamic_cast<const SettingsPainterSelSmoothRemoveBackgroundSelect*>(painter.get()) ||
            dynamic_cast<const SettingsPainterSelSmoothRemoveBackgroundErase*>(painter.get()))
            return true;
    }
    if (mask.GetPixelFormat() != Proc::PIX_FMT_GRAY8)
        return false;
    double largest = 0.0;
    cv::minMaxLoc(MaskOps::View(mask), nullptr, &largest);
    // An all-zero mask is not a removal selection, so it goes on to the overlay, which greys the
    // whole picture. One value above the index marks is enough to make the mask a plain selection.
    return largest > 0.0 && largest <= BrushConstants::INDEX_SELECT_REFINE_EDGE;
}

}  // namespace

FrameOutput::FrameOutput(IDocumentCore& document, ShapeStore& shapes, EffectRunner& previewRunner)
    : m_document(document), m_shapes(shapes), m_previewRunner(previewRunner)
{
}

void FrameOutput::SetFormats(const Proc::SettingsColorspaceConverter& settings)
{
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    m_formats = settings.Formats;
    m_pickNearest = settings.PickNearest;
    m_pad = settings.PadColor;
    // The kept picture was converted with the old settings, and a change of formats does not show
    // in the revision it is checked against, so it has to be dropped here. m_marked can stay, as
    // it is held before conversion.
    std::lock_guard<std::mutex> shown(m_shownMutex);
    m_shown = ShownFrame();
}

// Converts a frame to the output formats; null passes through. The settings are copied together
// under the lock, so one conversion does not mix old and new values. The mutex is recursive, which
// lets callers that already hold it come in here.
SP<Proc::IDataVideo> FrameOutput::HandOut(const SP<Proc::IDataVideo>& frame) const
{
    if (!frame)
        return frame;
    std::vector<int> formats;
    bool pickNearest = true;
    Proc::Color pad;
    {
        std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
        formats = m_formats;
        pickNearest = m_pickNearest;
        pad = m_pad;
    }
    return FrameTools::Convert(frame, formats, pickNearest, pad);
}

SP<Proc::IDataVideo> FrameOutput::UneditedFrame() const
{
    SP<Proc::IDataVideo> frame;
    {
        // The inner scope ends the reading before the conversion starts.
        StepTransaction reading(m_document);
        frame = reading.FrameAt(0);
    }
    return HandOut(frame);
}

SP<Proc::IDataVideo> FrameOutput::Frame(const Proc::CropInfo& region) const
{
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    SP<Proc::IDataVideo> frame = m_document.CurrentFrameLocked();
    // A default region stands for the whole frame, so it is tested before the check that refuses
    // empty regions.
    if (region == Proc::CropInfo())
        return HandOut(frame);
    if (region.IsEmpty())
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("An empty region of the frame was asked for")));
    // The region is cut out before the conversion, so the pixels outside it are not converted.
    return HandOut(FrameTools::ShareRegion(*frame, region.left, region.top, region.Width(), region.Height()));
}

// Gives the frame the latest step of the named package started from, that is, the frame of its
// source step and not its result. Without such a step the current frame is given.
SP<Proc::IDataVideo> FrameOutput::PackageFrame(const std::string& name) const
{
    // Held to the end, so that the step number found stays right for the history lookups that
    // follow.
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    const int step = m_document.GetHistory().FindLatestPackage(name);
    if (step < 0)
        return HandOut(m_document.CurrentFrameLocked());
    SP<Proc::IDataVideo> frame;
    {
        StepTransaction reading(m_document);
        frame = reading.FrameAt(m_document.GetHistory().At(step).source);
    }
    return HandOut(frame);
}

// Gives the current frame with the object removal's marks drawn in, not yet converted, or null
// when the selection is not of that kind or the formats or sizes do not fit. The caller must hold
// the document's mutex, which also guards m_marked.
SP<Proc::IDataVideo> FrameOutput::MarkedFrameLocked() const
{
    const SP<Proc::IDataVideo> frame = m_document.CurrentFrameLocked();
    const int current = m_document.GetHistory().Current();
    const SP<Proc::IDataVideo>& mask = m_document.GetHistory().At(current).selectionMask;
    if (!mask || !frame)
        return nullptr;
    const MaskInfo::MaskInfoEx record = m_document.SelectionRecordOf(current);
    // The object removal's marks show in its painter's colour, as its strokes showed them.
    const SP<ISettingsPainter>& painter = record.GetSettingsPainter();
    if (!painter || painter->GetCurrentToolID() != IToolsId::ObjectRemove ||
        frame->GetPixelFormat() != FrameTools::WORKING_FORMAT ||
        mask->GetPixelFormat() != Proc::PIX_FMT_GRAY8)
        return nullptr;
    const cv::Mat pixels = FrameTools::PixelView(*frame);
    const cv::Mat marks = MaskOps::View(*mask);
    if (pixels.size() != marks.size())
        return nullptr;
    const Proc::Color colour = StrokePatches::ColorOf(painter);
    // Frames and masks are not changed once made: the same ones give the same picture.
    if (m_marked.marked && m_marked.frame == frame && m_marked.mask == mask && m_marked.colour == colour)
        return m_marked.marked;
    // The old picture is let go before the new one is made, so this cache does not hold both, and
    // a throw from the drawing leaves it empty.
    m_marked = MarkedFrame();
    SP<Proc::IDataVideo> marked =
        StrokePatches::Selection(pixels, marks, StrokePatches::ImageRect(*frame), colour).frame;
    m_marked = MarkedFrame{frame, mask, colour, marked};
    return marked;
}

SP<Proc::IDataVideo> FrameOutput::FrameWithMask() const
{
    // The revision is read before the frame: a step that lands meanwhile changes it, and the frame kept
    // for the step before is not handed out for the new one.
    {
        // This lock is released before the document's mutex is taken. Waiting for that mutex while
        // holding this one would reverse the order used elsewhere and could deadlock.
        std::lock_guard<std::mutex> shown(m_shownMutex);
        // Tells PrepareFrameWithMask that a view wants this picture, so that it is made ahead at
        // later calls.
        m_viewAsks = true;
        if (m_shown.frame && m_shown.revision == m_document.GetHistory().Revision())
            return m_shown.frame;
    }
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    const std::uint64_t revision = m_document.GetHistory().Revision();
    SP<Proc::IDataVideo> frame = FrameWithMaskLocked();
    std::lock_guard<std::mutex> shown(m_shownMutex);
    m_shown = ShownFrame{revision, frame};
    return frame;
}

// Picks the picture for the current selection: object removal marks in their colour first, then
// the plain frame when there is no mask or it belongs to the background removal, and the grey
// overlay for the rest. The caller must hold the document's mutex.
SP<Proc::IDataVideo> FrameOutput::FrameWithMaskLocked() const
{
    if (const SP<Proc::IDataVideo> marked = MarkedFrameLocked())
        return HandOut(marked);
    SP<Proc::IDataVideo> frame = m_document.CurrentFrameLocked();
    const int current = m_document.GetHistory().Current();
    const SP<Proc::IDataVideo>& mask = m_document.GetHistory().At(current).selectionMask;
    if (!mask)
        return HandOut(frame);
    const MaskInfo::MaskInfoEx record = m_document.SelectionRecordOf(current);
    if (IsRemovalSelection(record, *mask))
        return HandOut(frame);
    return HandOut(WithMaskOverlay(frame, *mask));
}

void FrameOutput::PrepareFrameWithMask()
{
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    bool asked = false;
    {
        std::lock_guard<std::mutex> shown(m_shownMutex);
        asked = m_viewAsks;
        // Emptied before the new picture is made, so a failure below leaves nothing outdated to
        // hand out.
        m_shown = ShownFrame();
    }
    // Only a help for the view: without it the frame is made when asked for.
    try {
        if (!asked) {
            // With no view asking, just the marked picture is brought up to date, without
            // conversion. A null result means the selection no longer has such marks, and the old
            // picture is released.
            if (!MarkedFrameLocked())
                m_marked = MarkedFrame();
            return;
        }
        const std::uint64_t revision = m_document.GetHistory().Revision();
        SP<Proc::IDataVideo> frame = FrameWithMaskLocked();
        std::lock_guard<std::mutex> shown(m_shownMutex);
        m_shown = ShownFrame{revision, frame};
    } catch (...) {
        // The error stops here. m_shown is already empty, so the next FrameWithMask tries again
        // and passes its own error on to its caller.
        m_marked = MarkedFrame();
        LOG(WARNING) << "The frame with the selection is not made ahead";
    }
}

// Makes the next FrameWithMask build its picture anew even if the revision is unchanged. m_marked
// and m_viewAsks are left alone.
void FrameOutput::ForgetFrameWithMask()
{
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    std::lock_guard<std::mutex> shown(m_shownMutex);
    m_shown = ShownFrame();
}

SP<Proc::IDataVideo> FrameOutput::LoadImage(const ioPath& path) const
{
    try {
        // The conversion is inside the try as well, so its failures are also reported as a failure
        // to open this file.
        return HandOut(ImageLoader::Load(path).frame);
    } catch (const Core::MemoryException&) {
        // Running out of memory is passed on unchanged and not reported as a bad file.
        throw;
    } catch (...) {
        BOOST_THROW_EXCEPTION(AddStack(OpenExceptionTirvane(DescribeCurrentException()))
                              << TagDovizIdedErrorCode(OpenFileError) << TagFilename(path.utf8string()));
    }
}

SP<Proc::IDataVideo> FrameOutput::ScaleFrame(const SP<Proc::IDataVideo>& frame,
                                             const Conf::FrameInfo& request) const
{
    if (!frame)
        return frame;
    // Scaling comes first, so the conversion works on the scaled frame.
    return HandOut(PreviewScaler::ScaleInside(frame, request.width, request.height));
}

IDovizIdedDrawer::ShapeFrames FrameOutput::ProcessFrames(std::vector<SP<Proc::IDataVideo>>& frames,
                                                         const SettingsCore& settings, bool flag)
{
    // Of the settings, the effects part alone is used, and the results are returned without going
    // through HandOut.
    return m_shapes.RenderFrames(frames, settings.GetEffectsSettings(), flag, "Processing frames");
}

SP<Proc::IDataVideo> FrameOutput::RenderPreview(const EffectsSettings& settings,
                                                const Conf::FrameInfo& request, const PreviewPolicy& policy,
                                                int packageIndex)
{
    SP<Proc::IDataVideo> source;
    std::uint64_t key = 0;
    EffectRunner::Context context;
    {
        // Source, key and context are gathered in one reading, so they belong to the same state of
        // the document; the effects run after it has ended.
        StepTransaction reading(m_document);
        // An index of -1 means the current step; other values are resolved by the history.
        const int index = packageIndex == -1 ? m_document.GetHistory().Current()
                                             : m_document.GetHistory().Resolve(packageIndex);
        source = reading.FrameAt(index);
        // The source is held by its own pointer, so trimming the frame cache cannot take it away
        // from this preview.
        m_document.Frames().Trim();
        key = m_document.GetHistory().At(index).id;
        context = m_document.RenderContext();
    }
    SP<Proc::IDataVideo> preview;
    // Exact effects run on the full frame and the result is fitted afterwards. Otherwise the frame
    // is fitted first: if that takes 4000x3000 down to 400x300, the effects cover 120,000 pixels
    // and not 12,000,000. The fitted frame is cached before effects under the step's id, so new
    // effect settings can reuse it.
    if (policy.exactEffects) {
        preview = PreviewScaler::Fit(m_previewRunner.Run(settings, source, context), request, policy);
    } else {
        SP<Proc::IDataVideo> small = m_previews.FitCached(key, source, request, policy);
        preview = m_previewRunner.Run(settings, small, context);
    }
    return HandOut(preview);
}

std::uint64_t FrameOutput::MemorySize() const
{
    // Counts the scaled previews; the pictures in m_marked and m_shown are not part of the sum.
    return m_previews.MemorySize();
}

}  // namespace DovizIded
}  // namespace Zelbor
