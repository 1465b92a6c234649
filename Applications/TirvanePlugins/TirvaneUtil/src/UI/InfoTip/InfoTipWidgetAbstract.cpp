#include <TirvaneUtil/UI/InfoTip/InfoTipWidgetAbstract.h>

#include <TirvaneUtil/UI/IToolTipProvider.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QCheckBox>
#include <QEvent>
#include <QIcon>
#include <QPointer>
#include <QToolButton>

namespace Zelbor {
namespace Tirvane {

namespace {

const std::string INFO_TIP_DONT_SHOW = "infoTipDontShowAnymore";

std::shared_ptr<App::ISettingsManager> Preferences()
{
    const auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
    return application ? application->GetSettingsManager() : nullptr;
}

// Hides a tip when the widget it belongs to is hidden: the tip is a window of its own, and a hidden parent
// (a tool panel left for another tool) leaves its windows showing.
class TipParentHideWatcher : public QObject
{
public:
    TipParentHideWatcher(QWidget* tip, QWidget* parent) : QObject(tip), m_tip(tip)
    {
        parent->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && m_tip && m_tip->isVisible())
            m_tip->hide();
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_tip;
};

}  // namespace

InfoTipWidgetAbstract::InfoTipWidgetAbstract(IToolTipProvider* provider, QWidget* parent)
    : QWidget(parent, Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint),
      m_provider(provider),
      m_anchorWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::ToolTip);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::ClickFocus);

    m_checkBox = new QCheckBox(this);
    m_checkBox->setObjectName(QStringLiteral("dontShowCheckBox"));
    m_checkBox->setFocusPolicy(Qt::NoFocus);
    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setIcon(QIcon(QStringLiteral(":/TirvaneUtil/images/close.svg")));
    InfoTipWidgetAbstract::UpdateText();

    connect(m_closeButton, &QToolButton::clicked, this, &QWidget::hide);
    connect(m_checkBox, &QCheckBox::toggled, this, [this](bool checked) {
        m_dontShowAnymore = checked;
        if (!m_provider)
            return;
        if (const auto preferences = Preferences())
            preferences->SetBool(SettingsKey(), checked);
    });
    connect(&m_closeTimer, &QTimer::timeout, this, &QWidget::hide);
    if (parent)
        new TipParentHideWatcher(this, parent);

    // A provider that is a QObject may go first (a drawing tool at a document change): the tip closes
    // and forgets it.
    if (auto* object = dynamic_cast<QObject*>(provider)) {
        connect(object, &QObject::destroyed, this, [this] {
            m_provider = nullptr;
            m_closeTimer.stop();
            hide();
        });
    }
}

InfoTipWidgetAbstract::~InfoTipWidgetAbstract() = default;

void InfoTipWidgetAbstract::setObjectName(const QString& name)
{
    QObject::setObjectName(name);
    ReloadState();
}

std::string InfoTipWidgetAbstract::CreateSettingsName(QObject* object, const std::string& name)
{
    std::string result = object->metaObject()->className();
    const QString objectName = object->objectName();
    if (!objectName.isEmpty())
        result += "_" + objectName.toStdString();
    return result + "_" + name;
}

std::string InfoTipWidgetAbstract::SettingsName()
{
    return CreateSettingsName(this, m_provider ? m_provider->GetSettingsName() : std::string());
}

std::string InfoTipWidgetAbstract::SettingsKey() const
{
    return RudidUtil::Settings::Name(INFO_TIP_DONT_SHOW, DovizIded::Settings::VALUE,
                                     const_cast<InfoTipWidgetAbstract*>(this)->SettingsName());
}

IToolTipProvider* InfoTipWidgetAbstract::Provider() const
{
    return m_provider;
}

std::string InfoTipWidgetAbstract::ReloadState()
{
    const std::string name = SettingsName();
    const auto preferences = Preferences();
    m_dontShowAnymore = m_provider && preferences ? preferences->GetBool(SettingsKey(), false) : false;
    m_checkBox->setChecked(m_dontShowAnymore);
    return name;
}

bool InfoTipWidgetAbstract::DontShowAnymore() const
{
    return m_dontShowAnymore;
}

bool InfoTipWidgetAbstract::NotShow(bool showCheckbox) const
{
    if (isVisible() || !m_anchorWidget || !m_anchorWidget->isEnabled() || !m_provider)
        return true;
    // A tip goes with what it explains: one whose anchor or owner is no longer shown (a tool panel left
    // for another, a page of the panel turned meanwhile) would stay over the other tool's panel, since its
    // owner's hiding is behind it.
    if (!m_anchorWidget->isVisible() || (parentWidget() && !parentWidget()->isVisible()))
        return true;
    return showCheckbox && m_dontShowAnymore;
}

void InfoTipWidgetAbstract::show(bool showCheckbox)
{
    if (NotShow(showCheckbox))
        return;
    PrepareShow(showCheckbox);
    StartCloseTimer();
}

void InfoTipWidgetAbstract::show()
{
    show(false);
}

void InfoTipWidgetAbstract::StartCloseTimer()
{
    if (closeTimeoutMs > 0) {
        m_closeTimer.setInterval(closeTimeoutMs);
        m_closeTimer.start();
    }
}

void InfoTipWidgetAbstract::PrepareShow(bool showCheckbox)
{
    PrepareUI(showCheckbox);
    setFocus(Qt::OtherFocusReason);
    QWidget::show();
    updateGeometry();
    adjustSize();
    PreparePosition();
}

void InfoTipWidgetAbstract::PrepareGeometry()
{
    QWidget::show();
    updateGeometry();
    adjustSize();
}

void InfoTipWidgetAbstract::PreparePosition()
{
    if (!m_anchorWidget)
        return;
    const int width = this->width();
    const int height = this->height();
    const QPoint reference =
        m_anchorWidget->mapToGlobal(QPoint(anchorSides & AnchorRight ? m_anchorWidget->width() : 0,
                                           anchorSides & AnchorBottom ? m_anchorWidget->height() : 0));
    int dx = -width;
    if ((anchorSides & AnchorRight) && placement == Outside)
        dx = 0;
    else if (anchorSides & AnchorLeft)
        dx = placement == Outside ? -width : 0;
    const bool above = ((anchorSides & AnchorTop) && placement == Outside) ||
                       ((anchorSides & AnchorBottom) && placement == Inside);
    const int dy = above ? -height : 0;
    const QRect placed(reference + QPoint(dx, dy) - offset, size());
    // A tip that stands on its own stays within the height of the window of what it explains (a tip
    // under a control low in the panel would reach below the window); sideways it keeps its side.
    if (isWindow())
        move(placed.x(), Util::PlaceInside(placed, m_anchorWidget->window()->geometry()).y());
    else
        move(placed.topLeft());
}

void InfoTipWidgetAbstract::PrepareUI(bool showCheckbox)
{
    m_checkBox->setVisible(showCheckbox);
}

void InfoTipWidgetAbstract::UpdateText()
{
    m_checkBox->setText(QCoreApplication::translate("InfoTipWidgetAbstract", "Don't show anymore"));
}

void InfoTipWidgetAbstract::keyPressEvent(QKeyEvent*)
{
    hide();
}

void InfoTipWidgetAbstract::focusOutEvent(QFocusEvent*)
{
    hide();
}

void InfoTipWidgetAbstract::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        UpdateText();
}

}  // namespace Tirvane
}  // namespace Zelbor
