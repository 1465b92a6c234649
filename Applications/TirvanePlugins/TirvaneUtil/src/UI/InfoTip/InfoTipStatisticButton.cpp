/*
 * Shows an info tip on a click and reports the click as a statistics event. Button and help menu
 * share one QAction: Setup makes it and wires it to the tip, the button's click triggers it, and
 * the show, hide and enabled events keep it in step with the button. The signals reach their
 * receivers through the objects connector, where the constructor registers them. Until Setup is
 * given a live tip, a click shows nothing.
 */
#include <TirvaneUtil/UI/InfoTip/InfoTipStatisticButton.h>

#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <QCoreApplication>
#include <QEvent>

#include <limits>

namespace Zelbor {
namespace Tirvane {

namespace {

QString HelpActionText()
{
    return QCoreApplication::translate("InfoTipStatisticButton", "Infotip for the current tool");
}

}  // namespace

InfoTipStatisticButton::InfoTipStatisticButton(QWidget* parent) : QPushButton(parent)
{
    setFlat(true);
    using namespace TirvaneInt::IObjectsConnectorID;
    // The leading 2 is the code Qt's SIGNAL() macro puts before a signature.
    Util::ObjectsConnector::registerEmitter(
        TRACK_ONCE_EVENT_STRING, this,
        "2trackOnceEventString(const std::string&, const DovizIded::ParamListString&)", false);
    Util::ObjectsConnector::registerEmitter(ADD_HELP_ACTION, this, "2addAction(QAction*)", false);
    Util::ObjectsConnector::registerEmitter(REMOVE_HELP_ACTION, this, "2removeAction(QAction*)", false);
}

InfoTipStatisticButton::~InfoTipStatisticButton() = default;

void InfoTipStatisticButton::Setup(QPointer<InfoTipWidget> tip, bool addToHelpMenu,
                                   const std::string& statisticName)
{
    if (!tip)
        return;
    m_statisticToolName = statisticName;
    // Setup may run again, so removal of the old action is signalled before it is deleted. On the
    // first call it is still null and is emitted as null.
    disconnect(m_clickConnection);
    emit removeAction(m_helpAction);
    delete m_helpAction.data();

    m_helpAction = new QAction(HelpActionText(), this);
    // The tip is held by a QPointer, and the action does nothing once the tip is gone. The tool
    // name is read at the click, so a later SetStatisticToolName takes effect.
    connect(m_helpAction, &QAction::triggered, this, [this, tip] {
        if (!tip)
            return;
        emit tryShowInfoTip();
        tip->show(false);
        emit trackOnceEventString(DovizIded::IStatisticsEventHandler::NAME_HINT_CLICK,
                                  {{DovizIded::IStatisticsEventHandler::KEY_HINT_NAME, m_statisticToolName}});
    });
    m_clickConnection = connect(this, &QPushButton::clicked, m_helpAction, &QAction::trigger);

    m_addToHelpMenu = addToHelpMenu;
    if (addToHelpMenu) {
        m_helpAction->setProperty(PropertyConstants::DYNAMIC_MENU_ACTION_PRIORITY,
                                  std::numeric_limits<int>::max());
        // A button already on screen has had its Show event, so the action is added here.
        if (isVisible())
            emit addAction(m_helpAction);
    }
}

void InfoTipStatisticButton::SetStatisticToolName(const std::string& name)
{
    m_statisticToolName = name;
}

QAction* InfoTipStatisticButton::HelpAction() const
{
    return m_helpAction;
}

bool InfoTipStatisticButton::event(QEvent* event)
{
    if (m_addToHelpMenu && m_helpAction) {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
                // Asks isVisible() rather than the event type: minimising the window can send Hide
                // while the widget still counts as visible, and the action is then not removed.
                if (isVisible())
                    emit addAction(m_helpAction);
                else
                    emit removeAction(m_helpAction);
                m_helpAction->setEnabled(isEnabled());
                break;
            case QEvent::EnabledChange:
                m_helpAction->setEnabled(isEnabled());
                break;
            default:
                break;
        }
    }
    return QPushButton::event(event);
}

void InfoTipStatisticButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_helpAction)
        m_helpAction->setText(HelpActionText());
}

}  // namespace Tirvane
}  // namespace Zelbor
