/*
 * Shows a picture in a small frameless window that floats above others, ignores input and fades
 * out. show() puts up the pixmap at full opacity at once, while hide() starts an opacity animation
 * whose end hides the window for real. Both share one effect and one animation, so each show has
 * to cancel a fade that is still running.
 */
#include <TirvaneUtil/UI/Controls/BrushWindow.h>

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {

struct BrushWindow::Ui
{
    QLabel* label = nullptr;
};

BrushWindow::BrushWindow(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_ui(std::make_unique<Ui>())
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("BrushWindow"));
    resize(368, 371);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_10"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    m_ui->label = new QLabel(this);
    m_ui->label->setObjectName(QStringLiteral("label"));
    m_ui->label->setIndent(0);
    grid->addWidget(m_ui->label, 1, 1);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    outer->addLayout(grid);

    m_effect = new QGraphicsOpacityEffect(this);
    m_animation = new QPropertyAnimation(m_effect, "opacity", this);
    m_animation->setDuration(1000);
    m_animation->setStartValue(1.0);
    m_animation->setEndValue(0.0);
    // OutBack overshoots its end value and the effect clamps opacity to 0..1, so the picture is
    // fully transparent after about 370 of the 1000 ms.
    m_animation->setEasingCurve(QEasingCurve::OutBack);
    // The QWidget:: prefix matters: plain hide() would start the fade again instead of hiding.
    connect(m_animation, &QPropertyAnimation::finished, this, [this] { QWidget::hide(); });

    // Replaces the flags given to the constructor; Qt::Window makes this a top-level window even
    // with a parent.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
                   Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QWidget{background: transparent; border: none;}"));
    resize(120, 120);
    setGraphicsEffect(m_effect);
    QWidget::hide();
}

BrushWindow::~BrushWindow() = default;

void BrushWindow::show(const QPixmap& picture)
{
    // stop() before the end emits no finished signal, so an interrupted fade can't hide the new
    // picture.
    if (m_animation)
        m_animation->stop();
    if (m_effect)
        m_effect->setOpacity(1.0);
    QWidget::hide();
    m_ui->label->setPixmap(picture);
    QWidget::show();
}

void BrushWindow::hide()
{
    // A second call during a fade changes nothing, since start() ignores a running animation.
    if (m_animation)
        m_animation->start();
    else
        QWidget::hide();
}

QLabel* BrushWindow::Label() const
{
    return m_ui->label;
}

QGraphicsOpacityEffect* BrushWindow::OpacityEffect() const
{
    return m_effect;
}

QPropertyAnimation* BrushWindow::FadeAnimation() const
{
    return m_animation;
}

}  // namespace Tirvane
}  // namespace Zelbor
