#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QFrame>
#include <QPoint>
#include <QPointer>

namespace Zelbor {
namespace Tirvane {

// A frame that keeps itself placed against an anchor widget: a point of the anchor (anchorSide) meets an
// edge of the frame (widgetSide), both given by the sides of InfoTipWidgetAbstract::AnchorSide, shifted by
// the offset. It follows the anchor's moves and resizes and places itself when shown.
class TIRVANEUTIL_EXPORT WidgetWithArrowBase : public QFrame
{
    Q_OBJECT

public:
    struct PositionSettings
    {
        int anchorSide = 0;
        int widgetSide = 0;
    };

    explicit WidgetWithArrowBase(QWidget* parent = nullptr);
    ~WidgetWithArrowBase() override;

    virtual void UpdatePositionSettings(const PositionSettings& settings);
    virtual void SetAnchorWidget(QWidget* anchor);
    virtual void UpdatePosition();

    void SetOffset(const QPoint& offset);
    // The widget's rectangle in the coordinates of this frame's parent.
    QRect MapRectToParent(const QWidget* widget) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;

    QPointer<QWidget> m_anchor;
    PositionSettings m_positionSettings;
    QPoint m_offset;
};

}  // namespace Tirvane
}  // namespace Zelbor
