/*
 * Records a hotkey in a line edit that cannot be typed into. A double click saves the current
 * sequence and starts recording; each key press then overwrites m_current through ShowRecorded, so
 * the user sees the combination grow. The first key release or a loss of focus ends the recording:
 * finishRecordSequence keeps a valid hotkey or puts m_saved back, and emits editingFinished.
 * setKeySequence brings the text and the style property in line with m_current, without a signal
 * of its own.
 */
#include <TirvaneUtil/UI/KeySequenceEdit.h>

#include <TirvaneUtil/UI/ToolTipWidget.h>
#include <TirvaneUtil/Utils/KeyCodes.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

namespace Zelbor {
namespace Tirvane {

const QString KeySequenceEdit::PROPERTY_DCLICK = QStringLiteral("dClick");
const QString KeySequenceEdit::PROPERTY_START = QStringLiteral("start");
const QString KeySequenceEdit::PROPERTY_FINISH = QStringLiteral("finish");
const QString KeySequenceEdit::TOOLTIP_STYLE = QStringLiteral("<FONT COLOR=white>%1</FONT>");

namespace {

const char* const KEY_SEQUENCE_EDIT_IS_RECORD = "isRecord";
// The keypad bit is not part of this mask, so code that splits a combination with it has to strip
// Qt::KeypadModifier first, as ShowRecorded does.
constexpr int KEY_SEQUENCE_MODIFIERS =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

KeySequenceEdit::KeySequenceEdit(const KeySequence& sequence, QWidget* parent, bool editable)
    : QLineEdit(parent), m_current(sequence)
{
    setReadOnly(true);
    m_erase = new QPushButton(this);
    m_erase->setCursor(Qt::ArrowCursor);
    m_erase->setObjectName(QStringLiteral("hotkeyEraseButton"));
    m_erase->setToolTip(tr("reset"));
    // A small cross marks the button, unless a style sheet draws it.
    m_erase->setIcon(QIcon(QStringLiteral(":/TirvaneUtil/hotkey_erase.svg")));
    m_erase->setFlat(true);
    m_erase->setFixedSize(20, 20);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(100);
    layout->addStretch();
    layout->addWidget(m_erase);
    connect(m_erase, &QPushButton::clicked, this, &KeySequenceEdit::eraseSequence);
    setEnabled(editable);
    m_erase->setVisible(editable);
    // Must follow setEnabled: the invitation to double click is shown for an empty sequence only
    // while the widget is enabled.
    setKeySequence(m_current);
}

KeySequenceEdit::~KeySequenceEdit() = default;

KeySequence KeySequenceEdit::keySequence() const
{
    return m_current;
}

void KeySequenceEdit::setKeySequence(const KeySequence& sequence)
{
    m_current = sequence;
    QString text = m_current.toString(QKeySequence::NativeText);
    const bool placeholder = text.isEmpty() && isEnabled();
    if (placeholder)
        text = tr("Double click for edit", "Double click for edit");
    setText(text);
    Util::ApplyWidgetStyle(this, placeholder ? PROPERTY_DCLICK : PROPERTY_FINISH,
                           KEY_SEQUENCE_EDIT_IS_RECORD);
}

// Unlike setKeySequence, this is an edit by the user, from the erase button or from Backspace and
// Delete, so it reports editingFinished.
void KeySequenceEdit::eraseSequence()
{
    setKeySequence(KeySequence(QString(), QString()));
    emit editingFinished();
}

void KeySequenceEdit::startRecordSequence()
{
    m_recording = true;
    m_saved = m_current;
    setText(tr("Press desired key", "Press desired key"));
}

// Also runs when nothing is being recorded, for example on the second key release of Ctrl+A: the
// check is then skipped, and m_current is shown and signalled once more. During a recording, Ctrl
// pressed and released alone leaves m_modifiersOnly set, so the saved sequence returns and a tip
// is shown for 3000 ms.
void KeySequenceEdit::finishRecordSequence()
{
    // Modifiers alone are no hotkey, whatever text Qt makes of them.
    if (m_recording && (m_modifiersOnly || !IsValidHotkey(m_current))) {
        m_current = m_saved;
        auto* tip = new ToolTipWidget(QString(), this);
        tip->Show(
            mapToGlobal(QPoint(3, 25)),
            TOOLTIP_STYLE.arg(tr("Couldn't register the specified hotkey. Please select a different one.")),
            3000, true, ToolTipWidget::ClipLeft);
    }
    setKeySequence(m_current);
    m_recording = false;
    m_modifiersOnly = false;
    emit editingFinished();
}

// An empty sequence counts as valid, since it means the hotkey was cleared. F1 to F35 may stand
// alone; other keys need a modifier and must be a letter, a digit or in the list below. So F5 and
// Ctrl+A pass, while A alone, Ctrl+Space and a sequence of two strokes fail.
bool KeySequenceEdit::IsValidHotkey(const QKeySequence& sequence)
{
    if (sequence.isEmpty())
        return true;
    if (sequence.count() > 1)
        return false;
    const int combination = sequence[0];
    const int key = combination & ~KEY_SEQUENCE_MODIFIERS;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return true;
    if ((combination & KEY_SEQUENCE_MODIFIERS) == 0)
        return false;
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return true;
    switch (key) {
        case Qt::Key_Apostrophe:
        case Qt::Key_Asterisk:
        case Qt::Key_Plus:
        case Qt::Key_Comma:
        case Qt::Key_Minus:
        case Qt::Key_Period:
        case Qt::Key_Slash:
        case Qt::Key_Semicolon:
        case Qt::Key_Equal:
        case Qt::Key_BracketLeft:
        case Qt::Key_Backslash:
        case Qt::Key_BracketRight:
        case Qt::Key_QuoteLeft:
        case Qt::Key_section:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

void KeySequenceEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    startRecordSequence();
    Util::ApplyWidgetStyle(this, PROPERTY_START, KEY_SEQUENCE_EDIT_IS_RECORD);
    update();
    event->accept();
}

// Ignored without calling QLineEdit, so dragging the mouse selects no text.
void KeySequenceEdit::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

void KeySequenceEdit::ShowRecorded(int combination)
{
    // With the keypad bit left in, a digit of the number pad would get "Num+" in its text, and
    // modifiers alone would not be recognised by the test below. Ctrl+Shift alone is written as
    // "Ctrl+Shift+A" and cut to "Ctrl+Shift+".
    combination &= ~Qt::KeypadModifier;
    QString text;
    if ((combination & ~KEY_SEQUENCE_MODIFIERS) == 0) {
        // Qt writes no text for modifiers alone: "Ctrl+" is taken from the text of Ctrl+A.
        text = QKeySequence(combination | Qt::Key_A).toString(QKeySequence::NativeText);
        text.chop(1);
    } else {
        text = QKeySequence(combination).toString(QKeySequence::NativeText);
    }
    m_current = KeySequence(text, QString());
    setText(m_current.toString(QKeySequence::NativeText));
}

void KeySequenceEdit::keyPressEvent(QKeyEvent* event)
{
    if (!m_recording)
        return;
    int key = QtKeyCode(event);
    const int modifiers = static_cast<int>(event->modifiers());
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
            ShowRecorded(modifiers);
            m_modifiersOnly = true;
            return;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            // The flag is cleared and m_recording stays set, so the release of this key still runs
            // finishRecordSequence, which accepts the empty sequence instead of restoring the
            // saved one.
            m_modifiersOnly = false;
            eraseSequence();
            return;
        case Qt::Key_Return:
            key = Qt::Key_Enter;
            break;
        default:
            break;
    }
    m_modifiersOnly = false;
    ShowRecorded(key | modifiers);
}

void KeySequenceEdit::keyReleaseEvent(QKeyEvent* event)
{
    finishRecordSequence();
    QWidget::keyReleaseEvent(event);
}

void KeySequenceEdit::focusOutEvent(QFocusEvent* event)
{
    finishRecordSequence();
    QLineEdit::focusOutEvent(event);
}

void KeySequenceEdit::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

}  // namespace Tirvane
}  // namespace Zelbor
