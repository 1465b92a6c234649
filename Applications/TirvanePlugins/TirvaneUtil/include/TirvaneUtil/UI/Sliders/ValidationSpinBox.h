#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QSpinBox>

namespace Zelbor {
namespace Tirvane {

// The number field of the slider widgets. It swallows the plus key, and the digit 0 where it would only
// lead a number ("0" already shown, or an empty field whose minimum is above 0); losing the focus drops
// the text selection.
class TIRVANEUTIL_EXPORT ValidationSpinBox : public QSpinBox
{
public:
    explicit ValidationSpinBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace Tirvane
}  // namespace Zelbor
