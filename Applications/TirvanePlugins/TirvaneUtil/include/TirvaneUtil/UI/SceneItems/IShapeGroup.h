#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/SceneItems/IResizeRotatable.h>
#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>
#include <TirvaneUtil/UI/SceneItems/ISelectable.h>
#include <TirvaneUtil/UI/SceneItems/SceneItemType.h>

#include <EditCore/Shapes/ShapeInfoBase.h>

#include <MediaCore/Frames/FrameInfo.h>

#include <vector>

namespace Zelbor {
namespace Tirvane {

// A scene group that shows one shape record of the editing core; the shape tools create, select and
// update their groups through it.
class TIRVANEUTIL_EXPORT IShapeGroup : public virtual IResizeRotatable,
                                       public virtual IClosable,
                                       public virtual IOpenable,
                                       public virtual ISelectable
{
public:
    // Shows the record.
    virtual void Setup(const DovizIded::ShapeInfoBase& record) = 0;
    virtual const DovizIded::ShapeInfoBase& GetSettings() const = 0;
    virtual DovizIded::ShapeInfoBase& GetSettings() = 0;
    virtual void SetEnabled(bool on) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetActive(bool on) = 0;
    virtual bool IsActive() const = 0;
    virtual void SetOpacity(int opacity) = 0;
    virtual void SetRotation(int angle) = 0;
    virtual void SetViewScale(double scale) = 0;
    virtual void SetStackOrder(double z) = 0;
    virtual void ResetPosition(const Conf::FrameInfo& frame) = 0;
    // Commits the own record with another one in one step.
    virtual void ChangeZValueWithShapeInfo(const DovizIded::ShapeInfoBase& other) = 0;
    virtual void UpdateLocale() = 0;
    virtual void Move(int dx, int dy) = 0;
    virtual IGraphicsGroupItem* ToGraphicsGroupItem() = 0;
    virtual const IGraphicsGroupItem* ToGraphicsGroupItem() const = 0;
    virtual std::vector<ISceneItem*> GetItems(SceneItemType type) = 0;
    virtual std::vector<const ISceneItem*> GetItems(SceneItemType type) const = 0;
    virtual Conf::FrameInfo GetFrameInfo() const = 0;
    virtual void SetRenderingStarted(bool started) = 0;
    virtual void UpdateShapeGroup() = 0;

    ~IShapeGroup() override;
};

}  // namespace Tirvane
}  // namespace Zelbor
