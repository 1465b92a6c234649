#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>
#include <TirvaneRetouch/UI/BrushWidget.h>

class QLabel;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// The pane of the reshape item: its three brushes under a caption, each with a tool tip of its own.
class TIRVANERETOUCH_EXPORT ReshapeBrushWidget : public BrushWidget
{
    Q_OBJECT

public:
    // The finger, enlarge and shrink brush modes.
    explicit ReshapeBrushWidget(const ModeNames& modes);
    ~ReshapeBrushWidget() override;

    void ResetActiveControl() override;
    void UpdateNames() override;

private:
    QLabel* m_caption = nullptr;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
