/*
 * Picks the strategy for a run from an ordered list of lines, each pairing a test on the painter
 * with a factory. Choose walks the list from the front and lets the first matching line make the
 * stroke, so the order of lines decides between overlapping tests. Add puts its line at the front,
 * ahead of the built-in ones. Both work on one shared list, built on first use and guarded by its
 * own mutex.
 */
#include "Paint/Strokes/StrokeTable.h"

#include "Paint/Strokes/CloneStroke.h"
#include "Paint/Strokes/DabStroke.h"
#include "Paint/Strokes/EdgeRemoveStroke.h"
#include "Paint/Strokes/EffectBrushStroke.h"
#include "Paint/Strokes/NoStroke.h"
#include "Paint/Strokes/PackageStroke.h"
#include "Paint/Strokes/PolygonStroke.h"
#include "Paint/Strokes/RectangleStroke.h"
#include "Paint/Strokes/RemovalStroke.h"
#include "Paint/Strokes/WandStroke.h"
#include "Paint/Strokes/WarpStroke.h"

#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Painters/SettingsPainterClone.h>
#include <EditCore/Painters/SettingsPainterEdgeRemove.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderBase.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderWithErase.h>
#include <EditCore/Painters/SettingsPainterEffectBrush.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageBlendSource.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageOneInput.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageTwoInput.h>
#include <EditCore/Painters/SettingsPainterFace.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectLasso.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectPolygon.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectRectangle.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>
#include <EditCore/Painters/SettingsPainterSelBrush.h>
#include <EditCore/Painters/SettingsPainterSelBrushBackgroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelBrushForegroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelBrushNonIndexed.h>
#include <EditCore/Painters/SettingsPainterSelBrushRefineRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelEraser.h>
#include <EditCore/Painters/SettingsPainterSelEraserRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelLasso.h>
#include <EditCore/Painters/SettingsPainterSelPolygon.h>
#include <EditCore/Painters/SettingsPainterSelSmooth.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundErase.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundSelect.h>
#include <EditCore/Painters/SettingsPainterSelWand.h>

#include <mutex>

namespace Zelbor {
namespace DovizIded {
namespace {

using StrokeStrategyPtr = std::unique_ptr<IStrokeStrategy>;

// A line whose strategy takes no settings.
template <class Painter, class Stroke>
StrokeTable::Line PlainStrokeLine()
{
    // The factory ignores both arguments and makes a new stroke each time, so runs don't share
    // stroke state through the table.
    return StrokeTable::For<Painter>([](const ISettingsPainter&, const SettingsBrush&) -> StrokeStrategyPtr {
        return std::make_unique<Stroke>();
    });
}

// A line of selection strokes writing the brush's target value.
template <class Painter, class Stroke>
StrokeTable::Line MarkingStrokeLine(bool erase)
{
    // The flag is captured by value because the factory stays in the table long after this
    // function has returned.
    return StrokeTable::For<Painter>(
        [erase](const ISettingsPainter&, const SettingsBrush& brush) -> StrokeStrategyPtr {
            // The target index is read when the run's stroke is chosen, not when the table is
            // built, so each run gets the brush's value at that moment.
            return std::make_unique<Stroke>(brush.GetTargetIndex(), erase);
        });
}

// A line of dabs writing a fixed value; findObject: the object is found again from the marks.
template <class Painter>
StrokeTable::Line MarksStrokeLine(std::uint8_t value, bool erase, bool findObject)
{
    // The brush's target index is ignored here: value, erase and findObject are copied into the
    // factory and stay the same for every run this line serves.
    return StrokeTable::For<Painter>([=](const ISettingsPainter&, const SettingsBrush&) -> StrokeStrategyPtr {
        return std::make_unique<DabStroke>(value, erase, findObject);
    });
}

// The painter's class alone settles erasing, as the flag is fixed per line; among the built-in
// lines only SettingsPainterEffectBlenderWithErase passes true.
template <class Painter>
StrokeTable::Line EffectBrushStrokeLine(bool erase)
{
    return StrokeTable::For<Painter>(
        [erase](const ISettingsPainter&, const SettingsBrush&) -> StrokeStrategyPtr {
            return std::make_unique<EffectBrushStroke>(erase);
        });
}

// A line of effects-package runs, over the package and preset the painter names.
template <class Painter>
StrokeTable::Line PackageStrokeLine(PackageStroke::Kind kind)
{
    return StrokeTable::For<Painter>(
        [kind](const ISettingsPainter& painter, const SettingsBrush&) -> StrokeStrategyPtr {
            // A failed reference cast throws std::bad_cast, so the factory may only be handed a
            // painter its line has matched, as Choose does.
            const auto& package = dynamic_cast<const Painter&>(painter);
            // No continuation is passed, so these runs use the default, Latest, and go on from the
            // package's latest step in the image; RemovalStroke uses CurrentStep instead.
            return std::make_unique<PackageStroke>(kind, package.GetPackageName(), package.GetPresetId());
        });
}

// Keeps the list together with the mutex that guards it, so whoever reaches the lines has the lock
// at hand.
struct StrokeLines
{
    std::mutex mutex;
    // The first match wins, so a line with a narrower test must stand before a wider one that
    // accepts the same painter. The elements are copied out of the initializer list, so a Line has
    // to stay copyable, including what its functions capture.
    std::vector<StrokeTable::Line> lines = {
        PlainStrokeLine<SettingsPainterClone, CloneStroke>(),
        EffectBrushStrokeLine<SettingsPainterEffectBlenderWithErase>(true),
        EffectBrushStrokeLine<SettingsPainterEffectBlenderBase>(false),
        // The reshape brushes move the picture at once instead of blending effects in.
        StrokeTable::Line{[](const ISettingsPainter& painter) {
                              // The test meets painters of other classes too, so it casts a
                              // pointer and checks for null instead of casting a reference, which
                              // would throw.
                              const auto* brush = dynamic_cast<const SettingsPainterEffectBrush*>(&painter);
                              // An effect brush with neither warp flag falls through to the
                              // SettingsPainterEffectBrush line below. With the two lines swapped,
                              // that one could take the warp brushes first.
                              return brush != nullptr && (brush->IsClickWarp() || brush->IsDragWarp());
                          },
                          [](const ISettingsPainter& painter, const SettingsBrush&) -> StrokeStrategyPtr {
                              const auto& brush = dynamic_cast<const SettingsPainterEffectBrush&>(painter);
                              // Drag wins if both flags are set. When IsDragWarp is false, the
                              // test above has already established IsClickWarp, so Click needs no
                              // check of its own.
                              return std::make_unique<WarpStroke>(
                                  brush.IsDragWarp() ? WarpStroke::Kind::Drag : WarpStroke::Kind::Click);
                          }},
        EffectBrushStrokeLine<SettingsPainterEffectBrush>(false),
        EffectBrushStrokeLine<SettingsPainterFace>(false),
        PlainStrokeLine<SettingsPainterEdgeRemove, EdgeRemoveStroke>(),
        MarkingStrokeLine<SettingsPainterSelWand, WandStroke>(false),
        MarkingStrokeLine<SettingsPainterOneInputEffectRectangle, RectangleStroke>(false),
        MarkingStrokeLine<SettingsPainterOneInputEffectLasso, PolygonStroke>(false),
        MarkingStrokeLine<SettingsPainterOneInputEffectPolygon, PolygonStroke>(false),
        MarkingStrokeLine<SettingsPainterSelLasso, PolygonStroke>(false),
        MarkingStrokeLine<SettingsPainterSelPolygon, PolygonStroke>(false),
        PlainStrokeLine<SettingsPainterOneInputEffectStub, NoStroke>(),
        PackageStrokeLine<SettingsPainterEffectsPackageOneInput>(PackageStroke::Kind::Effects),
        PackageStrokeLine<SettingsPainterEffectsPackageBlendSource>(PackageStroke::Kind::Blend),
        // The background-removal sliders: runs over the removal of the current step.
        StrokeTable::For<SettingsPainterEffectsPackageTwoInput>(
            [](const ISettingsPainter& painter, const SettingsBrush&) -> StrokeStrategyPtr {
                // Only the package name is handed over; the RemovalStroke constructor sets the
                // kind and the continuation itself.
                return std::make_unique<RemovalStroke>(
                    dynamic_cast<const SettingsPainterEffectsPackageTwoInput&>(painter).GetPackageName());
            }),
        MarksStrokeLine<SettingsPainterSelBrushForegroundRemoveBackground>(
            BrushConstants::INDEX_SELECT_FOREGROUND, false, true),
        MarksStrokeLine<SettingsPainterSelBrushBackgroundRemoveBackground>(
            BrushConstants::INDEX_SELECT_BACKGROUND, false, true),
        // Erases marks; what was found is found again from the marks left.
        MarksStrokeLine<SettingsPainterSelEraserRemoveBackground>(SettingsBrush::PLAIN_SELECTION, true, true),
        MarksStrokeLine<SettingsPainterSelBrushRefineRemoveBackground>(
            BrushConstants::INDEX_SELECT_REFINE_EDGE, false, false),
        MarksStrokeLine<SettingsPainterSelSmoothRemoveBackgroundSelect>(BrushConstants::INDEX_SELECT_FOUND,
                                                                        false, false),
        MarksStrokeLine<SettingsPainterSelSmoothRemoveBackgroundErase>(BrushConstants::INDEX_SELECT_FOUND,
                                                                       true, false),
        MarkingStrokeLine<SettingsPainterSelEraser, DabStroke>(true),
        StrokeTable::For<SettingsPainterSelSmooth>(
            [](const ISettingsPainter& painter, const SettingsBrush& brush) -> StrokeStrategyPtr {
                // Erasing is asked of the painter for each run, which MarkingStrokeLine can't do
                // because its flag is fixed when the table is built. The final false means the
                // object isn't searched for again.
                return std::make_unique<DabStroke>(
                    brush.GetTargetIndex(), dynamic_cast<const SettingsPainterSelSmooth&>(painter).IsErase(),
                    false);
            }),
        MarkingStrokeLine<SettingsPainterSelBrush, DabStroke>(false),
        MarkingStrokeLine<SettingsPainterSelBrushNonIndexed, DabStroke>(false),
    };
};

// The local static is built once, on the first call, even when threads race for it. Add therefore
// also works from static initialisers in other source files, whatever order they run in.
StrokeLines& TheStrokeLines()
{
    static StrokeLines lines;
    return lines;
}

}  // namespace

// Returns a new strategy that the caller owns.
std::unique_ptr<IStrokeStrategy> StrokeTable::Choose(const ISettingsPainter& painter,
                                                     const SettingsBrush& brush)
{
    StrokeLines& table = TheStrokeLines();
    // The lock is held while the line's test and factory run, so neither may call Choose or Add:
    // std::mutex isn't recursive.
    std::lock_guard<std::mutex> lock(table.mutex);
    for (const Line& line : table.lines) {
        if (line.matches(painter))
            return line.make(painter, brush);
    }
    // An unmatched painter gets a stroke that ignores points, not a null pointer.
    return std::make_unique<NoStroke>();
}

void StrokeTable::Add(Line line)
{
    StrokeLines& table = TheStrokeLines();
    std::lock_guard<std::mutex> lock(table.mutex);
    // Later additions come first: adding A and then B gives B, A, then the built-in lines. The
    // insertion moves elements, which would break a Choose loop in progress without the lock.
    table.lines.insert(table.lines.begin(), std::move(line));
}

}  // namespace DovizIded
}  // namespace Zelbor
