#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QFrame>
#include <QString>

namespace Zelbor {
namespace Tirvane {

// A frame that shows a text, translated, over as many lines as fit and elides the last visible line. The
// tool tip holds the whole untranslated text, shown as plain text. It asks for the width of the whole text
// on one line and makes do with less: the text is elided only where the layout has no room for it.
class TIRVANEUTIL_EXPORT ElidedLabel : public QFrame
{
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    ~ElidedLabel() override;

    virtual void SetOriginText(const QString& text);
    virtual QString GetOriginText() const;
    // The width the last line is elided to.
    virtual int Width() const;
    void SetAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Receives the elided last line just before it is drawn.
    virtual void AdjustElidedText(QString& /*elidedText*/) {}

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString TranslatedText() const;

    QString m_originText;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

}  // namespace Tirvane
}  // namespace Zelbor
