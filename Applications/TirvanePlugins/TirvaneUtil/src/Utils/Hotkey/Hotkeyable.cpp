/*
 * Announces three parse signals, for actions, menus and widgets, on the objects connector, so that
 * an owner can have its controls parsed for hotkeys without knowing the parser. The emitter
 * becomes a Qt child of the owner.
 */
#include <TirvaneUtil/Utils/Hotkey/Hotkeyable.h>

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

namespace Zelbor {
namespace Tirvane {

const char* const Hotkeyable::HOTKEY_TAG_STR = "hotkeyTag";

HotkeyableImpl::HotkeyableImpl(QObject* parent) : QObject(parent)
{
    // The leading 2 is the prefix Qt's SIGNAL() macro puts before a signature.
    Util::ObjectsConnector::registerEmitter(Hotkey::IObjectsConnectorID::PARSE_ACTION, this,
                                            "2parse(QAction*)");
    Util::ObjectsConnector::registerEmitter(Hotkey::IObjectsConnectorID::PARSE_MENU, this, "2parse(QMenu*)");
    Util::ObjectsConnector::registerEmitter(Hotkey::IObjectsConnectorID::PARSE_WIDGET, this,
                                            "2parse(QWidget*)");
}

HotkeyableImpl::~HotkeyableImpl() = default;

Hotkeyable::Hotkeyable(QObject* owner) : m_hotkeyable(new HotkeyableImpl(owner)) {}

Hotkeyable::~Hotkeyable() = default;

}  // namespace Tirvane
}  // namespace Zelbor
