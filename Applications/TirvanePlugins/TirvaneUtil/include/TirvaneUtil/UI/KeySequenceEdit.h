#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Utils/Hotkey/KeySequence.h>

#include <QLineEdit>
#include <QString>

class QPushButton;

namespace Zelbor {
namespace Tirvane {

// A read-only field that records one key combination: a double click starts recording, the keys pressed
// show as they are held, and releasing them (or leaving the field) ends it; a combination that cannot
// be a hotkey brings the old value back with a tip. The button inside the field erases the value.
// Every end of recording, and every key release or loss of focus, emits editingFinished.
class TIRVANEUTIL_EXPORT KeySequenceEdit : public QLineEdit
{
    Q_OBJECT

public:
    // Values of the style property "isRecord".
    static const QString PROPERTY_DCLICK;  // "dClick": empty, waiting for a double click
    static const QString PROPERTY_START;   // "start": recording
    static const QString PROPERTY_FINISH;  // "finish": showing a value
    static const QString TOOLTIP_STYLE;    // "<FONT COLOR=white>%1</FONT>"

    KeySequenceEdit(const KeySequence& sequence, QWidget* parent, bool editable);
    ~KeySequenceEdit() override;

    KeySequence keySequence() const;
    // Shows the sequence; the field keeps its own default text and editable flag.
    void setKeySequence(const KeySequence& sequence);
    void eraseSequence();
    void startRecordSequence();
    void finishRecordSequence();

    // Whether the combination may be a hotkey: empty; a function key; or a letter, digit, punctuation,
    // Home, End, arrow or page key held with Shift, Ctrl, Alt or Meta. Never more than one chord.
    static bool IsValidHotkey(const QKeySequence& sequence);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowRecorded(int combination);

    KeySequence m_current;
    KeySequence m_saved;
    bool m_recording = false;
    bool m_modifiersOnly = false;
    QPushButton* m_erase = nullptr;
};

}  // namespace Tirvane
}  // namespace Zelbor
