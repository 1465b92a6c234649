/*
 * Turns the marks on a frame into a selection of the object found there. Hints recodes the marks
 * into the effect's own gray values, an EffectRunner runs a clone of the effect over the frame
 * with them, and SelectionOf recodes the resulting mask into brush indices. The result leaves
 * through the context's selectionFound callback, while the stage's return value is the frame it
 * was given.
 */
#include "Render/SegmentationStage.h"

#include "Render/FrameTools.h"

#include <EditCore/Drawer/BrushConstants.h>

#include <PictureParams/SettingsEffectSegmentation.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <glog/logging.h>

#include <cstdint>
#include <memory>

namespace Zelbor {
namespace DovizIded {

EffectRunner::CoreStage SegmentationStage::Stage()
{
    // The lambda holds the runner by shared pointer, so all calls of one stage, and of its copies,
    // use the same runner.
    const std::shared_ptr<EffectRunner> runtime = std::make_shared<EffectRunner>();
    return [runtime](IEffectSettings& effect, const SP<Proc::IDataVideo>& frame, bool,
                     const EffectRunner::Context& context) -> SP<Proc::IDataVideo> {
        const auto& settings = dynamic_cast<const Proc::SettingsEffectSegmentation&>(
            static_cast<const IEffectSettings&>(effect).GetEffectSettingsRef());
        // Working on a copy keeps the caller's mask and callback intact. The callback is cleared
        // for the inner run, so the selection is reported only from here.
        EffectRunner::Context inner = context;
        inner.selectionFound = nullptr;
        inner.selectionMask =
            Hints(context.selectionMask, *frame->GetFrameInfo(), settings.Value1, settings.Value2);
        const SP<Proc::IDataVideo> mask = runtime->Run(IEffectSettings::List{effect.Clone()}, frame, inner);
        // Getting the input frame itself back means that no mask was made; it is reported as a
        // null selection, just like a null result.
        const SP<Proc::IDataVideo> selection =
            mask && mask.get() != frame.get() ? SelectionOf(*mask) : SP<Proc::IDataVideo>();
        if (context.selectionFound)
            context.selectionFound(selection);
        else
            LOG(WARNING) << "A segmentation ran where nobody takes its selection; the image stays";
        return frame;
    };
}

SP<Proc::IDataVideo> SegmentationStage::Hints(const SP<Proc::IDataVideo>& selection,
                                              const Conf::FrameInfo& size, int foreground, int background)
{
    // Unmarked pixels get a value that is neither hint.
    std::uint8_t neither = 128;
    // Compares after the cast to 8 bits, as the hints are stored. With foreground 128 and
    // background 129 it steps to 130; two values can push it on at most twice, so the loop ends.
    while (neither == static_cast<std::uint8_t>(foreground) ||
           neither == static_cast<std::uint8_t>(background))
        ++neither;
    const SP<Proc::IDataVideo> hints = FrameTools::CreateFrame(Proc::PIX_FMT_GRAY8, size);
    const Proc::Plane out = hints->GetPlane(0);
    // Marks are read at the same coordinates as the hints, so another size or format would misread
    // them; such a selection counts as no marks.
    const bool usable = selection && selection->GetPixelFormat() == Proc::PIX_FMT_GRAY8 &&
                        selection->GetFrameInfo()->width == size.width &&
                        selection->GetFrameInfo()->height == size.height;
    if (selection && !usable)
        LOG(WARNING) << "The selection does not fit the image; the segmentation runs without hints";
    for (std::uint32_t y = 0; y < out.rows; ++y) {
        std::uint8_t* row = out.GetOffsetPtr(0, y);
        const std::uint8_t* marks =
            usable ? static_cast<const Proc::IDataVideo&>(*selection).GetPlane(0).GetOffsetPtr(0, y)
                   : nullptr;
        for (std::uint32_t x = 0; x < size.width; ++x) {
            const std::uint8_t mark = marks ? marks[x] : 0;
            row[x] =
                mark == BrushConstants::INDEX_SELECT_FOREGROUND || mark == BrushConstants::INDEX_SELECT_FOUND
                    ? static_cast<std::uint8_t>(foreground)
                : mark == BrushConstants::INDEX_SELECT_BACKGROUND ? static_cast<std::uint8_t>(background)
                                                                  : neither;
        }
    }
    return hints;
}

SP<Proc::IDataVideo> SegmentationStage::SelectionOf(const Proc::IDataVideo& mask)
{
    const Conf::FrameInfo& size = *mask.GetFrameInfo();
    const SP<Proc::IDataVideo> selection = FrameTools::CreateFrame(Proc::PIX_FMT_GRAY8, size);
    // Reads one byte per pixel from the first plane, so the mask must store it that way. Values 0,
    // 7, 255 become background, foreground, foreground.
    const Proc::ConstPlane in = mask.GetPlane(0);
    const Proc::Plane out = selection->GetPlane(0);
    bool found = false;
    for (std::uint32_t y = 0; y < out.rows; ++y) {
        const std::uint8_t* values = in.GetOffsetPtr(0, y);
        std::uint8_t* row = out.GetOffsetPtr(0, y);
        for (std::uint32_t x = 0; x < size.width; ++x) {
            const bool object = values[x] != 0;
            found = found || object;
            row[x] =
                object ? BrushConstants::INDEX_SELECT_FOREGROUND : BrushConstants::INDEX_SELECT_BACKGROUND;
        }
    }
    return found ? selection : SP<Proc::IDataVideo>();
}

}  // namespace DovizIded
}  // namespace Zelbor
