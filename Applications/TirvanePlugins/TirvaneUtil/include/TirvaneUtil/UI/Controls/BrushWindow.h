#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QPointer>
#include <QWidget>

#include <memory>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;

namespace Zelbor {
namespace Tirvane {

// A small transparent window (120 x 120) that shows a brush preview centred and fades out in one second
// when hidden. It takes no input and no focus; the caller places it before showing it.
class TIRVANEUTIL_EXPORT BrushWindow : public QWidget
{
    Q_OBJECT

public:
    explicit BrushWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~BrushWindow() override;

    // Cancels a running fade and shows the picture at full opacity.
    void show(const QPixmap& picture);
    // Starts the fade-out; the window hides when it ends.
    void hide();

    QLabel* Label() const;
    QGraphicsOpacityEffect* OpacityEffect() const;
    QPropertyAnimation* FadeAnimation() const;

private:
    struct Ui;
    std::unique_ptr<Ui> m_ui;
    QPointer<QGraphicsOpacityEffect> m_effect;
    QPointer<QPropertyAnimation> m_animation;
};

}  // namespace Tirvane
}  // namespace Zelbor
