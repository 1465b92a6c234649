/*
 * A QKeySequence that also remembers the text it was made from, a default and whether it may be
 * edited. The text stands in wherever Qt has no printable form of the keys, so an unrecognised
 * shortcut is not lost on copying or saving.
 */
#include <TirvaneUtil/Utils/Hotkey/KeySequence.h>

namespace Zelbor {
namespace Tirvane {

KeySequence::KeySequence(const QString& text, const QString& defaultText)
    : QKeySequence(text, QKeySequence::NativeText), m_fallback(text), m_default(defaultText)
{
}

KeySequence::KeySequence(const KeySequence& other)
    : QKeySequence(other), m_default(other.m_default), m_editable(other.m_editable)
{
    // The qualified call avoids this class's toString(), which would return the fallback and hide
    // that the sequence is empty.
    const QString native = other.QKeySequence::toString(QKeySequence::NativeText);
    m_fallback = native.isEmpty() ? other.m_fallback : native;
}

// Unlike the copy constructor, assignment leaves the target's default and editable flag as they
// are; Reset() and the user's hotkey file rely on this.
KeySequence& KeySequence::operator=(const KeySequence& other)
{
    if (this == &other)
        return *this;
    const QString native = other.QKeySequence::toString(QKeySequence::NativeText);
    const QString portable = other.QKeySequence::toString(QKeySequence::PortableText);
    const QString fallback = other.m_fallback;
    QKeySequence::operator=(QKeySequence(portable.isEmpty() ? fallback : portable, QKeySequence::NativeText));
    m_fallback = native.isEmpty() ? fallback : native;
    return *this;
}

KeySequence::~KeySequence() = default;

QString KeySequence::toString(QKeySequence::SequenceFormat format) const
{
    const QString text = QKeySequence::toString(format);
    return text.isEmpty() ? m_fallback : text;
}

QString KeySequence::Default() const
{
    return m_default;
}

bool KeySequence::Editable() const
{
    return m_editable;
}

void KeySequence::SetEditable(bool editable)
{
    m_editable = editable;
}

void KeySequence::Reset()
{
    if (!m_editable)
        return;
    *this = KeySequence(m_default, QString());
}

QList<QKeySequence> KeySequence::ToQKeySequenceList(const QList<KeySequence>& sequences)
{
    QList<QKeySequence> plain;
    for (const KeySequence& sequence : sequences) {
        // An unprintable sequence becomes an empty one rather than being dropped, so positions in
        // the list stay the same.
        if (sequence.QKeySequence::toString(QKeySequence::PortableText).isEmpty())
            plain.append(QKeySequence());
        else
            plain.append(static_cast<const QKeySequence&>(sequence));
    }
    return plain;
}

}  // namespace Tirvane
}  // namespace Zelbor
