#pragma once

#include <TirvaneUtil/DrawingTools/DrawingToolEmpty.h>
#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/SceneBackgroundMode.h>

#include <ImageQt/Images/ImageUtils.h>

#include <QGraphicsScene>
#include <QList>
#include <QPointer>
#include <QSizeF>

class QGraphicsItem;

namespace Zelbor {
namespace Proc {
class IDataVideo;
}  // namespace Proc

namespace Tirvane {

// Base of the compare tools: for its lifetime the tool owns the picture on the scene. It hides every item
// the scene shows, puts its own root item on top and sets the scene rectangle and background mode; when
// it goes, it gives back exactly what it took. The unedited frame is first turned, flipped and cropped
// the way the document's history did it, so both pictures have the same orientation.
class TIRVANEUTIL_EXPORT DrawingToolOriginalBase : public DrawingToolEmpty
{
    Q_OBJECT

public:
    ~DrawingToolOriginalBase() override;

    // The document is about to be replaced: the hidden items belong to the old scene and stay hidden.
    void HandleResetWorkspaceController() override;

    // Replaces the frame by a copy with the transposes, flips and (while they still fit) crops of the
    // document's history applied; leaves it unchanged when the history holds none.
    void AdjustRotationToCurrent(SP<Proc::IDataVideo>& frame) const;

signals:
    void sceneBgModeChanged(SceneBackgroundMode mode);

protected:
    DrawingToolOriginalBase(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    // Hides the visible items, adds the root item on top, sets the scene rectangle to the size and the
    // background mode.
    void ApplyChangesToScene(const QSizeF& size, SceneBackgroundMode mode);
    // Scales a picture of the unedited image, keeping its aspect, to fit the box when its size differs
    // (a resize since, or a crop that no longer fits it), so that it shows at the edited image's scale and
    // place; returns the size it takes on the scene.
    static QSizeF FitPicture(QGraphicsItem& picture, const QSizeF& box);
    // Replacing the root item deletes the previous one.
    void SetRootItem(QGraphicsItem* item);
    QGraphicsItem* RootItem() const { return m_rootItem; }
    QGraphicsScene* Scene() const { return m_scene.data(); }

    Util::ImageUtils m_imageUtils;

private:
    QPointer<QGraphicsScene> m_scene;
    QGraphicsItem* m_rootItem = nullptr;
    QList<QGraphicsItem*> m_hiddenItems;
};

}  // namespace Tirvane
}  // namespace Zelbor
