#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QLineEdit>
#include <QPointer>

class QToolButton;

namespace Zelbor {
namespace Tirvane {

// A line edit with a small clear button ("clearBtn") in its top-right corner, shown while it has the
// keyboard focus; the button empties the text.
class TIRVANEUTIL_EXPORT ClearableLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit ClearableLineEdit(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    QPointer<QToolButton> m_clearButton;
};

}  // namespace Tirvane
}  // namespace Zelbor
