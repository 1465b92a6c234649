#pragma once

#include <AppFrame/AppFrameExport.h>

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>

namespace Zelbor {
namespace App {

// Takes the application's hotkeys: for each hotkey name, its key sequences, the first the primary one.
class APPFRAME_EXPORT IHotkeyEditor
{
public:
    using HotkeyMap = QHash<QString, QList<QKeySequence>>;

    virtual ~IHotkeyEditor();

    virtual void setHotkeyMap(const HotkeyMap& map) = 0;
};

}  // namespace App
}  // namespace Zelbor
