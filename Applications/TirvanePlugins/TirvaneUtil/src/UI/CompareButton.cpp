/*
 * Switches the paint tool to a before and after view and later back to the mode it had. The
 * overlay type shows while the button or its hotkey is held; the other type is a toggle that also
 * ends on certain workspace events. Initialize must run first, as it sets the type and tool and
 * makes the connections. Both types meet in OnActivated and OnDeactivated, which share the saved
 * mode and a flag for a start postponed until running work ends.
 */
#include <TirvaneUtil/UI/CompareButton.h>

#include <TirvaneUtil/DrawingTools/DrawingToolCompareImages.h>
#include <TirvaneUtil/DrawingTools/DrawingToolOriginalImage.h>
#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/Utils/ActionsAfterWork.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/LoggedCall.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IPaintToolsRegistrator.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainter.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Threading/LambdaQt4.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/throw_exception.hpp>

#include <QSignalBlocker>
#include <QTimer>

#include <map>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {

CompareButton::CompareButton(QWidget* parent) : QToolButton(parent), m_activator(new ToolActivator(this))
{
    // Registered under the same spelling as in the signal and slot strings below, which Qt matches
    // by text.
    qRegisterMetaType<Tirvane::CompareType>("Tirvane::CompareType");
    setProperty("interaction", true);
    m_activator->setProperty("interaction", true);
    // The leading "2" marks a signal and "1" a slot, as the SIGNAL and SLOT macros do. Such
    // strings are resolved at run time, so renaming a method means changing its string as well.
    Util::ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::DRAG_TIPS_ENABLED, this,
                                            "2dragTipsEnabled(bool)", false);
}

CompareButton::~CompareButton() = default;

// The returned reference points into a static map and stays valid after the call. A type without
// an entry throws std::invalid_argument, so a new compare type needs a line here.
const std::string& CompareButton::PaintModeOf(CompareType type)
{
    static const std::map<CompareType, std::string> modes = {
        {CompareOverlay, PaintTools::ORIGINAL_IMAGE},
        {CompareSideBySide, PaintTools::ORIGINAL_SIDE_BY_SIDE},
    };
    const auto found = modes.find(type);
    if (found == modes.end()) {
        BOOST_THROW_EXCEPTION(AddStack(std::invalid_argument(
            "paint tool for compare type " + std::to_string(static_cast<int>(type)) + " must exist!")));
    }
    return found->second;
}

QString CompareButton::WaitingText(CompareType type)
{
    return type == CompareOverlay ? tr("Before and after will show when the current work ends")
                                  : tr("Before and after side by side will show when the current work ends");
}

void CompareButton::Initialize(CompareType type, const std::weak_ptr<IPaintTool>& paintTool,
                               const std::weak_ptr<IPaintToolsRegistrator>& registrator)
{
    m_type = type;
    m_paintTool = paintTool;
    const std::shared_ptr<IPaintTool> tool = paintTool.lock();
    // Both objects must be alive at this point. Only the tool is kept, and weakly, so later uses
    // lock it again.
    if (!tool || !registrator.lock()) {
        BOOST_THROW_EXCEPTION(AddStack(
            std::invalid_argument("paintTool and paintToolRegistrator objects must not be nullptr!")));
    }
    const std::string& mode = PaintModeOf(type);
    tool->AddControlToGroup(QPointer<QAbstractButton>(m_activator.data()), mode);
    IPaintToolsRegistrator::RegisterPaintTool(
        mode,
        IPaintToolsRegistrator::PaintMode(
            DovizIded::IToolsId::NoTool,
            type == CompareOverlay ? &DrawingToolOriginalImage::Create : &DrawingToolCompareImages::Create,
            &DovizIded::SettingsPainter::Create, DovizIded::StatisticSettings()),
        false);

    using Util::ObjectsConnector;
    namespace ID = TirvaneInt::IObjectsConnectorID;
    ObjectsConnector::registerEmitter(ID::COMPARE_IS_ACTIVE, this,
                                      "2compareIsActivated(bool, Tirvane::CompareType)", false);
    if (type != CompareOverlay) {
        auto* relay = new Util::LambdaQt4(
            [this] {
                // These channels can fire at any time; the check keeps them from ending a compare
                // that is not on.
                if (isChecked())
                    OnDeactivated();
            },
            this);
        for (const QString& channel :
             {ID::BEFORE_RESET_WORKSPACECONTROLLER, ID::ABOUT_TO_SAVE_SESSION, ID::UI_CONTROL_USED})
            ObjectsConnector::registerReceiver(channel, relay, "1execute()", false);
        // The side-by-side tool reports a failed build while the switchboard is still creating it:
        // switching back at once would re-enter the switchboard, so it waits for the event loop.
        auto* failure = new Util::LambdaQt4(
            [this] {
                QTimer::singleShot(0, this, [this] {
                    if (isChecked())
                        OnDeactivated();
                });
            },
            this);
        ObjectsConnector::registerReceiver(ID::COMPARE_TOOL_ERROR_CREATE, failure, "1execute()", false);
        ObjectsConnector::registerReceiver(ID::COMPARE_IS_ACTIVE, this,
                                           "1OnCompareIsActivated(bool, Tirvane::CompareType)", false);
        connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
            if (checked)
                OnActivated();
            else
                OnDeactivated();
        });
        // The activator's state is copied to the button, whose own toggled signal then starts or
        // ends the compare.
        connect(m_activator, &QAbstractButton::toggled, this, &QAbstractButton::setChecked);
    } else {
        // A repeated Initialize keeps the existing guard.
        if (!m_hotkeyGuard)
            m_hotkeyGuard =
                std::make_unique<SpecialHotkeyGuard>(SpecialHotkeyHelper::CompareOverlay, Qt::Key_B);
        connect(this, &QAbstractButton::pressed, this, &CompareButton::OnActivated);
        connect(this, &QAbstractButton::released, this, &CompareButton::OnDeactivated);
        ObjectsConnector::registerReceiver(ID::HOTKEY_ACTIVATED, this,
                                           "1OnOverlay(SpecialHotkeyHelper::HotkeyID, bool)", false);
        ObjectsConnector::registerEmitter(ID::SET_WORKSPACE_FOCUS, this, "2setWorkspaceFocus(bool)", false);
    }
}

void CompareButton::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // setDown emits nothing, so released is sent by hand. For the overlay type this runs
    // OnDeactivated while the previous controller is still set.
    setDown(false);
    emit released();
    IWorkspaceUser::SetWorkspaceController(controller);
}

std::shared_ptr<IPaintTool> CompareButton::UsablePaintTool() const
{
    // A hidden or disabled button yields no tool, and neither does one whose tool is gone;
    // starting and ending a compare then stop early.
    if (!isVisible() || !isEnabled())
        return nullptr;
    return m_paintTool.lock();
}

bool CompareButton::KeepForWorkEnd()
{
    ActionsAfterWork* queue = ActionsAfterWork::Current();
    // Without a queue there is nothing to wait for, and the caller starts the compare at once.
    if (!queue)
        return false;
    // The queued action may run after the button is destroyed; QPointer is null by then and the
    // action does nothing.
    const QPointer<CompareButton> self(this);
    m_waitsForWork = queue->Keep(
        WaitingText(m_type),
        [self] {
            if (self)
                self->OpenAfterWork();
        },
        ActionsAfterWork::Work::Wait, AFTER_WORK_KEY + static_cast<int>(m_type));
    // True tells OnActivated to stop here, since OpenAfterWork will take over. The key includes
    // the type, so each type waits under its own entry, and OnDeactivated withdraws by the same
    // key.
    return m_waitsForWork;
}

void CompareButton::OpenAfterWork()
{
    if (!m_waitsForWork)
        return;
    // Cleared before OnActivated, which may find new work running and set the flag again; clearing
    // it afterwards would lose that second wait.
    m_waitsForWork = false;
    // The wait may outlast the user's interest, so the compare opens only if the button is still
    // held or still checked.
    if (m_type == CompareOverlay ? isDown() : isChecked())
        OnActivated();
}

void CompareButton::OnActivated()
{
    const std::shared_ptr<IPaintTool> tool = UsablePaintTool();
    if (!tool)
        return;
    // The compare's drawing tool reads the document, which a running work holds: the compare waits for it.
    if (KeepForWorkEnd())
        return;
    LoggedCall("The compare failed to start", [&] {
        // The mode has to be read before the switch, or there would be nothing to go back to.
        m_savedMode = tool->GetRestorableMode();
        tool->ActivateMode(PaintModeOf(m_type));
    });
    emit dragTipsEnabled(false);
    emit compareIsActivated(true, m_type);
}

void CompareButton::OnDeactivated()
{
    if (m_waitsForWork) {
        // Let go or turned off while the compare waited for the work: nothing showed, and nothing will; the
        // line no longer promises it.
        m_waitsForWork = false;
        if (ActionsAfterWork* queue = ActionsAfterWork::Current())
            queue->Withdraw(AFTER_WORK_KEY + static_cast<int>(m_type));
        if (m_type != CompareOverlay && isChecked()) {
            // An unblocked setChecked would emit toggled and re-enter this method. With the flag
            // already cleared, that call would pass the waiting branch and announce the end of a
            // compare that never showed.
            const QSignalBlocker quiet(this);
            setChecked(false);
        }
        return;
    }
    const std::shared_ptr<IPaintTool> tool = UsablePaintTool();
    if (!tool)
        return;
    emit compareIsActivated(false, m_type);
    LoggedCall("The compare failed to end", [&] {
        // The saved mode returns only while the compare mode is still active, so a mode chosen in
        // the meantime is not overridden, and a second call switches nothing.
        if (tool->GetActiveMode() == PaintModeOf(m_type))
            tool->ActivateMode(m_savedMode);
    });
    emit compareIsActivated(false, m_type);
    emit dragTipsEnabled(true);
}

void CompareButton::OnOverlay(SpecialHotkeyHelper::HotkeyID id, bool active)
{
    if (id != SpecialHotkeyHelper::CompareOverlay)
        return;
    if (active) {
        emit setWorkspaceFocus(true);
        // setDown changes the state silently and pressed is then emitted by hand, so the hotkey
        // takes the same path as the mouse. The down state also matters later: OpenAfterWork reads
        // it to see whether the key is still held.
        setDown(true);
        emit pressed();
    } else {
        setDown(false);
        emit released();
    }
}

void CompareButton::OnCompareIsActivated(bool active, Tirvane::CompareType type)
{
    // Registered for the side by side button, which is thus locked while an overlay compare shows;
    // its own signals arrive here too and are ignored.
    if (type == CompareOverlay)
        setDisabled(active);
}

}  // namespace Tirvane
}  // namespace Zelbor
