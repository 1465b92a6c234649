/*
 * Replaces what a scene shows with a single root item for as long as the tool lives, and puts the
 * scene back when the tool is destroyed. SetRootItem has to come before ApplyChangesToScene, which
 * hides the visible items, remembers them and adds the root item; the destructor shows the
 * remembered ones again. Separately, AdjustRotationToCurrent replays the document's geometric
 * edits on an unedited frame so that it can be compared with the edited one.
 */
#include <TirvaneUtil/DrawingTools/DrawingToolOriginalBase.h>

#include <TirvaneUtil/UI/CanvasItem.h>
#include <TirvaneUtil/UI/UIDefaultValue.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <EditCore/Packages/SettingsCore.h>

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Settings/SettingsEffectCrop.h>
#include <MediaCore/Settings/SettingsEffectFlip.h>
#include <MediaCore/Settings/SettingsEffectTranspose.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsItem>
#include <QGraphicsScene>

#include <algorithm>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

namespace OriginalBaseDetail {

// The geometric edits replayed on the unedited frame; crops only while they still fit it.
struct GeometricEffect
{
    const std::string& classId;
    // True for edits replayed at any size, false for those that also need cropsAllowed.
    bool always;
};

// A false answer, for an unlisted class or a crop no longer allowed, makes AdjustRotationToCurrent
// treat the effect as another kind of edit.
bool IsReplayed(const std::string& classId, bool cropsAllowed)
{
    const GeometricEffect effects[] = {
        {Proc::SettingsEffectTranspose::CLASS_ID, true},
        {Proc::SettingsEffectFlip::CLASS_ID, true},
        {Proc::SettingsEffectCrop::CLASS_ID, false},
    };
    for (const GeometricEffect& effect : effects) {
        if (effect.classId == classId)
            return effect.always || cropsAllowed;
    }
    return false;
}

}  // namespace OriginalBaseDetail

DrawingToolOriginalBase::DrawingToolOriginalBase(QGraphicsView& view,
                                                 const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolEmpty(view, drawer), m_scene(view.scene())
{
    Util::ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::SCENE_BACKGROUND_MODE_CHANGED,
                                            this, "2sceneBgModeChanged(SceneBackgroundMode)", false);
    if (m_scene) {
        // Having this as context ends the connection if the tool is destroyed before the scene.
        connect(m_scene, &QObject::destroyed, this, [this] {
            // The scene deleted the root item with its other items.
            m_rootItem = nullptr;
            m_scene = nullptr;
            m_hiddenItems.clear();
        });
    }
}

DrawingToolOriginalBase::~DrawingToolOriginalBase()
{
    if (m_scene) {
        // A scene owns its items; taking the root item out hands it back, so the delete further
        // down is the only one.
        if (m_rootItem)
            m_scene->removeItem(m_rootItem);
        // An item deleted while the compare showed (a tool's overlay made anew, a shape of an undone
        // step) is no longer the scene's: only the scene's own items are shown again.
        const QList<QGraphicsItem*> present = m_scene->items();
        for (QGraphicsItem* item : m_hiddenItems) {
            if (present.contains(item))
                item->setVisible(true);
        }
        if (m_drawer)
            CanvasItem::SetSceneRect(m_scene, m_drawer->GetFrameInfo(-1));
        emit sceneBgModeChanged(SceneBgDefault);
    }
    m_hiddenItems.clear();
    delete m_rootItem;
    m_rootItem = nullptr;
}

void DrawingToolOriginalBase::HandleResetWorkspaceController()
{
    // The items are forgotten without being shown, so the destructor will leave them as they are.
    m_hiddenItems.clear();
}

// Takes ownership of the item and deletes the previous one; null just clears it.
void DrawingToolOriginalBase::SetRootItem(QGraphicsItem* item)
{
    // Without this check, passing the current item again would delete it and then store the dead
    // pointer.
    if (item == m_rootItem)
        return;
    delete m_rootItem;
    m_rootItem = item;
}

// Scales the picture to fit the box with its proportions kept and returns the resulting size: 400
// x 200 in a box of 100 x 100 gets the smaller factor 0.25 and becomes 100 x 50. An empty picture
// or box changes nothing, which also avoids dividing by zero.
QSizeF DrawingToolOriginalBase::FitPicture(QGraphicsItem& picture, const QSizeF& box)
{
    const QSizeF own = picture.boundingRect().size();
    if (own.isEmpty() || box.isEmpty() || own == box)
        return own;
    const double scale = std::min(box.width() / own.width(), box.height() / own.height());
    picture.setScale(scale);
    return own * scale;
}

void DrawingToolOriginalBase::ApplyChangesToScene(const QSizeF& size, SceneBackgroundMode mode)
{
    if (!m_scene)
        return;
    for (QGraphicsItem* item : m_scene->items(Qt::DescendingOrder)) {
        // Only items visible now are remembered, so those hidden for other reasons stay hidden
        // after the restore.
        if (item->isVisible()) {
            item->setVisible(false);
            m_hiddenItems.append(item);
        }
    }
    // Added after the loop above, which would otherwise hide the root item as well.
    if (m_rootItem) {
        m_scene->addItem(m_rootItem);
        m_rootItem->setZValue(UIDefaultValue::ZValue::OriginalImage);
    }
    Conf::FrameInfo info;
    info.width = static_cast<decltype(info.width)>(size.width());
    info.height = static_cast<decltype(info.height)>(size.height());
    CanvasItem::SetSceneRect(m_scene, info);
    emit sceneBgModeChanged(mode);
}

// Collects the geometric effects of the steps in order and runs them on a copy of the frame. The
// frame passed in is replaced only when there is something to replay and the processing returns a
// result.
void DrawingToolOriginalBase::AdjustRotationToCurrent(SP<Proc::IDataVideo>& frame) const
{
    if (!frame || !m_drawer)
        return;
    // Frame descriptions are compared by size and aspect only: the resolution and the path of the
    // document do not change the geometry.
    Conf::FrameInfo previous = m_drawer->GetFrameInfo(0);
    DovizIded::SettingsCore collected;
    DovizIded::IEffectSettings::List& effects = collected.GetEffectsSettings().GetEffects();
    bool cropsAllowed = true;
    const unsigned steps = m_drawer->GetStepCount();
    for (unsigned i = 1; i <= steps; ++i) {
        const Conf::FrameInfo current = m_drawer->GetFrameInfo(static_cast<int>(i));
        const DovizIded::SettingsCore settings = m_drawer->GetSettingsCore(static_cast<int>(i));
        const DovizIded::EffectsSettings& step = settings.GetEffectsSettings();
        if (step.IsResetAll()) {
            // A full reset discards the earlier geometry, and crops count from the original frame
            // again.
            effects.clear();
            cropsAllowed = true;
            continue;
        }
        // A step without effects may have changed the picture by other means, so it counts as
        // another edit.
        bool otherEdit = step.GetEffects().empty();
        for (const DovizIded::IEffectSettings::Ptr& effect : step.GetEffects()) {
            if (!effect)
                continue;
            const std::string& classId = effect->GetClassId();
            if (!OriginalBaseDetail::IsReplayed(classId, cropsAllowed)) {
                otherEdit = true;
                continue;
            }
            // Merged only with the last entry, since joining across a different effect would
            // change the order. New entries are clones, because a later Add changes them and the
            // step's own settings must not change.
            if (effect->IsAdditive() && !effects.empty() && effects.back()->GetClassId() == classId)
                effects.back()->Add(*effect);
            else
                effects.push_back(effect->Clone());
        }
        // After such a size change, later crops refer to a frame that the unedited picture never
        // had. For a transpose, a crop, a resizing edit, a second crop and a flip, the replay
        // holds the transpose, the first crop and the flip.
        if (otherEdit && !(current == previous))
            cropsAllowed = false;
        previous = current;
    }
    if (effects.empty())
        return;
    // The pixel data is copied so that processing does not alter the frame the caller shares.
    std::vector<SP<Proc::IDataVideo>> frames{frame->Clone(Proc::IDataVideo::CopyData)};
    m_drawer->ProcessFrames(frames, collected, false);
    if (!frames.empty() && frames.front())
        frame = frames.front();
}

}  // namespace Tirvane
}  // namespace Zelbor
