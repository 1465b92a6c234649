#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace Zelbor {
namespace Tirvane {

// Publishes actions, menus and widgets to whoever binds hotkeys: its signals are emitters of the bus
// channels Hotkey::IObjectsConnectorID::PARSE_ACTION, PARSE_MENU and PARSE_WIDGET.
class TIRVANEUTIL_EXPORT HotkeyableImpl : public QObject
{
    Q_OBJECT

public:
    explicit HotkeyableImpl(QObject* parent);
    ~HotkeyableImpl() override;

signals:
    void parse(QAction* action);
    void parse(QMenu* menu);
    void parse(QWidget* widget);
};

// A mix-in for tool code: holds a HotkeyableImpl owned by the given object.
class TIRVANEUTIL_EXPORT Hotkeyable
{
public:
    static const char* const HOTKEY_TAG_STR;  // "hotkeyTag"

    explicit Hotkeyable(QObject* owner);
    virtual ~Hotkeyable();

protected:
    HotkeyableImpl* m_hotkeyable;
};

}  // namespace Tirvane
}  // namespace Zelbor
