#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QKeySequence>
#include <QList>
#include <QString>

namespace Zelbor {
namespace Tirvane {

// A key sequence of the hotkey table that remembers the text it was built from, its default text and
// whether the user may change it. Texts Qt cannot express as keys ("cmd+WheelUp") live on as the
// fallback text, so they are shown and saved as written.
class TIRVANEUTIL_EXPORT KeySequence : public QKeySequence
{
public:
    // Parses the text as native text; the text becomes the fallback text.
    explicit KeySequence(const QString& text = QString(), const QString& defaultText = QString());
    KeySequence(const KeySequence& other);
    // Takes over the other's keys only: this sequence keeps its default text and editable flag.
    KeySequence& operator=(const KeySequence& other);
    virtual ~KeySequence();

    // Qt's text of the keys, or the fallback text when Qt has none.
    QString toString(QKeySequence::SequenceFormat format = QKeySequence::PortableText) const;

    QString Default() const;
    bool Editable() const;
    void SetEditable(bool editable);
    // Back to the default keys; nothing when the sequence is not editable.
    void Reset();

    // The plain key sequences, in order. A sequence without a key text (a fallback text only) is handed
    // on as an empty sequence, so that nobody binds Qt's unknown key.
    static QList<QKeySequence> ToQKeySequenceList(const QList<KeySequence>& sequences);

private:
    QString m_fallback;
    QString m_default;
    bool m_editable = true;
};

}  // namespace Tirvane
}  // namespace Zelbor
