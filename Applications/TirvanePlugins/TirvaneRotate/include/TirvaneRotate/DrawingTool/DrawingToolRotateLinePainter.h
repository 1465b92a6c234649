#pragma once

#include <TirvaneRotate/TirvaneRotateExport.h>

#include <TirvaneUtil/DrawingTools/DrawingTool.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <MediaCore/Frames/FrameInfo.h>

#include <cstdint>

class QPainter;
class QPaintDevice;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRotate {

// The guide grid of the rotate tool's drawing tools, in dashed white lines over the image: the image's
// border with its thirds (sparse), or a fine grid of 9 × 9 cells of the image as it enters the rotate
// package, centred on the image (dense), or nothing (empty). The lines span the frame the view shows.
class TIRVANEROTATE_EXPORT DrawingToolRotateLinePainter : public DrawingTool,
                                                          public virtual DrawerEventHandlerUI
{
    Q_OBJECT

public:
    using LineRoutine = void (DrawingToolRotateLinePainter::*)(QGraphicsView&, QPainter&) const;

    DrawingToolRotateLinePainter(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolRotateLinePainter() override;

    std::uint32_t CellWidth() const { return m_cellWidth; }
    std::uint32_t CellHeight() const { return m_cellHeight; }
    bool TooSmall() const { return m_tooSmall; }

protected:
    void PaintLines(QGraphicsView& view, QPaintDevice* device) const;
    void PaintLinesSparse(QGraphicsView& view, QPainter& painter) const;
    void PaintLinesDense(QGraphicsView& view, QPainter& painter) const;
    void PaintLinesEmpty(QGraphicsView& view, QPainter& painter) const;
    // The cells and the too-small flag from the frame of the rotate package, else the current frame.
    void OnFrameUpdated();

    void HandleFrameInternal(const DrawerEventFrame& event) override;
    // A preview of the picture at its own size gives the size the lines span.
    void HandleFrameTemporaryInternal(const DrawerEventFrameTemporary& event) override;

    Conf::FrameInfo m_frameInfo;
    LineRoutine m_lineRoutine = &DrawingToolRotateLinePainter::PaintLinesSparse;

private:
    std::uint32_t m_cellWidth = 0;
    std::uint32_t m_cellHeight = 0;
    bool m_tooSmall = false;
};

}  // namespace TirvaneRotate
}  // namespace Tirvane
}  // namespace Zelbor
