/*
 * Picks the next point of a magnetic outline by searching a short line of pixels that crosses the
 * way from the last point to the cursor at its middle. Next() settles cases in a fixed order:
 * cursor too near, image corner, nothing on the image, image border, and last the strongest step
 * in sample value. The image size is read once, at construction, and stays 0 by 0 without frame
 * info, so that Inside() then refuses each point.
 */
#include "DrawingTools/LassoMagnetic/EdgeSnap.h"

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IDataVideo.h>

#include <QVector2D>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

EdgeSnap::EdgeSnap(const Proc::IDataVideo& frame) : m_frame(frame)
{
    if (const Conf::FrameInfo* info = frame.GetFrameInfo()) {
        m_width = int(info->width);
        m_height = int(info->height);
    }
}

bool EdgeSnap::Inside(const QPoint& p) const
{
    return p.x() >= 0 && p.x() < m_width && p.y() >= 0 && p.y() < m_height;
}

bool EdgeSnap::OnBorder(const QPoint& p) const
{
    return p.x() == 0 || p.y() == 0 || p.x() == m_width - 1 || p.y() == m_height - 1;
}

std::optional<QPoint> EdgeSnap::Corner(const QPoint& p) const
{
    const int w = m_width, h = m_height;
    if (p.x() <= 0 && p.y() <= 0)
        return QPoint(0, 0);
    if (p.x() <= 0 && p.y() >= h - 1)
        return QPoint(0, h - 1);
    if (p.x() >= w - 1 && p.y() <= 0)
        return QPoint(w - 1, 0);
    if (p.x() >= w - 1 && p.y() >= h - 1)
        return QPoint(w - 1, h - 1);
    return std::nullopt;
}

std::optional<EdgeSnap::Step> EdgeSnap::Next(const QPoint& from, const QPoint& cursor, double reach) const
{
    const QVector2D d(float(cursor.x() - from.x()), float(cursor.y() - from.y()));
    if (reach > double(d.length()))
        return std::nullopt;
    const float midX = float(from.x() + cursor.x()) * 0.5f;
    const float midY = float(from.y() + cursor.y()) * 0.5f;
    const QPoint m(qRound(midX), qRound(midY));
    if (const std::optional<QPoint> corner = Corner(m))
        return Step{*corner, false};

    // The pixels across the way, from one side to the other through the halfway point.
    const QVector2D n = QVector2D(d.y(), -d.x()).normalized();
    // Kept in order along the crossing line, one side growing at the back and the other at the
    // front, so that neighbours in the deque are neighbours in the image.
    std::deque<QPoint> samples;
    if (Inside(m))
        samples.push_back(m);
    // Offsets grow by half a pixel: a reach of 10 runs i from 0 to 9 and ends 4.5 pixels out on
    // each side. Half steps often round to the pixel just stored, hence the comparison with the
    // end of the deque.
    for (int i = 0; double(i) < reach; ++i) {
        const float ox = n.x() * float(i) * 0.5f;
        const float oy = n.y() * float(i) * 0.5f;
        const QPoint a(qRound(midX + ox), qRound(midY + oy));
        if (Inside(a) && (samples.empty() || samples.back() != a))
            samples.push_back(a);
        const QPoint b(qRound(midX - ox), qRound(midY - oy));
        if (Inside(b) && (samples.empty() || samples.front() != b))
            samples.push_front(b);
    }
    if (samples.empty())
        return Step{m, true};
    if (OnBorder(samples.front()))
        return Step{samples.front(), false};
    if (OnBorder(samples.back()))
        return Step{samples.back(), false};

    // The first of the two neighbours with the largest step in any plane; the halfway point when all
    // are alike.
    QPoint best = m;
    int strongest = 0;
    for (int k = 0; k < 3; ++k) {
        const Proc::ConstPlane plane = m_frame.GetPlane(k);
        auto sample = [&plane](const QPoint& p) {
            return int(*plane.GetOffsetPtr(std::uint32_t(p.x()), std::uint32_t(p.y())));
        };
        // Values 10, 12, 90, 91 give steps of 2, 78 and 1, so the second sample wins. The strict
        // comparison keeps the earlier pair on a tie, also across planes.
        for (size_t j = 0; j + 1 < samples.size(); ++j) {
            const int delta = std::abs(sample(samples[j + 1]) - sample(samples[j]));
            if (delta > strongest) {
                strongest = delta;
                best = samples[j];
            }
        }
    }
    return Step{best, false};
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
