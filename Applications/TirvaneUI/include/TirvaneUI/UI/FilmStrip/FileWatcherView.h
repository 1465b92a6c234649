#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QWidget>

namespace Zelbor {
namespace Tirvane {

// The thumbnail band of the folder of the open file.
class TIRVANEUI_EXPORT FileWatcherView : public QWidget
{
    Q_OBJECT

public:
    enum Orientation
    {
        Horizontal = 0,
        Vertical = 1,
    };

    explicit FileWatcherView(QWidget* parent = nullptr);
    ~FileWatcherView() override;

    // Lays the band out for the orientation.
    void Setup(Orientation orientation);
    Orientation GetOrientation() const { return m_orientation; }

private:
    Orientation m_orientation = Horizontal;
};

}  // namespace Tirvane
}  // namespace Zelbor
