#pragma once

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoPolygonsHelper.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/MergeOutlines.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <vector>

class QGraphicsView;

namespace Zelbor {
namespace Proc {
class IDataVideo;
}  // namespace Proc
namespace Tirvane {
namespace TirvaneDrawingTools {

class CurrentOutline;
class ICallBackHelper;
class LassoPolygon;

// Makes the magnetic lasso's outlines one selection again after a change: an outline that crosses itself
// is cut into its loops, and crossing outlines are merged into the boundaries of what they select. The
// merge is done on the outlines' geometry, and through a painted and traced mask of the image where the
// geometry cannot combine them. Where the image has transparent pixels, a selection that covers none of
// its visible pixels is dropped.
class TIRVANEDRAWINGTOOLS_EXPORT OutlineCombiner
{
public:
    OutlineCombiner(LassoPolygonsHelper& set, QGraphicsView& view, ICallBackHelper& callback);

    // Replaces the set's outline polygon by its loops where it crosses itself (true then). An outline
    // without crossings that turned round is flipped to keep its meaning. finishReached: the outline was
    // closed at its start, so every loop keeps the outline's adding or subtracting.
    bool SplitSelfCrossing(LassoPolygon& polygon, bool finishReached);
    // Merges the set's outlines in the image's frame (alpha: its alpha plane, null when it is opaque);
    // minus0 is the first outline's subtracting.
    void Merge(const Proc::IDataVideo& image, const Proc::IDataVideo* alpha, bool minus0);

    // After a change: the current outline cut into its loops where it crosses itself, a lone outline that
    // turned round or encloses nothing dropped, and the outlines merged (image: the frame, null before
    // there is one; alpha: its alpha plane, null when opaque). The current point stays where it was, else
    // the last point of the last outline becomes current.
    void Combine(CurrentOutline& current, const Proc::IDataVideo* image, const Proc::IDataVideo* alpha,
                 bool finishReached);
    // Whether an outline after the one at index lies inside it.
    static bool EnclosesLaterOutline(const LassoPolygonsHelper::PolygonList& polygons, int index);
    // Whether the region the boundaries enclose (odd rule), its outer boundaries included, holds a pixel
    // whose alpha is not 0.
    static bool CoversVisiblePixel(const std::vector<FlaggedOutline>& boundaries, bool minus0,
                                   const Proc::IDataVideo& alphaFrame);

private:
    LassoPolygonsHelper& m_set;
    QGraphicsView& m_view;
    ICallBackHelper& m_callback;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
