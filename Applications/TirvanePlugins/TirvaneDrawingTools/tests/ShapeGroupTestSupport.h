#pragma once

// What the shape group tests share: a shape store that records the commits a group makes and answers
// its records back, and a small concrete group whose main item is an ellipse with one grip.

#include "DrawingToolsTestSupport.h"
#include "RecordingDrawer.h"

#include <TirvaneDrawingTools/SceneItems/SceneGraphicsItemT.h>
#include <TirvaneDrawingTools/SceneItems/ShapeGroupBase.h>

#include <TirvaneUtil/DrawingTools/SceneItemFactory.h>
#include <TirvaneUtil/UI/SceneItems/IShapeItem.h>
#include <TirvaneUtil/Utils/Mapping/MetricsBase.h>

#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Shapes/GroupInfo.h>
#include <EditCore/Shapes/TextInfo.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/throw_exception.hpp>

#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>

#include <map>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {

// A shape store of a frame of a given size: it records ApplyShape, ApplyShapes and ReapplyShape, keeps
// the records it was given and may throw a core error on the next commit.
class ShapeStore : public RecordingDrawer
{
public:
    ShapeStore(std::uint32_t width, std::uint32_t height)
    {
        m_frame.width = width;
        m_frame.height = height;
    }

    struct Commit
    {
        std::string call;
        std::vector<DovizIded::ShapeInfo> records;
    };
    std::vector<Commit> commits;
    // The next commit throws a core error instead.
    bool failNext = false;
    std::map<std::int32_t, DovizIded::ShapeInfo> stored;

    void Keep(const DovizIded::ShapeInfoBase& record) { stored[record.id] = DovizIded::ShapeInfo(record); }

    void ApplyShape(const DovizIded::ShapeInfo& shape, DovizIded::ShapeInfoBase::Ptr& result) override
    {
        Record("ApplyShape", {shape.Clone()});
        result = shape.Clone().GetImpl();
    }
    void ReapplyShape(const DovizIded::ShapeInfo& shape, DovizIded::ShapeInfoBase::Ptr& result) override
    {
        Record("ReapplyShape", {shape.Clone()});
        result = shape.Clone().GetImpl();
    }
    void ApplyShapes(const std::vector<DovizIded::ShapeInfo>& shapes) override
    {
        std::vector<DovizIded::ShapeInfo> copies;
        for (const auto& shape : shapes)
            copies.push_back(shape.Clone());
        Record("ApplyShapes", copies);
    }
    DovizIded::ShapeInfo GetShape(std::int32_t id, int) const override
    {
        const auto found = stored.find(id);
        return found == stored.end() ? DovizIded::ShapeInfo() : found->second.Clone();
    }
    DovizIded::DocumentFrameInfo GetFrameInfo(int) const override { return m_frame; }
    DovizIded::DocumentFrameInfo GetFrameInfo() const override { return m_frame; }
    void SetFrameInfo(const DovizIded::DocumentFrameInfo& info) override { m_frame = info; }

private:
    void Record(const std::string& call, const std::vector<DovizIded::ShapeInfo>& records)
    {
        commits.push_back({call, records});
        if (failNext) {
            failNext = false;
            BOOST_THROW_EXCEPTION(AddStack(DovizIded::DovizIdedException("the store is full")));
        }
        for (const auto& record : records)
            Keep(*record);
    }

    DovizIded::DocumentFrameInfo m_frame;
};

using EllipseItem = TirvaneDrawingTools::SceneGraphicsItemT<QGraphicsEllipseItem>;
using RectItem = TirvaneDrawingTools::SceneGraphicsItemT<QGraphicsRectItem>;

class TestMetrics : public MetricsBase
{
public:
    TestMetrics() : MetricsBase(QSizeF(2, 2)) {}
    double minDiagonal() const override { return calculateDiagonal(m_minSize); }
    QSizeF size() const override { return current; }

    QSizeF current{1, 1};
};

// A group drawn as an ellipse of the given size, with one corner grip; Close hides it and commits the
// record as removed.
class TestGroup : public TirvaneDrawingTools::ShapeGroupBase
{
public:
    TestGroup(QGraphicsView& view, DovizIded::IDovizIdedDrawer& shapes,
              const DovizIded::ShapeInfoBase& record, const QSizeF& size = QSizeF(100, 100))
        : ShapeGroupBase(view, shapes, nullptr), m_record(record)
    {
        main = new EllipseItem(this, QRectF(QPointF(0, 0), size));
        grip = new RectItem(this, QRectF(0, 0, 8, 8));
        main->setPen(Qt::NoPen);
        grip->setPen(Qt::NoPen);
        AddItem(SceneItemType::MainItem, main);
        AddItem(SceneItemType::CornerResizer, grip);
        view.scene()->addItem(this);
        SetStackOrder(m_record->stackOrder);
        SetPosition();
        m_metrics.current = size;
    }

    using ShapeGroupBase::keyPressEvent;

    void Setup(const DovizIded::ShapeInfoBase& record) override
    {
        m_record = DovizIded::ShapeInfo(record);
        SetStackOrder(m_record->stackOrder);
    }
    const DovizIded::ShapeInfoBase& GetSettings() const override { return *m_record; }
    DovizIded::ShapeInfoBase& GetSettings() override { return *m_record; }
    void Open() override { ++opened; }
    void SetOpacity(int) override {}
    void SetRotation(int) override {}
    void Close() override
    {
        main->setVisible(false);
        m_record->saved = false;
        Apply();
    }
    const IMetrics& GetMetrics() const override { return m_metrics; }
    QSizeF Size() const { return m_metrics.current; }
    void Rotate(double delta) override { RotateGroup(rotation() + delta); }
    void Resize(double delta, const QPointF&) override
    {
        resizes.push_back(delta);
        diagonal += delta;
    }
    // Side grips: the steps and grip points they hand over; the metrics follow the size.
    void Resize(const QSizeF& delta, const QPointF& gripPoint) override
    {
        sideResizes.emplace_back(delta, gripPoint);
        m_metrics.current += delta;
        aspectGap -= delta.width() + delta.height();
    }
    std::pair<double, double> GetDirectionToOriginalAspect() const override { return {aspectGap, aspectGap}; }
    // Towards the natural diagonal while the group is scaled uniformly; nowhere otherwise.
    std::pair<double, double> GetDirectionToOriginalSize() const override
    {
        if (!uniform || naturalDiagonal == 0.0)
            return {0.0, 0.0};
        return {naturalDiagonal - diagonal, naturalDiagonal - diagonal};
    }

    EllipseItem* main = nullptr;
    int opened = 0;
    std::vector<double> resizes;
    std::vector<std::pair<QSizeF, QPointF>> sideResizes;
    // What is left to equal scales, shrinking by every step; 0 for a group without aspect magnet.
    double aspectGap = 0.0;
    double diagonal = 0.0;
    double naturalDiagonal = 0.0;
    bool uniform = true;
    RectItem* grip = nullptr;

private:
    DovizIded::ShapeInfo m_record;
    TestMetrics m_metrics;
};

// The drawing of one text record: a rectangle of a fixed size that keeps the record it was last given.
class MemberItem : public TirvaneDrawingTools::SceneGraphicsItemT<QGraphicsRectItem>, public IShapeItem
{
public:
    MemberItem(ISceneItem* owner, const DovizIded::ShapeInfoBase& record,
               const QSizeF& size = QSizeF(100, 60))
        : SceneGraphicsItemT(owner), m_record(record)
    {
        setRect(QRectF(QPointF(0, 0), size));
        setPen(Qt::NoPen);
        setBrush(Qt::gray);
    }

    IShapeItem* ToShapeItem() override { return this; }
    const IShapeItem* ToShapeItem() const override { return this; }
    void Setup(const DovizIded::ShapeInfoBase& record) override
    {
        m_record = DovizIded::ShapeInfo(record);
        ++setups;
    }
    void Resize(double) override {}
    const DovizIded::ShapeInfoBase& Settings() const override { return *m_record; }

    int setups = 0;

private:
    DovizIded::ShapeInfo m_record;
};

// Makes the scene-item factory build text records as member items.
inline void RegisterMemberItems()
{
    static const SceneItemFactory::ShapeRegistrator registrator(
        DovizIded::ShapeTypeText, [](const DovizIded::ShapeInfo& record, ISceneItem* owner) -> ISceneItem* {
            return new MemberItem(owner, *record);
        });
}

// A text group: one member item that shows the group's record; Close commits the record as removed.
class MemberGroup : public TirvaneDrawingTools::ShapeGroupBase
{
public:
    MemberGroup(QGraphicsView& view, DovizIded::IDovizIdedDrawer& shapes,
                const DovizIded::ShapeInfoBase& record)
        : ShapeGroupBase(view, shapes, nullptr), m_record(record.Clone())
    {
        member = new MemberItem(this, *m_record);
        AddItem(SceneItemType::MainItem, member);
        SetStackOrder(m_record->stackOrder);
        SetPosition();
    }

    void Setup(const DovizIded::ShapeInfoBase& record) override
    {
        m_record = DovizIded::ShapeInfo(record);
        member->Setup(record);
        setVisible(m_record->saved);
        SetStackOrder(m_record->stackOrder);
        SetPosition();
        ++setups;
    }
    const DovizIded::ShapeInfoBase& GetSettings() const override { return *m_record; }
    DovizIded::ShapeInfoBase& GetSettings() override { return *m_record; }
    void SetOpacity(int) override {}
    void SetRotation(int) override {}
    void Close() override
    {
        m_record->saved = false;
        Apply();
    }
    const IMetrics& GetMetrics() const override { return m_metrics; }
    void Rotate(double) override {}
    void Resize(double, const QPointF&) override {}
    void Resize(const QSizeF&, const QPointF&) override {}

    MemberItem* member = nullptr;
    int setups = 0;

private:
    DovizIded::ShapeInfo m_record;
    TestMetrics m_metrics;
};

// A record of a shape group (kind 2048) or a text (kind 1) with an id, a centre in pixels of the frame,
// an angle and a stack order.
template <class Info = DovizIded::TextInfo>
DovizIded::ShapeInfo MakeRecord(std::int32_t id, const QPointF& centre, const QSizeF& frame,
                                double angle = 0.0, double stackOrder = 20.0)
{
    Info record;
    record.SetCurrentTool(DovizIded::IToolsId::Text);
    record.id = id;
    record.position.x = centre.x() / frame.width();
    record.position.y = centre.y() / frame.height();
    record.position.angle = angle;
    record.position.flag = true;
    record.stackOrder = stackOrder;
    return DovizIded::ShapeInfo(record);
}

}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
