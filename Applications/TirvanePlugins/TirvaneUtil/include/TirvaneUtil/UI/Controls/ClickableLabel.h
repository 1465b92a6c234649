#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QLabel>

namespace Zelbor {
namespace Tirvane {

// A label that reports clicks, double clicks and the pointer entering and leaving. A click is a left
// release after a press on the label with no keyboard modifier held. While transparent (the default) its
// mouse events also go on to the parent; otherwise the label keeps them.
class TIRVANEUTIL_EXPORT ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget* parent = nullptr);

    void SetTransparentForMouseEvents(bool transparent);

signals:
    void clicked();
    void doubleClicked();
    void entered();
    void left();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
    bool m_transparent = true;
};

}  // namespace Tirvane
}  // namespace Zelbor
