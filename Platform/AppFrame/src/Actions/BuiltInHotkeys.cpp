/*
 * Makes the table of built-in key sequences by action name. Names with a standard meaning take
 * Qt's bindings for the running platform, which may be several or none; the others get one fixed
 * sequence. The table is built anew at each call, and HotkeyButtonHandler consults it when a
 * button's configured list begins with an empty sequence.
 */
#include <AppFrame/Actions/BuiltInHotkeys.h>

namespace Zelbor {
namespace App {

IHotkeyEditor::HotkeyMap BuiltInActionHotkeys()
{
    // Qt lists the platform's primary binding first, and that order matters to callers that treat
    // the first sequence as the main one.
    auto standard = [](QKeySequence::StandardKey key) { return QKeySequence::keyBindings(key); };
    auto fixed = [](int key) { return QList<QKeySequence>{QKeySequence(key)}; };

    IHotkeyEditor::HotkeyMap map;
    map.insert(QStringLiteral("open"), standard(QKeySequence::Open));
    map.insert(QStringLiteral("new"), standard(QKeySequence::New));
    map.insert(QStringLiteral("save"), standard(QKeySequence::Save));
    // A fixed chord binds the name even on platforms where Qt's SaveAs has no key.
    map.insert(QStringLiteral("saveAs"), fixed(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    map.insert(QStringLiteral("cut"), standard(QKeySequence::Cut));
    map.insert(QStringLiteral("copy"), standard(QKeySequence::Copy));
    map.insert(QStringLiteral("paste"), standard(QKeySequence::Paste));
    map.insert(QStringLiteral("delete"), standard(QKeySequence::Delete));
    map.insert(QStringLiteral("undo"), standard(QKeySequence::Undo));
    map.insert(QStringLiteral("redo"), standard(QKeySequence::Redo));
    map.insert(QStringLiteral("preferences"), standard(QKeySequence::Preferences));
    map.insert(QStringLiteral("quit"), standard(QKeySequence::Quit));
    map.insert(QStringLiteral("hide"), fixed(Qt::CTRL | Qt::Key_H));
    map.insert(QStringLiteral("hideOther"), fixed(Qt::CTRL | Qt::ALT | Qt::Key_H));
    map.insert(QStringLiteral("playpause"), fixed(Qt::Key_Space));
    map.insert(QStringLiteral("help"), fixed(Qt::Key_F1));
    // Where plus is typed as Shift and the equals key, this extra chord zooms in without Shift.
    map.insert(QStringLiteral("zoomIn"), standard(QKeySequence::ZoomIn)
                                             << QKeySequence(Qt::CTRL | Qt::Key_Equal));
    map.insert(QStringLiteral("zoomOut"), standard(QKeySequence::ZoomOut));
    map.insert(QStringLiteral("selectAll"), standard(QKeySequence::SelectAll));
    map.insert(QStringLiteral("print"), standard(QKeySequence::Print));
    return map;
}

}  // namespace App
}  // namespace Zelbor
