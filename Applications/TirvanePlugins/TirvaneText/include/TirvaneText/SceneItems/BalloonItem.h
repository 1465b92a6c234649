#pragma once

#include <TirvaneText/SceneItems/SceneItem.h>
#include <TirvaneText/TirvaneTextExport.h>

#include <EditCore/Shapes/BalloonInfo.h>
#include <EditCore/Shapes/ShapeInfo.h>

#include <MediaCore/Frames/FrameInfo.h>

#include <QGraphicsItemGroup>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

// The picture of a balloon preset (UTF-8 text); empty, with a warning, for a name that is no preset or
// a picture that cannot be read.
TIRVANETEXT_EXPORT QString ReadSvgData(const std::string& name);

// The drawing of a balloon record: its preset's SVG picture in the record's colour, at the record's size
// relative to the frame (the picture's own size while the balloon is not sized yet).
class TIRVANETEXT_EXPORT BalloonItem : public QGraphicsItemGroup,
                                       public SceneItem,
                                       public virtual IGraphicsItem
{
public:
    // The scene-item factory's creator for balloons; DovizIdedShapeInfoBadCast for another kind.
    static ISceneItem* Create(const DovizIded::ShapeInfo& record, ISceneItem* groupItem);

    BalloonItem(const DovizIded::BalloonInfo& record, ISceneItem* groupItem, QGraphicsItem* parent = nullptr);
    ~BalloonItem() override;

    // ISceneItem, IGraphicsItem
    QGraphicsItem* GetGraphicsItem() override { return this; }
    const QGraphicsItem* GetGraphicsItem() const override { return this; }
    IGraphicsItem* ToGraphicsItem() override { return this; }
    const IGraphicsItem* ToGraphicsItem() const override { return this; }
    QGraphicsItem* GetGraphics() override { return this; }
    const QGraphicsItem* GetGraphics() const override { return this; }

    // IShapeItem: grows the diagonal by twice delta at the same aspect (0 places it again at the record's
    // size); Setup takes a BalloonInfo (DovizIdedShapeInfoBadCast otherwise).
    void Resize(double delta) override;
    void Setup(const DovizIded::ShapeInfoBase& record) override;
    const DovizIded::ShapeInfoBase& Settings() const override;
    DovizIded::ShapeInfoBase& Settings();
    const DovizIded::BalloonInfo& SettingsTyped() const;
    DovizIded::BalloonInfo& SettingsTyped();

    // The fill's alpha; drawn at the next Setup.
    void SetOpacity(int value);
    // Grows the size by (dw, dh) frame pixels.
    void Resize(double dw, double dh);
    // Sets the size in pixels of the frame.
    void ResizeImpl(const Conf::FrameInfo& frame, double width, double height);

    // The picture's rectangle as drawn, with its adjustable points (the corners of its text area, and the
    // allowed height-to-width ratios) in the same units.
    QRectF GetSourceBoundingRect() const;
    int GetAdjustablePointCount() const;
    QPointF GetAdjustablePointPos(int index) const;
    // Point 2 in the picture's own units, where its x and y are the smallest and the largest height-to-width
    // ratio the balloon may take (not scaled with the drawing as the corner points are).
    QPointF GetAspectLimits() const;
    // The name whose picture is loaded.
    const std::string& LoadedName() const;

    QRectF boundingRect() const override;

private:
    // The frame's width and height, from the owning group.
    QSizeF FrameSize() const;
    void SetDrawnSize(double width, double height, const QSizeF& frame);

    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
