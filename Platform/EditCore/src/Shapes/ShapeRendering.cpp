/*
 * Applies effects to frames together with their shapes, and turns saved shapes into pixels of the
 * image. RenderFrames runs the effects inside a transaction and has RenderedShapes collect the
 * shapes that go with the result. Apply passes the image through a renderer shape by shape and
 * returns a changed copy of the shape table, while FinishedFrame composes a collage straight from
 * the table. The document's mutex guards the reading of the render context and the current table;
 * existing tables and records are not edited, and changes go into clones.
 */
#include "Shapes/ShapeRendering.h"

#include "Document/IDocumentCore.h"
#include "Document/StepTransaction.h"
#include "Render/BackgroundRemovalStage.h"
#include "Render/FrameTools.h"
#include "Shapes/ShapePictures.h"

#include <EditCore/Shapes/CollageInfo.h>
#include <EditCore/Shapes/ForegroundInfo.h>
#include <EditCore/Shapes/TranscalableImageInfo.h>

#include <mutex>
#include <set>
#include <utility>

namespace Zelbor {
namespace DovizIded {
namespace {

using Lock = std::unique_lock<std::recursive_mutex>;

}  // namespace

// currentTable is only stored here. RenderedShapes calls it under the document's mutex, so it gets
// the table of that moment and not the one from construction.
ShapeRendering::ShapeRendering(IDocumentCore& document, const BackgroundRemovalStage& removal,
                               CurrentTable currentTable)
    : m_document(document), m_removal(removal), m_currentTable(std::move(currentTable))
{
}

ShapeRendering::ShapeFrames ShapeRendering::RenderFrames(std::vector<SP<Proc::IDataVideo>>& frames,
                                                         const EffectsSettings& effects, bool withShapes,
                                                         const char* what)
{
    IDocumentCore& document = m_document;
    EffectRunner::Context context;
    {
        // Held just long enough to copy the context, so this lock does not span the effect runs.
        Lock lock(document.Mutex());
        context = document.RenderContext();
    }
    context.writeBack = true;
    ShapeFrames shapes;
    StepTransaction transaction(document, StepTransaction::OutsideHistory());
    transaction.Run(what, [&] {
        // Results are gathered aside and swapped in as the last step, so if a run throws, the
        // caller's frames stay as they were. Null frames stay null at their index.
        std::vector<SP<Proc::IDataVideo>> results;
        results.reserve(frames.size());
        for (const SP<Proc::IDataVideo>& frame : frames)
            results.push_back(frame ? document.ProcessRunner().Run(effects, frame, context) : frame);
        // Comes after the frames have been run, since RenderedShapes asks the removal stage for
        // its last cut and makes none itself.
        shapes = RenderedShapes(effects, withShapes, document.ProcessRunner(), context);
        frames.swap(results);
    });
    return shapes;
}

ShapeRendering::ShapeFrames ShapeRendering::RenderedShapes(const EffectsSettings& effects, bool withShapes,
                                                           EffectRunner& runner,
                                                           const EffectRunner::Context& context)
{
    ShapeFrames shapes;
    ShapeTablePtr table;
    {
        // The pointer taken here keeps the table alive after the lock is released, and the loops
        // below read that one table throughout.
        Lock lock(m_document.Mutex());
        table = m_currentTable();
    }
    const IEffectSettings::Ptr removal = BackgroundRemovalStage::FindRemoval(effects);
    if (removal) {
        const SP<Proc::IDataVideo> cut = m_removal.LastCut(removal.get());
        // The first foreground record is reused, saved or not, so its other values carry over;
        // without one a new record is made. Cloning keeps the new removal values out of the
        // current table.
        ShapeInfoBase::Ptr record;
        for (const ShapeEntry& entry : *table) {
            if (IsShapeKind(*entry.record, ShapeTypeForeground)) {
                record = entry.record->Clone();
                break;
            }
        }
        if (!record)
            record = ShapeInfoBase::Ptr(new ForegroundInfo(IToolsId::BackgroundRemove));
        // The record's own angle is handed back to it, so the new values do not reset its
        // rotation.
        BackgroundRemovalStage::SetRemovalValues(*record, BackgroundRemovalStage::ValuesOf(*removal),
                                                 record->position.angle);
        shapes.emplace_back(ShapeInfo(record), m_document.HandOut(cut));
    }
    if (withShapes) {
        for (const ShapeEntry& entry : *table) {
            // Unsaved shapes and those without a frame of their own are left out.
            if (entry.record->IsSaved() && entry.frame)
                shapes.emplace_back(ShapeInfo(entry.record->Clone()),
                                    m_document.HandOut(runner.Run(effects, entry.frame, context)));
        }
    }
    return shapes;
}

ShapeRendering::Applied ShapeRendering::Apply(const IShapeRenderer& renderer, const ShapeTable& table,
                                              SP<Proc::IDataVideo> image, SP<Proc::IDataVideo>& working)
{
    const Conf::FrameInfo original = *image->GetFrameInfo();
    // Follows the latest image through the loop and is cleared at the end. If a renderer or Place
    // throws, the caller still finds the last image reached in it.
    working = image;
    std::set<std::int32_t> rendered;
    bool collage = false;
    int dx = 0;
    int dy = 0;
    for (const ShapeEntry& entry : table) {
        if (!entry.record->IsSaved())
            continue;
        // Each shape is drawn on the image left by the one before, so table order decides what
        // lies on top.
        const IShapeRenderer::Result result =
            renderer.Render(SP<const Proc::IDataVideo>(image), ShapeInfo(entry.record->Clone()));
        if (!result.IsHandled())
            continue;
        int x = 0;
        int y = 0;
        // A renderer that hands back the image it was given, where it was, changes nothing.
        if (!ShapePictures::IsInPlace(*image, result))
            image = ShapePictures::Place(*image, result, x, y);
        working = image;
        // The offsets add up: if one shape grows the canvas by 50 on the left and the next by 20,
        // dx is 70 and the region below starts at -70 in the original image's coordinates.
        dx += x;
        dy += y;
        rendered.insert(entry.record->id);
        collage = collage || IsShapeKind(*entry.record, ShapeTypeCollage);
    }
    working = nullptr;
    // A null table tells the caller that no shape was rendered and its table still holds.
    if (rendered.empty())
        return Applied{image, nullptr, false};

    const Conf::FrameInfo& now = *image->GetFrameInfo();
    const bool moved = dx != 0 || dy != 0 || now.width != original.width || now.height != original.height;
    const ROI region{-dx, -dy, static_cast<std::int32_t>(now.width), static_cast<std::int32_t>(now.height)};
    // Copies the entries, but their records are still shared with the old table, so each record is
    // cloned before it is changed.
    auto changed = std::make_shared<ShapeTable>(table);
    for (ShapeEntry& entry : *changed) {
        if (!entry.record->IsSaved())
            continue;
        // A rendered collage takes the photographs with it, though their own ids may not be among
        // the rendered ones.
        const bool gone = rendered.count(entry.record->id) != 0 ||
                          (collage && IsShapeKind(*entry.record, ShapeTypeTranscalableImage));
        if (!gone && !moved)
            continue;
        ShapeInfoBase::Ptr record = entry.record->Clone();
        // A rendered shape keeps its entry but is no longer saved, so it is not drawn a second
        // time. The others are moved into the grown canvas's coordinates.
        if (gone)
            record->SetSaved(false);
        else
            record->Crop(original, region);
        entry.record = record;
    }
    return Applied{image, changed, collage};
}

SP<Proc::IDataVideo> ShapeRendering::FinishedFrame(const SP<Proc::IDataVideo>& frame, const ShapeTable& table)
{
    const ShapeEntry* collage = nullptr;
    std::vector<ShapePictures::CellPicture> cells;
    for (const ShapeEntry& entry : table) {
        if (!entry.record->IsSaved())
            continue;
        // Only the first saved collage counts; a later one fails the second test too and is passed
        // over.
        if (collage == nullptr && IsShapeKind(*entry.record, ShapeTypeCollage))
            collage = &entry;
        else if (entry.frame && IsShapeKind(*entry.record, ShapeTypeTranscalableImage))
            cells.push_back({&entry.record->ToTranscalableImageInfo().RenderingSettings(), entry.frame});
    }
    // Without a collage the caller gets its own frame back, not a copy.
    if (collage == nullptr)
        return frame;
    // The collage fills all of its canvas: the frame gives only its size.
    SP<Proc::IDataVideo> canvas = FrameTools::CreateFrame(FrameTools::WORKING_FORMAT, *frame->GetFrameInfo());
    // The cells point into the table's records, so the table has to stay unchanged until this call
    // is done.
    ShapePictures::ComposeCollage(*canvas, collage->record->ToCollageInfo().RenderingSettings(), cells);
    return canvas;
}

}  // namespace DovizIded
}  // namespace Zelbor
