#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

class QGraphicsItem;
class QPointF;

namespace Zelbor {
namespace Tirvane {

class IAdjustableGeometry;
class IGraphicsItem;
class IPositionable;
class IShapeGroup;
class IShapeItem;

// Virtual base of every item the drawing tools put on the workspace scene.
class TIRVANEUTIL_EXPORT ISceneItem
{
public:
    // The item as a graphics item (never null).
    virtual QGraphicsItem* GetGraphicsItem() = 0;
    virtual const QGraphicsItem* GetGraphicsItem() const = 0;

    // The group item the item belongs to; null for an item of its own.
    virtual ISceneItem* GetGroupItem();
    virtual const ISceneItem* GetGroupItem() const;
    // The item's graphics side; null unless the item offers one.
    virtual IGraphicsItem* ToGraphicsItem();
    virtual const IGraphicsItem* ToGraphicsItem() const;
    // The item as the drawing of one shape record; null unless the item draws one.
    virtual IShapeItem* ToShapeItem();
    virtual const IShapeItem* ToShapeItem() const;
    // The item as a shape group; null unless the item is one.
    virtual IShapeGroup* ToShapeGroup();
    virtual const IShapeGroup* ToShapeGroup() const;
    // The item's placement relative to its group; null when it has none.
    virtual IPositionable* ToPositionable();
    virtual const IPositionable* ToPositionable() const;
    // The item's stretching over its group; null when it has none.
    virtual IAdjustableGeometry* ToAdjustableGeometry();
    virtual const IAdjustableGeometry* ToAdjustableGeometry() const;

    virtual ~ISceneItem();
};

// The graphics-item side of a scene item.
class TIRVANEUTIL_EXPORT IGraphicsItem
{
public:
    virtual QGraphicsItem* GetGraphics() = 0;
    virtual const QGraphicsItem* GetGraphics() const = 0;

    virtual ~IGraphicsItem();
};

// A child item that places itself relative to its group's bounds.
class TIRVANEUTIL_EXPORT IPositionable
{
public:
    virtual void SetPosition() const = 0;

    virtual ~IPositionable();
};

// A proxy widget that stretches over its group at the view's zoom.
class TIRVANEUTIL_EXPORT IAdjustableGeometry
{
public:
    virtual void AdjustGeometryToGroup() const = 0;
    virtual void SetPos(const QPointF& position) = 0;

    virtual ~IAdjustableGeometry();
};

// An item that can be closed (a shape group removes its shape, a button closes what it stands for).
class TIRVANEUTIL_EXPORT IClosable
{
public:
    virtual void Close() = 0;

    virtual ~IClosable();
};

// An item that can be opened (a button opens what it stands for).
class TIRVANEUTIL_EXPORT IOpenable
{
public:
    virtual void Open() = 0;

    virtual ~IOpenable();
};

// A group member that undoes its group's rotation for itself (a grip or button that stays upright).
class TIRVANEUTIL_EXPORT INonRotatable
{
public:
    virtual void CancelRotation() = 0;

    virtual ~INonRotatable();
};

}  // namespace Tirvane
}  // namespace Zelbor
