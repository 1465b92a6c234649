/*
 * Tracks keys that act while they are held and signals the start and the end of each hold. A
 * SpecialHotkeyGuard registers a key for its lifetime, and the press and release handlers look
 * keys up in the one shared instance. Each key's active flag pairs the two signals, and losing the
 * window or using a control ends all holds.
 */
#include <TirvaneUtil/Utils/Hotkey/SpecialHotkeyHelper.h>

#include <TirvaneUtil/Utils/KeyCodes.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/throw_exception.hpp>

#include <glog/logging.h>

#include <QEvent>
#include <QKeyEvent>

#include <stdexcept>
#include <vector>

namespace Zelbor {
namespace Tirvane {

SpecialHotkeyHelper::SpecialHotkeyHelper()
{
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::HOTKEY_ACTIVATED, this,
                                            "2hotkeyActivated(SpecialHotkeyHelper::HotkeyID , bool)", false);
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::UI_CONTROL_USED, this,
                                             "1OnDeactivateAllHotkeys()", false);
}

SpecialHotkeyHelper::~SpecialHotkeyHelper() = default;

SpecialHotkeyHelper& SpecialHotkeyHelper::Instance()
{
    static SpecialHotkeyHelper instance;
    return instance;
}

// A key can have one id at a time; a second registration throws and leaves the first in place.
void SpecialHotkeyHelper::TrackHotkey(HotkeyID id, Qt::Key key)
{
    SpecialHotkeyHelper& helper = Instance();
    const auto found = helper.m_hotkeys.find(key);
    if (found != helper.m_hotkeys.end()) {
        BOOST_THROW_EXCEPTION(
            AddStack(std::logic_error(QStringLiteral("Hotkey key = %1 is alredy tracked with id = %2")
                                          .arg(static_cast<int>(key))
                                          .arg(static_cast<int>(found->second.id))
                                          .toStdString())));
    }
    helper.m_hotkeys.emplace(key, ParamHotkey{id, false});
}

void SpecialHotkeyHelper::UnTrackHotkey(HotkeyID id, Qt::Key key)
{
    SpecialHotkeyHelper& helper = Instance();
    if (helper.m_hotkeys.erase(key) == 0) {
        BOOST_THROW_EXCEPTION(
            AddStack(std::logic_error(QStringLiteral("Hotkey key = %1 with id = %2 not found")
                                          .arg(static_cast<int>(key))
                                          .arg(static_cast<int>(id))
                                          .toStdString())));
    }
}

// Returns a pointer into the map, valid only until that key is untracked.
SpecialHotkeyHelper::ParamHotkey* SpecialHotkeyHelper::Find(QKeyEvent* event)
{
    const auto key = static_cast<Qt::Key>(QtKeyCode(event));
    const auto found = m_hotkeys.find(key);
    return found == m_hotkeys.end() ? nullptr : &found->second;
}

void SpecialHotkeyHelper::HandlePressEvent(QKeyEvent* event)
{
    SpecialHotkeyHelper& helper = Instance();
    ParamHotkey* hotkey = helper.Find(event);
    // The active test drops the repeated presses that the keyboard sends while a key is held. Any
    // modifier keeps a hold from starting.
    if (!hotkey || event->modifiers() != Qt::NoModifier || hotkey->active)
        return;
    emit helper.hotkeyActivated(hotkey->id, true);
    hotkey->active = true;
}

void SpecialHotkeyHelper::HandleReleaseEvent(QKeyEvent* event)
{
    SpecialHotkeyHelper& helper = Instance();
    ParamHotkey* hotkey = helper.Find(event);
    // Modifiers are not tested here, so a hold begun with the plain key still ends if Shift is
    // down at its release.
    if (!hotkey || !hotkey->active)
        return;
    emit helper.hotkeyActivated(hotkey->id, false);
    // A receiver may have untracked the key meanwhile: look it up again.
    hotkey = helper.Find(event);
    if (hotkey)
        hotkey->active = false;
}

void SpecialHotkeyHelper::OnDeactivateAllHotkeys()
{
    // Flags are cleared and ids collected before any signal goes out, because a receiver may track
    // or untrack keys, which must not happen while the map is being walked.
    std::vector<HotkeyID> released;
    for (auto& [key, hotkey] : m_hotkeys) {
        if (hotkey.active) {
            hotkey.active = false;
            released.push_back(hotkey.id);
        }
    }
    for (HotkeyID id : released)
        emit hotkeyActivated(id, false);
}

bool SpecialHotkeyHelper::eventFilter(QObject* watched, QEvent* event)
{
    // The release of a held key may go to another window, so the hold is ended here. The event
    // itself is passed on.
    if (event->type() == QEvent::WindowDeactivate)
        OnDeactivateAllHotkeys();
    return QObject::eventFilter(watched, event);
}

SpecialHotkeyGuard::SpecialHotkeyGuard(SpecialHotkeyHelper::HotkeyID id, Qt::Key key) : m_id(id), m_key(key)
{
    // If this throws, the destructor does not run, so the earlier owner's registration of the key
    // is not erased.
    SpecialHotkeyHelper::TrackHotkey(id, key);
}

SpecialHotkeyGuard::~SpecialHotkeyGuard()
{
    // An exception leaving a destructor would end the program, so it is logged instead.
    try {
        SpecialHotkeyHelper::UnTrackHotkey(m_id, m_key);
    } catch (...) {
        LOG(WARNING) << "Held hotkey was untracked already: "
                     << boost::current_exception_diagnostic_information();
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
