/*
 * Turns an outline drawn with a selection base into a mask selection that can be moved, copied,
 * cut or deleted. The selection itself is m_contours; the outline items in m_paths are only its
 * picture and are rebuilt from it. New and moved selections go through ProcessSelection, which
 * shows them and enables the Edit actions, and Cleanup undoes both. A mouse drag shifts only the
 * drawn outline until the button is released, while arrow keys shift the selection at once.
 */
#pragma once

#include <TirvaneCopyPaste/DrawingTools/DrawingToolCopyEventer.h>

#include <TirvaneDrawingTools/DrawingTools/IDrawingToolSelectArea.h>
#include <TirvaneDrawingTools/SceneItems/PathItem.h>

#include <TirvaneUtil/Utils/KeyCodes.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/CutSettings.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Shapes/IMaskContours.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <QContextMenuEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QPointF>

#include <cmath>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

// A selection tool over a selection base T (the freehand or polygonal lasso, or the rectangle): the
// outline T draws becomes a selection of the editing core, shown by its outline items, dragged with the
// mouse or nudged with the arrow keys inside the image, and copied to the clipboard, cut or deleted.
//
// T gives the outline list (m_paths, ClearPaths), its Cleanup and the selection-owner callbacks.
template <class T>
class DrawingToolCopy : public T, public DrawingToolCopyEventer
{
public:
    // A class template cannot carry Q_OBJECT, so the signals and slots come from the plain class
    // DrawingToolCopyEventer.
    DrawingToolCopy(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer) : T(view, drawer) {}

    ~DrawingToolCopy() override
    {
        // The view must outlive the tool, since its viewport is asked to repaint here.
        this->m_view.viewport()->update();
        m_contours.reset();
    }

    // IDrawingTool
    bool HandleKeyPressEvent(QKeyEvent* event) override
    {
        if (m_contours && IsArrowMoveEvent(event)) {
            // One unit per key event, cut down by GetConstrainedShift. The key counts as handled
            // even if no movement is left.
            const QPoint step = ArrowStep(event->key());
            const DovizIded::IMaskContours::Point allowed =
                m_contours->GetConstrainedShift(step.x(), step.y());
            m_contours->Shift(allowed.x, allowed.y);
            RebuildOutline();
            this->m_view.viewport()->update();
            return true;
        }
        return T::HandleKeyPressEvent(event);
    }

    bool HandleKeyReleaseEvent(QKeyEvent* event) override
    {
        if (m_contours && IsArrowMoveEvent(event)) {
            // A held key sends repeated releases too; only the real one processes the selection,
            // so a long nudge is counted once.
            if (!event->isAutoRepeat())
                ProcessSelection();
            return true;
        }
        return false;
    }

    // Swallows the context menu while a drag is in progress.
    bool HandleContextMenuEvent(QContextMenuEvent*) override { return m_moving; }

    bool HandleMousePressEvent(QMouseEvent* event) override
    {
        const QPointF scene = this->m_view.mapToScene(event->pos());
        // Must run before m_areaPlace is read, which otherwise holds the result for an earlier
        // point.
        ProcessAreaPlace(scene);
        const bool inside = m_areaPlace == IDrawingToolSelectArea::AREA_INSIDE;
        if (event->button() == Qt::RightButton) {
            // A right click outside the selection, or during a drag, offers no actions.
            emit selectedAreaClickedInside(inside && !m_moving ? COPY_CUT_DELETE : MenuActionType(0));
            return true;
        }
        if (event->button() != Qt::LeftButton)
            return true;
        m_start = scene;
        m_current = scene;
        // A left press inside starts a drag; one outside goes on to the base, which may begin a
        // new outline.
        m_moving = inside;
        if (inside)
            return true;
        return T::HandleMousePressEvent(event);
    }

    bool HandleMouseMoveEvent(QMouseEvent* event) override
    {
        const QPointF scene = this->m_view.mapToScene(event->pos());
        ProcessAreaPlace(scene);
        if (!m_moving)
            return T::HandleMouseMoveEvent(event);
        // Measured from the press point each time, not from the last move. With a start of (100,
        // 100), a pointer at (130, 90) and only 20 allowed to the right, m_current is (120, 90).
        m_current = m_start + AllowedOffset(scene);
        RebuildOutline();
        this->m_view.viewport()->update();
        return true;
    }

    bool HandleMouseReleaseEvent(QMouseEvent* event) override
    {
        const QPointF scene = this->m_view.mapToScene(event->pos());
        ProcessAreaPlace(scene);
        // Releasing another button during a drag does not end it.
        if (!m_moving || event->button() != Qt::LeftButton)
            return T::HandleMouseReleaseEvent(event);
        // Cleared before the outline is rebuilt: RebuildOutline adds the drag offset while this is
        // set, so a selection shifted by 20 would be drawn 40 away.
        m_moving = false;
        // Worked out before the shift below, because the allowed offset depends on where the
        // selection still is.
        m_current = m_start + AllowedOffset(scene);
        const QPointF offset = m_current - m_start;
        // The offset is whole by origin, but subtracting a fractional start can leave it slightly
        // off; rounding restores it.
        if (m_contours)
            m_contours->Shift(static_cast<int>(std::lround(offset.x())),
                              static_cast<int>(std::lround(offset.y())));
        ProcessSelection();
        this->m_view.viewport()->update();
        return true;
    }

    void updateCursor() override { T::updateCursor(); }

    // IDrawingToolSelectArea
    void HandlePointFirst(const QPoint&) override { Cleanup(); }
    // Single points need no work here, as the outline is read whole at the last one.
    void HandlePoint(const QPoint&) override {}
    void HandlePointLast(const QPoint&) override
    {
        const DovizIded::IMaskContours::Contour outline = this->Contour();
        // Fewer than three points enclose no area, so no selection is made from them.
        if (outline.size() < 3)
            return;
        m_contours = this->m_drawer->CreateMaskContours(outline);
        ProcessSelection();
    }
    int GetAreaPlace() const override { return m_areaPlace; }

    // The selection base's clean-up, with the selection dropped.
    void Cleanup() override
    {
        // The selection is dropped before the base cleans up, so nothing called from there finds
        // it. m_areaPlace keeps its value until the next hit test.
        m_moving = false;
        m_contours.reset();
        T::Cleanup();
        ClearContour();
        this->m_view.viewport()->update();
        emit copyEnabled(MenuActionType(0));
    }

    // The statistics value of the tool's type.
    virtual std::string GetTrackToolType() const = 0;

    // The hit test of a scene point against the selection (see GetAreaPlace).
    void ProcessAreaPlace(const QPointF& scene)
    {
        // During a drag the point counts as inside without a test, since m_contours still lies at
        // the old place.
        int place = IDrawingToolSelectArea::AREA_OUTSIDE;
        if (m_moving)
            place = IDrawingToolSelectArea::AREA_INSIDE;
        else if (m_contours && m_contours->Contains(RoundHalfUp(scene.x()), RoundHalfUp(scene.y())))
            place = IDrawingToolSelectArea::AREA_INSIDE;
        // The cursor is touched only when the place changes, not on every mouse move.
        if (place != m_areaPlace) {
            m_areaPlace = place;
            T::updateCursor();
        }
    }

    // Bus actions
    void ResetSelection() override { Cleanup(); }
    // Drops only the drawn outline; m_contours stays.
    void ClearContour() override { this->ClearPaths(true); }

    void Copy() override
    {
        if (!m_contours)
            return;
        // With false the items stay in m_paths, so ShowOutline can put the same ones back
        // afterwards.
        this->ClearPaths(false);
        emit copyFrameToClipboard(m_contours->GetAreaImage());
        emit trackEventString(DovizIded::IStatisticsEventHandler::NAME_COPYPASTE_APPLIED,
                              {{DovizIded::IStatisticsEventHandler::KEY_ACTION_NAME,
                                DovizIded::IStatisticsEventHandler::VAL_COPYPASTE_ACTION_NAME_COPY}});
        ShowOutline();
    }

    void Cut() override
    {
        if (!m_contours)
            return;
        this->ClearPaths(false);
        // The image is taken before the cut is applied, and Cleanup comes after both because it
        // resets the contours they use.
        emit copyFrameToClipboard(m_contours->GetAreaImage());
        ApplyCut();
        Cleanup();
        emit trackEventString(DovizIded::IStatisticsEventHandler::NAME_COPYPASTE_APPLIED,
                              {{DovizIded::IStatisticsEventHandler::KEY_ACTION_NAME,
                                DovizIded::IStatisticsEventHandler::VAL_COPYPASTE_ACTION_NAME_CUT}});
    }

    void Remove() override
    {
        if (!m_contours)
            return;
        ApplyCut();
        Cleanup();
        emit trackEventString(DovizIded::IStatisticsEventHandler::NAME_COPYPASTE_APPLIED,
                              {{DovizIded::IStatisticsEventHandler::KEY_ACTION_NAME,
                                DovizIded::IStatisticsEventHandler::VAL_COPYPASTE_ACTION_NAME_DELETE}});
    }

    const SP<DovizIded::IMaskContours>& GetContours() const { return m_contours; }
    bool IsMoving() const { return m_moving; }

protected:
    // Takes new contours (null: none) and processes them.
    void SetContours(const SP<DovizIded::IMaskContours>& contours) { m_contours = contours; }

    // A selection change: cleans up an empty one, else shows it, enables the Edit actions and counts it.
    void ProcessSelection()
    {
        // SetContours only stores its argument, so this has to run afterwards for the new
        // selection to show.
        if (!m_contours || !m_contours->HasArea())
            Cleanup();
        // Cleanup has reset m_contours, so this one test covers both a missing selection and one
        // without area.
        if (!m_contours) {
            emit copyEnabled(MenuActionType(0));
            return;
        }
        RebuildOutline();
        emit copyEnabled(COPY_CUT_DELETE);
        emit trackEventString(DovizIded::IStatisticsEventHandler::NAME_SELECTON_TOOL_APPLIED,
                              {{DovizIded::IStatisticsEventHandler::KEY_TOOL_TYPE, GetTrackToolType()}});
    }

    // The outline items again from the selection's outlines, moved by a drag in progress.
    void RebuildOutline()
    {
        if (!m_contours)
            return;
        const DovizIded::IMaskContours::Contours contours = m_contours->GetContours(0, 0, 0);
        // Without outlines to draw, the present items are left alone.
        if (contours.empty())
            return;
        const QPointF offset = m_moving ? m_current - m_start : QPointF();
        // Old items go first; otherwise m_paths would hold both the old and the new outline.
        this->ClearPaths(true);
        for (const DovizIded::IMaskContours::Contour& contour : contours) {
            auto path = std::make_unique<TirvaneDrawingTools::PathItem>(this->m_view, false);
            for (const DovizIded::IMaskContours::Point& point : contour)
                path->AddPoint(
                    QPoint(static_cast<int>(point.x + offset.x()), static_cast<int>(point.y + offset.y())));
            path->Close();
            this->m_paths.push_back(std::move(path));
        }
        ShowOutline();
    }

    void ShowOutline()
    {
        QGraphicsScene* scene = this->m_view.scene();
        if (!scene)
            return;
        // The items stay owned by m_paths, and a graphics item leaves its scene when deleted.
        // Items already in the scene are skipped, as Copy and RebuildOutline both end here.
        for (const std::unique_ptr<TirvaneDrawingTools::PathItem>& path : this->m_paths)
            if (path->scene() != scene)
                scene->addItem(path.get());
    }

    // The drag offset from the start to a scene point that the selection may move by.
    QPointF AllowedOffset(const QPointF& scene) const
    {
        if (!m_contours)
            return QPointF();
        // The wish is rounded to whole units before it is limited: (30.6, -10.2) asks for (31,
        // -10).
        const QPointF wanted = scene - m_start;
        const DovizIded::IMaskContours::Point allowed = m_contours->GetConstrainedShift(
            static_cast<int>(std::lround(wanted.x())), static_cast<int>(std::lround(wanted.y())));
        return QPointF(allowed.x, allowed.y);
    }

    void ApplyCut()
    {
        // Needs a selection; Cut and Remove return early without one.
        DovizIded::EffectsSettings package(DovizIded::CutSettings::Create(m_contours));
        this->m_drawer->ApplyEffectsSettings(package, {});
    }

    // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::lround would
    // give -3.
    static int RoundHalfUp(double value) { return static_cast<int>(std::floor(value + 0.5)); }

    // Y grows downwards, so Up is -1. Any other key gives a zero step.
    static QPoint ArrowStep(int key)
    {
        switch (key) {
            case Qt::Key_Left:
                return QPoint(-1, 0);
            case Qt::Key_Up:
                return QPoint(0, -1);
            case Qt::Key_Right:
                return QPoint(1, 0);
            case Qt::Key_Down:
                return QPoint(0, 1);
            default:
                return QPoint();
        }
    }

    // Null means that nothing is selected.
    SP<DovizIded::IMaskContours> m_contours;
    bool m_moving = false;
    // The press point and the limited drag point, both in scene coordinates; their difference
    // counts only while m_moving is set.
    QPointF m_start;
    QPointF m_current;
    // Holds this value only until the first hit test, which sets inside or outside.
    int m_areaPlace = IDrawingToolSelectArea::AREA_NO_SELECTION;
};

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
