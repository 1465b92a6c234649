/*
 * Replaces the lasso's outlines, which may cross themselves and one another, by the boundaries of
 * the region they select together. Combine is the main entry: it splits the current outline where
 * it crosses itself, drops a lone outline that encloses nothing and passes the rest to Merge.
 * Merge computes the boundaries geometrically, or through a painted mask if that throws, and
 * refills the shared set. Because the old outlines are destroyed on the way, Combine remembers the
 * current point by its position and looks it up again on leaving.
 */
#include "DrawingTools/LassoMagnetic/OutlineCombiner.h"

#include "DrawingTools/LassoMagnetic/CurrentOutline.h"
#include "DrawingTools/LassoMagnetic/ScopeExit.h"

#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/ContourToOutline.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/Helper.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoPolygonsHelper.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PolygonSection.h>

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaRuntime/Runtime/CoreManager.h>
#include <PictureParams/SettingsEffectDrawContours.h>
#include <PictureParams/SettingsEffectFindContours.h>

#include <glog/logging.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

std::vector<Proc::Geometry::Point<int>> ToContour(const QPolygon& outline)
{
    std::vector<Proc::Geometry::Point<int>> contour;
    contour.reserve(size_t(outline.size()));
    for (const QPoint& p : outline)
        contour.push_back({p.x(), p.y()});
    return contour;
}

// The outlines painted in order into a mask of the image (adding ones white, others black) and its
// traced regions made the set's outlines: outer boundaries with minus0, holes the opposite, and so on.
void MergeThroughMask(LassoPolygonsHelper& set, QGraphicsView& view, ICallBackHelper& callback,
                      const Proc::IDataVideo& imageFrame, const Proc::IDataVideo* alphaFrame,
                      const std::vector<FlaggedOutline>& outlines, bool minus0, const PinPoints& pins,
                      QPolygon& keyPoints)
{
    Core::CoreManager& runtime = Core::CoreManager::Instance();
    SP<Proc::IDataVideo> mask =
        runtime.GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_GRAY8, imageFrame.GetFrameInfo());
    mask->Fill(Proc::Color::Black(0));
    const SP<Proc::IOneInputEffectVideo> drawing = runtime.GetEffectFactory()->CreateOneInputEffect(
        Proc::SettingsEffectDrawContours::CLASS_ID, Proc::ImplNames::DEFAULT, {});
    // Order matters, since a later outline paints over earlier ones: an area added, cut and added
    // again ends up white. White stands for minus0, so when the first outline subtracts, it is the
    // subtracting ones that are painted white.
    for (const auto& [outline, minus] : outlines) {
        if (outline.isEmpty())
            continue;
        const Proc::Color colour = minus == minus0 ? Proc::Color::White(0) : Proc::Color::Black(0);
        drawing->SetSettings(Proc::SettingsEffectDrawContours(ToContour(outline), colour));
        drawing->Process(mask);
    }

    // The selection survives only if some pixel is set both in the mask and in the alpha plane.
    // The loops run over the alpha frame's size, so the mask must be at least as large.
    if (alphaFrame) {
        const Proc::IDataVideo& alpha = *alphaFrame;
        const Proc::IDataVideo& maskFrame = *mask;
        const Proc::ConstPlane alphaPlane = alpha.GetPlane(0);
        const Proc::ConstPlane maskPlane = maskFrame.GetPlane(0);
        const int width = alpha.GetFrameInfo()->width, height = alpha.GetFrameInfo()->height;
        bool visible = false;
        for (int y = 0; y < height && !visible; ++y) {
            const std::uint8_t* alphaRow = alphaPlane.GetOffsetPtr(0, std::uint32_t(y));
            const std::uint8_t* maskRow = maskPlane.GetOffsetPtr(0, std::uint32_t(y));
            for (int x = 0; x < width; ++x)
                if (maskRow[x] != 0 && alphaRow[x] != 0) {
                    visible = true;
                    break;
                }
        }
        if (!visible)
            mask.reset();
    }
    // The old buttons must be in the store before new outlines are added. The guard removes the
    // leftovers on the early returns below as well.
    set.ClearKeepingButtons();
    ScopeExit dropKept([&set] { set.DropKeptButtons(); });
    if (!mask)
        return;

    Proc::SettingsEffectFindContours finderSettings({}, Proc::SettingsEffectFindContours::ApproxType(1));
    finderSettings.Flag = 1;
    const SP<Proc::IOneInputEffectVideo> finder = runtime.GetEffectFactory()->CreateOneInputEffect(
        Proc::SettingsEffectFindContours::CLASS_ID, Proc::ImplNames::DEFAULT, {});
    finder->SetSettings(finderSettings);
    finder->Process(mask);
    const Proc::SettingsEffectFindContours found =
        dynamic_cast<const Proc::SettingsEffectFindContours&>(finder->GetSettingsBase());
    if (found.Contours.empty())
        return;

    const auto& hierarchy = found.Hierarchy;
    int root = -1;
    // As used here, the four numbers of a hierarchy entry are the next and previous contour on the
    // same level, the first child and the parent, with -1 for none. The start is therefore the
    // first contour of the top level.
    for (size_t i = 0; i < hierarchy.size() && root < 0; ++i)
        if (hierarchy[i][1] == -1 && hierarchy[i][3] == -1)
            root = int(i);
    std::vector<std::pair<int, bool>> traversal;
    std::deque<std::pair<int, bool>> queue;
    if (root >= 0)
        queue.emplace_back(root, minus0);
    // Only the first contour of a level queues its siblings, so none is queued twice. If A has the
    // sibling B and the hole H, the order is A, B, H with the flags f, f, !f, which puts a
    // boundary ahead of the holes inside it.
    while (!queue.empty()) {
        const auto [c, f] = queue.front();
        queue.pop_front();
        traversal.emplace_back(c, f);
        if (hierarchy[size_t(c)][1] == -1)
            for (int k = hierarchy[size_t(c)][0]; k != -1; k = hierarchy[size_t(k)][0])
                queue.emplace_back(k, f);
        if (hierarchy[size_t(c)][2] != -1)
            queue.emplace_back(hierarchy[size_t(c)][2], !f);
    }
    for (const auto& [c, f] : traversal) {
        const auto& contour = found.Contours[size_t(c)];
        // Fewer than three points enclose no area. The contour's children are already in the
        // traversal and are not lost with it.
        if (contour.size() < 3)
            continue;
        const QPolygon outline = ContourToOutline(contour, pins, keyPoints);
        if (outline.size() > 2)
            set.Add(view, callback, f, outline, keyPoints);
    }
}

}  // namespace

// The set and the view are held by reference and must outlive this object.
OutlineCombiner::OutlineCombiner(LassoPolygonsHelper& set, QGraphicsView& view, ICallBackHelper& callback)
    : m_set(set), m_view(view), m_callback(callback)
{
}

// Rows are swept with the edges that cross them, so the work follows the region's rows and its boundary,
// and ends at the first visible pixel.
bool OutlineCombiner::CoversVisiblePixel(const std::vector<FlaggedOutline>& boundaries, bool minus0,
                                         const Proc::IDataVideo& alphaFrame)
{
    const Conf::FrameInfo* info = alphaFrame.GetFrameInfo();
    if (!info)
        return false;
    const int width = int(info->width), height = int(info->height);
    const Proc::ConstPlane plane = alphaFrame.GetPlane(0);
    // Boundary points may lie outside the frame; they count as not visible and the plane is not
    // read there.
    auto visible = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && plane.GetOffsetPtr(0, std::uint32_t(y))[x] != 0;
    };

    struct Edge
    {
        double x0, y0, x1, y1;
    };
    std::vector<Edge> edges;
    for (const auto& [ring, minus] : boundaries) {
        const int n = ring.size();
        for (int i = 0; i < n; ++i) {
            const QPoint a = ring[i], b = ring[i + 1 == n ? 0 : i + 1];
            // The pixels on the region's outer boundaries belong to it, so they are tested
            // directly, which also catches parts too thin for the row sweep. Hole boundaries are
            // not walked here.
            if (minus == minus0) {
                // Stepping along the longer axis leaves no gaps: from (0,0) to (4,2) it takes 4
                // steps and tests (0,0), (1,1), (2,1) and (3,2), leaving the end to the next edge.
                // A repeated point gives 0 steps, so nothing is divided by zero.
                const int steps = qMax(qAbs(b.x() - a.x()), qAbs(b.y() - a.y()));
                for (int k = 0; k < steps; ++k)
                    if (visible(a.x() + qRound(double(b.x() - a.x()) * k / steps),
                                a.y() + qRound(double(b.y() - a.y()) * k / steps)))
                        return true;
            }
            // Edges are stored with the upper end first. Horizontal ones are left out, as they
            // would make the division for the crossing below a division by zero.
            if (a.y() != b.y())
                edges.push_back(a.y() < b.y()
                                    ? Edge{double(a.x()), double(a.y()), double(b.x()), double(b.y())}
                                    : Edge{double(b.x()), double(b.y()), double(a.x()), double(a.y())});
        }
    }
    // Sorting by upper end lets the sweep take in new edges by only moving next forward.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    std::vector<const Edge*> active;
    std::vector<double> crossings;
    size_t next = 0;
    const int firstRow = edges.empty() ? 0 : qMax(0, int(std::ceil(edges.front().y0)));
    for (int y = firstRow; y < height && (next < edges.size() || !active.empty()); ++y) {
        while (next < edges.size() && edges[next].y0 <= y)
            active.push_back(&edges[next++]);
        // An edge counts from its upper row up to, but not including, its lower one. Where one
        // edge ends and the next goes on down at row 4, only the second is active there, so the
        // crossings still come in pairs.
        active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->y1 <= y; }),
                     active.end());
        crossings.clear();
        for (const Edge* e : active)
            crossings.push_back(e->x0 + (y - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0));
        std::sort(crossings.begin(), crossings.end());
        const std::uint8_t* row = plane.GetOffsetPtr(0, std::uint32_t(y));
        // The crossings of outer boundaries and holes share one sorted list, and the stretches
        // between pairs are inside. With crossings 0, 3, 6 and 10 the pixels 0 to 3 and 6 to 10
        // are tested, and the hole between them is skipped.
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const int from = qMax(0, int(std::ceil(crossings[k])));
            const int to = qMin(width - 1, int(std::floor(crossings[k + 1])));
            for (int x = from; x <= to; ++x)
                if (row[x] != 0)
                    return true;
        }
    }
    return false;
}

bool OutlineCombiner::SplitSelfCrossing(LassoPolygon& polygon, bool finishReached)
{
    QPolygon outline = polygon.ToPolygon(false);
    const bool minus = polygon.isMinus();
    const bool label = polygon.GetOrientation();
    OutlineSections result = PolygonSection(outline, label);
    const QPolygon& repeated = result.first;
    std::vector<OutlineSection>& sections = result.second;
    // Without repeated points the outline does not need splitting. If its only section has the
    // other label, orientation and minus flag are turned together; Combine later compares the
    // orientation with the one it saw before.
    if (repeated.isEmpty()) {
        if (sections.size() == 1 && sections.front().second != label) {
            polygon.SetOrientation(!label);
            polygon.SetMinus(!minus);
        }
        return false;
    }
    const auto& polygons = m_set.Polygons();
    int index = -1;
    for (size_t i = 0; i < polygons.size(); ++i)
        if (polygons[i].data() == &polygon)
            index = int(i);
    // An outline outside the set is not ours to replace.
    if (index < 0)
        return false;
    // Whatever is needed from the polygon is copied before Remove, which may destroy it; the
    // reference must not be used after that.
    const QPolygon keyPoints = polygon.ToPolygon(true) + repeated;
    m_set.Remove(index, true);
    for (const auto& [section, sectionLabel] : sections) {
        // While drawing goes on, a loop labelled the other way gets the opposite flag: an adding
        // figure of eight gives one adding and one subtracting section. Once the finish is
        // reached, both keep the outline's own flag.
        const bool sectionMinus = finishReached || sectionLabel == label ? minus : !minus;
        // The sections take the old outline's place in order, because later outlines act on the
        // result of earlier ones.
        m_set.Insert(index++, m_view, m_callback, sectionMinus, section, keyPoints);
    }
    return true;
}

void OutlineCombiner::Merge(const Proc::IDataVideo& image, const Proc::IDataVideo* alpha, bool minus0)
{
    const auto& polygons = m_set.Polygons();
    PinPoints pins;
    std::vector<QPolygon> outlines;
    for (const auto& polygon : polygons)
        outlines.push_back(polygon->ToPolygon(false));
    for (const QPoint& crossing : CrossingsBetweenOutlines(outlines))
        pins.insert(crossing);
    // This must run while pins holds only the crossings. The loop below adds the remaining outline
    // points to it, and they would otherwise all become key points.
    QPolygon keyPoints;
    for (const QPoint& p : pins)
        keyPoints << p;
    std::vector<FlaggedOutline> flagged;
    for (size_t i = 0; i < polygons.size(); ++i) {
        keyPoints += polygons[i]->ToPolygon(true);
        for (const QPoint& p : outlines[i])
            pins.insert(p);
        flagged.emplace_back(outlines[i], polygons[i]->isMinus());
    }

    const Conf::FrameInfo* info = image.GetFrameInfo();
    // Without frame information the rectangle is empty, MergeOutlines returns nothing and the set
    // ends up empty.
    const QRect frame(0, 0, info ? int(info->width) : 0, info ? int(info->height) : 0);
    std::vector<FlaggedOutline> boundaries;
    try {
        // The set is still untouched here, so after an exception the fallback starts from the full
        // list of outlines.
        boundaries = MergeOutlines(flagged, minus0, frame);
    } catch (const std::exception& error) {
        // Outlines the geometry cannot combine are painted and traced instead.
        LOG(WARNING) << "The lasso outlines are merged through a mask: " << error.what();
        MergeThroughMask(m_set, m_view, m_callback, image, alpha, flagged, minus0, pins, keyPoints);
        return;
    }
    // A selection that covers no visible pixel is dropped whole: with no boundaries left, the set
    // is only cleared.
    if (alpha && !CoversVisiblePixel(boundaries, minus0, *alpha))
        boundaries.clear();
    std::vector<QPolygon> merged;
    std::vector<bool> mergedMinus;
    for (const auto& [ring, minus] : boundaries) {
        QPolygon outline = RingToOutline(ring, pins, keyPoints);
        // The flag is stored only together with its outline, which keeps the two lists in step.
        if (outline.size() > 2) {
            merged.push_back(std::move(outline));
            mergedMinus.push_back(minus);
        }
    }
    m_set.ClearKeepingButtons();
    ScopeExit dropKept([this] { m_set.DropKeptButtons(); });
    // This has to stand between the clearing, which fills the store, and the adding, which draws
    // on it. Buttons at points of the merged outlines stay placed, and others become spare unless
    // the pointer is over them.
    m_set.SpareKeptButtons(merged);
    for (size_t i = 0; i < merged.size(); ++i)
        m_set.Add(m_view, m_callback, mergedMinus[i], merged[i], keyPoints);
}

void OutlineCombiner::Combine(CurrentOutline& current, const Proc::IDataVideo* image,
                              const Proc::IDataVideo* alpha, bool finishReached)
{
    // This refers to the live list, so the size checks below see what the split and the clearing
    // have done to it.
    const auto& polygons = m_set.Polygons();
    if (polygons.empty())
        return;
    std::optional<QPoint> saved;
    if (current.HasCurrentPoint())
        saved = current.current->at(current.currentIndex).pos;
    // Both values are read before the split, which may replace the first outline.
    const bool minus0 = polygons.front()->isMinus();
    const bool label0 = polygons.front()->GetOrientation();
    // Runs on every exit from here on. A saved point that no longer exists is replaced by the last
    // point of the last outline, and an empty set leaves no current outline.
    ScopeExit restore([this, &current, saved] {
        const auto& list = m_set.Polygons();
        if (saved) {
            const auto [polygon, index] = m_set.FindCurrentPoint(*saved);
            current.Set(index, polygon.data());
        } else if (list.empty()) {
            current.Set(-1, nullptr);
        } else {
            current.Set(list.back()->GetCount() - 1, list.back().data());
        }
    });

    if (current.current)
        SplitSelfCrossing(*current.current, finishReached);
    // A split that yields no sections removes the outline without a replacement.
    if (polygons.empty()) {
        m_set.Clear(true);
        return;
    }
    if (polygons.size() == 1) {
        const QPolygon outline = polygons.front()->ToPolygon(false);
        // A lone outline is dropped if its area is zero or the split has turned its orientation.
        if (polygons.front()->GetOrientation() != label0 || Helper::GetPolygonArea2(outline) == 0)
            m_set.Clear(true);
        // One outline has nothing to merge with, but with an alpha frame it goes on, so that Merge
        // can drop it if it covers nothing visible.
        if (!alpha)
            return;
    }
    // Without an image there is no frame to clip to, so the outlines stay split but unmerged.
    if (!image)
        return;

    Merge(*image, alpha, minus0);
}

bool OutlineCombiner::EnclosesLaterOutline(const LassoPolygonsHelper::PolygonList& polygons, int index)
{
    if (index < 0 || index >= int(polygons.size()) - 1)
        return false;
    const QPolygon outer = polygons[size_t(index)]->ToPolygon(false);
    const QRect r = outer.boundingRect();
    for (size_t k = size_t(index) + 1; k < polygons.size(); ++k) {
        const QPolygon inner = polygons[k]->ToPolygon(false);
        // The bounding boxes rule out most candidates cheaply. Only the first point is then
        // tested, which is enough as long as the outlines do not cross each other.
        if (!inner.isEmpty() && r.contains(inner.boundingRect()) &&
            outer.containsPoint(inner.front(), Qt::OddEvenFill))
            return true;
    }
    return false;
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
