#pragma once

#include <TirvaneText/TirvaneTextExport.h>

#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>
#include <TirvaneUtil/UI/SceneItems/IShapeItem.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

// The base of the text tool's drawings (a text, a balloon): the drawing of one shape record, kept by the
// group item that owns it.
class TIRVANETEXT_EXPORT SceneItem : public virtual ISceneItem, public virtual IShapeItem
{
public:
    explicit SceneItem(ISceneItem* groupItem) : m_groupItem(groupItem) {}
    ~SceneItem() override;

    ISceneItem* GetGroupItem() override { return m_groupItem; }
    const ISceneItem* GetGroupItem() const override { return m_groupItem; }
    IShapeItem* ToShapeItem() override { return this; }
    const IShapeItem* ToShapeItem() const override { return this; }

private:
    ISceneItem* m_groupItem;
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
