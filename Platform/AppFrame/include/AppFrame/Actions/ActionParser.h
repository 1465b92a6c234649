#pragma once

#include <AppFrame/Actions/AbstractParser.h>
#include <AppFrame/AppFrameExport.h>

#include <QList>

class QAction;
class QMenu;
class QMenuBar;

namespace Zelbor {
namespace App {

// Hands menu bars, menus and actions to the handlers. A menu bar is handled first, then each of its
// actions in order; an action is handled, then its menu when it has one; a menu is handled, then each
// of its actions in order.
class APPFRAME_EXPORT ActionParser : public AbstractParser
{
    Q_OBJECT

public:
    explicit ActionParser(QObject* parent = nullptr);
    ~ActionParser() override;

    void parseMenuBar(QMenuBar* menuBar);
    void parseMenu(QMenu* menu);
    void parseAction(QAction* action);
    void parseActions(QList<QAction*> actions);

private:
    void ParseMenu(QMenu* menu, QList<QMenu*>& visited);
    void ParseAction(QAction* action, QList<QMenu*>& visited);
};

}  // namespace App
}  // namespace Zelbor
