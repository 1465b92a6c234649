#pragma once

// A real document with the collage drawing tool on it, the bus probe, and the layouts the tests use.
#include "CollageBusProbe.h"

#include <TirvaneCollage/DrawingTool/DrawingToolCollage.h>
#include <TirvaneCollage/Image/CollageImageHelper.h>
#include <TirvaneCollage/RudidPlugin.h>
#include <TirvaneCollage/SceneItems/CollageImageGroupItem.h>
#include <TirvaneCollage/UI/CollageToolWidget.h>

#include <TirvaneDrawingTools/SceneItems/AddItem.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Shapes/TranscalableImageInfo.h>

#include <ImageQt/Images/ImageUtils.h>

#include <Testing/ToolDocumentFixture.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// The layout of two cells one above the other ("TwoCells1": a 2 x 2 grid of 1632 pixels).
inline DovizIded::CollageInfo TwoCellsLayout()
{
    DovizIded::CollageInfo info(DovizIded::IToolsId::Collage);
    info.name = "TwoCells1";
    auto& layout = info.RenderingSettings();
    layout.Rows = 2;
    layout.Cols = 2;
    layout.CellWidth = 1632;
    layout.Width = 0.2;
    layout.Radius = 0.1;
    layout.Color = Proc::Color(255, 255, 255, 255);
    layout.Cells = {{0, 1}, {2, 3}};
    layout.Items.resize(2);
    return info;
}

inline DovizIded::CollageInfo FourCells()
{
    DovizIded::CollageInfo info = TwoCellsLayout();
    info.name = "FourCells1";
    info.RenderingSettings().Cells = {{0}, {1}, {2}, {3}};
    info.RenderingSettings().Items.resize(4);
    return info;
}

inline SP<Proc::IDataVideo> FlatFrame(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return Util::ImageUtils::ImageToFrame(image);
}

class CollageDocument : public Testing::ToolDocumentFixture<RudidPlugin, DrawingToolCollage>
{
protected:
    void SetUp() override
    {
        ToolDocumentFixture::SetUp();
        // The collage mode current, with the document's opening events settled.
        Start(PaintTools::COLLAGE);
    }

    SP<DovizIded::IDovizIdedDrawer> Drawer() const { return document->Drawer(); }

    // Sends a layout as the panel does and waits until the cells stand.
    void StartCollage(const DovizIded::CollageInfo& layout)
    {
        bus.setCollage(layout, true);
        const std::size_t cells = layout.RenderingSettings().Cells.size();
        ASSERT_TRUE(WaitFor([&] { return VisibleCells() == cells && tool->GetCollageItem(); }));
    }

    std::size_t VisibleCells() const
    {
        std::size_t count = 0;
        for (CollageImageGroupItem* cell : tool->GetImageItems())
            count += cell->isVisible();
        return count;
    }

    CollageImageGroupItem* Cell(unsigned index) const
    {
        for (CollageImageGroupItem* cell : tool->GetImageItems()) {
            if (cell->GetIndex() == index && cell->isVisible())
                return cell;
        }
        return nullptr;
    }

    std::vector<DovizIded::ShapeInfo> CellRecords() const
    {
        return Drawer()->GetShapes(DovizIded::ShapeTypeTranscalableImage);
    }

    // Gives a cell a photograph as the cell does, and waits for the document's answer.
    void PutPhoto(unsigned index, const SP<Proc::IDataVideo>& frame)
    {
        CollageImageGroupItem* cell = Cell(index);
        ASSERT_NE(cell, nullptr);
        const int before = Drawer()->GetShapeImageRevision(cell->GetSettings().id, -1);
        Drawer()->ChangeShape(DovizIded::ShapeInfo(cell->GetPlacement().GetSettingsForFrame(frame)), frame);
        ASSERT_TRUE(WaitFor([&] {
            return Drawer()->GetShapeImageRevision(cell->GetSettings().id, -1) != before &&
                   cell->GetPlacement().HasImage() && cell->GetPlacement().IsPictureReady();
        }));
    }

    CollageBusProbe bus;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
