#pragma once

#include <TirvaneText/TirvaneTextExport.h>

#include <TirvaneText/SceneItems/BalloonItem.h>
#include <TirvaneText/SceneItems/ItemRecordGroup.h>

#include <EditCore/Shapes/BalloonInfo.h>
#include <EditCore/Shapes/ShapeInfo.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

// The scene group of a speech balloon: the balloon drawing, a grip at the bottom-right corner that
// resizes and turns, side resizers, and a close button at the top-left corner that stays upright. An
// unsized balloon takes a default size from its picture; a balloon asked to fit a text (fitToText) grows
// until the text fits its picture's text area. Dragged balloons do not cling to the picture's edges.
class TIRVANETEXT_EXPORT BalloonGroupItem : public ItemRecordGroup<BalloonItem, DovizIded::BalloonInfo>
{
    Q_OBJECT

public:
    // The group creator of balloons, without a parent item; DovizIdedShapeInfoBadCast for another kind.
    static ISceneItem* Create(QGraphicsView& view, DovizIded::IDovizIdedDrawer& shapes,
                              const DovizIded::ShapeInfo& record);

    BalloonGroupItem(QGraphicsView& view, DovizIded::IDovizIdedDrawer& shapes,
                     const DovizIded::BalloonInfo& record, QGraphicsItem* parent);
    ~BalloonGroupItem() override;

    void SetEnabled(bool on) override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void SetPosition() override { ShapeGroupBase::SetPosition(); }
    void SetPosition(const Conf::FrameInfo& frame) override;
    void Setup(const DovizIded::ShapeInfoBase& record) override;
    void SetOpacity(int value) override;
    void SetRotation(int angle) override;
    void Close() override;
    const IMetrics& GetMetrics() const override;
    void Resize(double delta, const QPointF& anchor) override;
    void Resize(const QSizeF& delta, const QPointF& shift) override;
    void Rotate(double delta) override;

    BalloonItem* GetBalloonItem() const { return m_item; }

    // Gives a balloon record about to be stored its size on the frame: the default size when unsized, the
    // size around its text when asked to fit one (fitToText, then cleared). So the new balloon is stored
    // as one step, which one undo takes back. False when the record needs no size.
    static bool SizeBeforeStoring(DovizIded::BalloonInfo& record, const Conf::FrameInfo& frame);

private:
    class Metrics;

    // Sizes an unsized balloon from its picture, or fits a sized one around its text; then hands the
    // record to the document.
    void AdjustInitialSize();
    // The sizing of AdjustInitialSize on a record, with the picture of the given balloon; false when the
    // record is sized and fits no text.
    static bool FitSize(const BalloonItem& balloon, DovizIded::BalloonInfo& record,
                        const Conf::FrameInfo& frame);

    std::unique_ptr<Metrics> m_metrics;
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
