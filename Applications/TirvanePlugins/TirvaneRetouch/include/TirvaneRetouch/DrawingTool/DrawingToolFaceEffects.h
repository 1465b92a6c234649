#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <TirvaneUtil/DrawingTools/DrawingToolEmpty.h>

#include <PictureParams/Face.h>

#include <QPen>
#include <QPointer>
#include <QRect>

#include <utility>
#include <vector>

class QGraphicsView;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

class IFaceSetting;
class IRetouchSetting;

// The face picker of the face items: with several faces it outlines each one, highlights the face under
// the pointer and the chosen one, and a left click chooses another face for the item's setting. It paints
// nothing into the document.
class TIRVANERETOUCH_EXPORT DrawingToolFaceEffects : public DrawingToolEmpty
{
    Q_OBJECT

public:
    // One face as the picker shows it: a copy of its rectangle (the setting's face list may be emptied
    // while the picker lives), whether it is chosen or under the pointer.
    struct FaceSettings
    {
        Proc::Face::Rectangle rectangle;
        bool active = false;
        bool hovered = false;
        QGraphicsView* view = nullptr;

        // The face rectangle in view coordinates.
        QRect Rect() const;
    };

    DrawingToolFaceEffects(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);
    ~DrawingToolFaceEffects() override;

    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer);

    // The outer and the inner pen of a face's outline.
    static std::pair<QPen, QPen> Pens(bool active, bool hovered);

    bool HandleMousePressEvent(QMouseEvent* event) override;
    bool HandleMouseMoveEvent(QMouseEvent* event) override;
    bool HandleMouseReleaseEvent(QMouseEvent* event) override;
    bool HandleLeaveEvent(QEvent* event) override;
    void HandlePaintEvent(QPaintEvent* event, QPaintDevice* device) override;

    const std::vector<FaceSettings>& GetFaceEntries() const { return m_faces; }
    bool GetShowRects() const { return m_showRects; }

public slots:
    void OnInitDrawingTool(IRetouchSetting* retouch);
    void OnSetupDrawingTool();
    void OnActiveFaceChanged(int faceNum);

private:
    bool InsideImage(const QPoint& viewPosition) const;
    void UpdateHovered(const QPoint& viewPosition);
    void Repaint();

    IFaceSetting* m_setting = nullptr;
    // Guards m_setting: the setting is a QObject owned by the item list.
    QPointer<QObject> m_settingObject;
    std::vector<FaceSettings> m_faces;
    bool m_showRects = true;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
