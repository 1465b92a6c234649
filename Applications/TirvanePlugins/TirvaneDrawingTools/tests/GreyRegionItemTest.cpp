// Dimming outside the lasso selection: nothing without sections, holes for cutting sections, a region
// that starts empty when the first section adds, odd-even filling, and the rectangle following the scene.
#include <TirvaneDrawingTools/SceneItems/GreyRegionItem.h>

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QtMath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

QPolygon Square(int left, int top, int right, int bottom)
{
    return QPolygon({QPoint(left, top), QPoint(right, top), QPoint(right, bottom), QPoint(left, bottom)});
}

// Stepping 144 degrees from the top point visits every second corner of a pentagon, so the outline
// crosses itself and winds twice round the centre. Odd-even filling therefore counts the centre as
// outside and the five tips as inside.
QPolygon Pentagram(const QPoint& centre, int radius)
{
    QPolygon star;
    for (int k = 0; k < 5; ++k) {
        const double angle = -M_PI / 2 + k * 4 * M_PI / 5;
        star.append(centre + QPoint(qRound(radius * std::cos(angle)), qRound(radius * std::sin(angle))));
    }
    return star;
}

struct GreyStage
{
    GreyStage() { scene.setSceneRect(0, 0, 100, 100); }

    // No transform is set, so for an item at the origin an image pixel is the scene point with the
    // same coordinates. The item gets null for the style option and the widget.
    QImage Paint(GreyRegionItem& item)
    {
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        item.paint(&painter, nullptr, nullptr);
        // Ending the painter here leaves none active on the image when it is returned.
        painter.end();
        return image;
    }

    QGraphicsScene scene;
};

// The background is white, grey 255, so a value under 160 means the item darkened the pixel.
bool Dimmed(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 160;
}

TEST(GreyRegionItemTest, SectionsDimOrCut)
{
    struct Probe
    {
        QPoint point;
        bool dimmed;
    };
    struct Case
    {
        const char* name;
        GreyRegionItem::Sections sections;
        std::vector<Probe> probes;
    };
    // A first section that cuts starts from the whole rectangle, one that adds starts from
    // nothing, so (5, 5) is dimmed in the second case and clear in the third. In the star (50, 12)
    // lies in the top tip and is cut, while the centre stays dimmed.
    const Case cases[] = {
        {"no sections", {}, {{{5, 5}, false}, {{50, 50}, false}}},
        {"one cutting section",
         {{Square(20, 20, 60, 60), false}},
         {{{5, 5}, true}, {{95, 95}, true}, {{40, 40}, false}}},
        {"first section adds",
         {{Square(20, 20, 80, 80), true}, {Square(40, 40, 60, 60), false}},
         {{{5, 5}, false}, {{30, 30}, true}, {{50, 50}, false}}},
        {"odd-even star",
         {{Pentagram(QPoint(50, 50), 45), false}},
         {{{50, 50}, true}, {{50, 12}, false}, {{2, 98}, true}}},
    };
    for (const Case& c : cases) {
        GreyStage stage;
        auto* item = new GreyRegionItem;
        // The scene takes ownership and deletes the item with the stage at the end of each round.
        // Adding comes before Update because Update takes the rectangle from the scene.
        stage.scene.addItem(item);
        GreyRegionItem::Sections sections = c.sections;
        item->Update(std::move(sections));
        const QImage image = stage.Paint(*item);
        for (const Probe& probe : c.probes)
            EXPECT_EQ(Dimmed(image, probe.point.x(), probe.point.y()), probe.dimmed)
                << c.name << " at " << probe.point.x() << "," << probe.point.y();
    }
}

TEST(GreyRegionItemTest, RectangleFollowsTheSceneOnUpdate)
{
    GreyRegionItem item;
    item.Update({{Square(1, 1, 5, 5), false}});
    // Without a scene the rectangle stays empty, yet the sections are kept.
    EXPECT_EQ(item.rect(), QRectF());
    EXPECT_EQ(item.GetSections().size(), 1u);
    EXPECT_EQ(item.zValue(), 0.0);

    GreyStage stage;
    stage.scene.addItem(&item);
    item.Update({});
    EXPECT_EQ(item.rect(), QRectF(0, 0, 100, 100));
    EXPECT_TRUE(item.GetSections().empty());
    EXPECT_FALSE(Dimmed(stage.Paint(item), 5, 5));
    // The stage is destroyed before the item, and a scene deletes the items it still holds, so
    // this stack object has to leave it first.
    stage.scene.removeItem(&item);
}

}  // namespace
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
