#pragma once

#include <TirvaneDrawingTools/SceneItems/ShapeGroupBase.h>

#include <EditCore/Shapes/ShapeInfo.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

// A scene group whose record is held by its main item (Item, with a record of type Info): the group
// answers for the record with its item's. The subclass makes the item and sets m_item first thing.
template <class Item, class Info>
class ItemRecordGroup : public TirvaneDrawingTools::ShapeGroupBase
{
public:
    using ShapeGroupBase::ShapeGroupBase;

    const DovizIded::ShapeInfoBase& GetSettings() const override { return m_item->Settings(); }
    DovizIded::ShapeInfoBase& GetSettings() override { return m_item->Settings(); }
    const Info& GetSettingsTyped() const { return m_item->SettingsTyped(); }
    Info& GetSettingsTyped() { return m_item->SettingsTyped(); }

protected:
    Item* m_item = nullptr;
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
