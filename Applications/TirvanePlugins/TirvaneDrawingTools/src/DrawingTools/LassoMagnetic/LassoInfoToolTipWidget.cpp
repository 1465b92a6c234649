/*
 * A tip window that takes no input, appears near the bottom right corner of its parent and hides
 * itself after a while. A flag in the settings, mirrored in m_shown, makes it appear once: show()
 * reads the mirror and sets both.
 */
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoInfoToolTipWidget.h>

#include "ui_LassoInfoToolTipWidget.h"

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <EditCore/Settings/SettingsKeys.h>

#include <QTimer>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

const std::string INFO_TIP_DONT_SHOW = "lassoInfoTipDontShowAnymore";

}  // namespace

LassoInfoToolTipWidget::LassoInfoToolTipWidget(QWidget* parent)
    : QFrame(parent, Qt::Window | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint |
                         Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput),
      m_ui(new Ui_LassoInfoToolTipWidget)
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // During construction metaObject() is that of this class, even for a subclass, so the flag
    // read here is the one stored under this class's name.
    ReloadState();
}

LassoInfoToolTipWidget::~LassoInfoToolTipWidget()
{
    // Frees only the struct of pointers; the widgets made by setupUi() are children of this widget
    // and go with it.
    delete m_ui;
}

std::string LassoInfoToolTipWidget::GetSettingsName() const
{
    return metaObject()->className();
}

std::string LassoInfoToolTipWidget::SettingsKey() const
{
    return RudidUtil::Settings::Name(INFO_TIP_DONT_SHOW, DovizIded::Settings::VALUE, GetSettingsName());
}

void LassoInfoToolTipWidget::ReloadState()
{
    m_shown = GetApplication().GetSettingsManager()->GetBool(SettingsKey(), false);
}

void LassoInfoToolTipWidget::setObjectName(const QString& name)
{
    QFrame::setObjectName(name);
    ReloadState();
}

// Does nothing when the tip is visible or was shown before, or when the parent is absent or
// disabled. In those last two cases the flag stays unset, so a later call can still show it.
void LassoInfoToolTipWidget::show()
{
    if (isVisible() || m_shown)
        return;
    QWidget* parent = parentWidget();
    if (!parent || parent->testAttribute(Qt::WA_Disabled))
        return;
    QWidget::show();
    updateGeometry();
    adjustSize();
    const QPoint corner = parent->mapToGlobal(QPoint(parent->width(), parent->height()));
    // Placed after adjustSize(), as the final size is needed. With the corner at x = 1000 and a
    // width of 200, the last column lands at 1000 - CORNER_DISTANCE.
    move(corner.x() - CORNER_DISTANCE - (width() - 1), corner.y() - CORNER_DISTANCE - (height() - 1));
    m_shown = true;
    GetApplication().GetSettingsManager()->SetBool(SettingsKey(), true);
    // With this widget as context, the timer does not fire once the widget is gone.
    QTimer::singleShot(HIDE_AFTER_MS, Qt::CoarseTimer, this, &QWidget::hide);
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
