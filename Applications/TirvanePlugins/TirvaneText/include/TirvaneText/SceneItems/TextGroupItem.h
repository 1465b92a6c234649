#pragma once

#include <TirvaneText/TirvaneTextExport.h>

#include <TirvaneText/SceneItems/ItemRecordGroup.h>
#include <TirvaneText/SceneItems/TextItem.h>

#include <EditCore/Shapes/ShapeInfo.h>
#include <EditCore/Shapes/TextInfo.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

// The scene group of a text shape: the text item in the middle, a grip at the bottom-right corner that
// resizes (through the font size) and turns, and a close button at the top-left corner that stays upright.
class TIRVANETEXT_EXPORT TextGroupItem : public ItemRecordGroup<TextItem, DovizIded::TextInfo>
{
    Q_OBJECT

public:
    // The group creator of texts, without a parent item; DovizIdedShapeInfoBadCast for another kind.
    static ISceneItem* Create(QGraphicsView& view, DovizIded::IDovizIdedDrawer& shapes,
                              const DovizIded::ShapeInfo& record);

    TextGroupItem(QGraphicsView& view, DovizIded::IDovizIdedDrawer& shapes, const DovizIded::TextInfo& record,
                  QGraphicsItem* parent);
    ~TextGroupItem() override;

    void SetEnabled(bool on) override;
    QRectF boundingRect() const override;
    void SetChildrenPosition() override;
    void Setup(const DovizIded::ShapeInfoBase& record) override;
    void SetOpacity(int value) override;
    void SetRotation(int angle) override;
    void Close() override;
    const IMetrics& GetMetrics() const override;
    void Resize(double amount, const QPointF& anchor) override;
    void Resize(const QSizeF&, const QPointF&) override {}
    void Rotate(double delta) override;

    void StartEdit() const;
    TextItem* GetTextItem() const { return m_item; }

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
