#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QPoint>

#include <memory>

class QTimer;

namespace Zelbor {
namespace Tirvane {

// Holds the mouse cursor at a snapped position for 400 ms after a shape was pulled onto an edge.
class TIRVANEUTIL_EXPORT Magnet
{
public:
    static constexpr int HOLD_MS = 400;

    Magnet();
    ~Magnet();

    // Ends a hold: the target becomes the current cursor position.
    void Reset();
    // Moves the cursor by the offset and holds it there for HOLD_MS.
    void Magnetize(QPoint offset);
    // While holding, moves the cursor back to the target and answers true.
    bool IsMagnetizeInProcess() const;

private:
    QPoint m_target;
    bool m_magnetizing = false;
    std::unique_ptr<QTimer> m_timer;
};

}  // namespace Tirvane
}  // namespace Zelbor
