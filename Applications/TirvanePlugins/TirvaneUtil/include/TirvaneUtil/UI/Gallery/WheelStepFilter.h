#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QObject>

class QAbstractSlider;

namespace Zelbor {
namespace Tirvane {

// Scrolls a gallery by a fixed step per wheel event, whatever the wheel's delta: down for a turn towards
// the user, up for one away. Installed on the list's viewport (and its scroll bar), owned by the scroll bar.
class TIRVANEUTIL_EXPORT WheelStepFilter : public QObject
{
public:
    WheelStepFilter(QAbstractSlider* scrollBar, int step);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractSlider* m_scrollBar;
    int m_step;
};

}  // namespace Tirvane
}  // namespace Zelbor
