#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QSpinBox>

namespace Zelbor {
namespace Tirvane {

// Number fields with a signal apply(), which AutoApplySpinBox emits when Return or Enter is pressed.
class TIRVANEUTIL_EXPORT DoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit DoubleSpinBox(QWidget* parent = nullptr);

signals:
    void apply();
};

class TIRVANEUTIL_EXPORT IntSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit IntSpinBox(QWidget* parent = nullptr);

signals:
    void apply();
};

// Emits apply() on Return or Enter, then lets the spin box handle the key as usual.
template <typename T>
class AutoApplySpinBox : public T
{
public:
    explicit AutoApplySpinBox(QWidget* parent = nullptr) : T(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            emit this->apply();
        QAbstractSpinBox::keyPressEvent(event);
    }
};

}  // namespace Tirvane
}  // namespace Zelbor
