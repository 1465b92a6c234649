#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QComboBox>

namespace Zelbor {
namespace Tirvane {

// A combo box of the five line styles of the editing core (item data 0 to 4), each drawn as a sample
// line 2 pixels wide, in the list and on the box itself.
class TIRVANEUTIL_EXPORT LineTypeComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit LineTypeComboBox(QWidget* parent = nullptr);
    ~LineTypeComboBox() override;

    // The width of the box's arrow, measured once when the box was made.
    int ArrowWidth() const { return m_arrowWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_arrowWidth = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
