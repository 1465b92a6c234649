#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;

namespace Zelbor {
namespace Tirvane {

class ElidedLabel;

// A clickable card: a picture, a text and a link line under it. Every mouse release emits clicked.
class TIRVANEUI_EXPORT ClickableTextImageLabel : public QWidget
{
    Q_OBJECT

public:
    explicit ClickableTextImageLabel(QWidget* parent = nullptr);
    ~ClickableTextImageLabel() override;

    // Shows the picture of the file (a resource path works) reduced by a whole factor and cut to the
    // size around its centre when it is at least twice that size; a file that cannot be read leaves the
    // picture empty. The texts are kept untranslated and shown translated. Until the card has painted
    // once the file is read when the card's first paint is on screen, or at once when the picture label is
    // asked for: a window's first paint waits for no image reader.
    void setData(const QString& imagePath, const QSize& size, const QString& text, const QString& linkText);
    // Sets "styleHint" on the card, its picture and its link line.
    void ApplyStyle(const QString& style);

    QLabel* GetImageLabel() const;
    QLabel* GetTextLabel() const;
    ElidedLabel* GetLinkLabel() const;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Form;

    void ShowTexts();
    void ShowPicture() const;

    std::unique_ptr<Form> m_form;
    QString m_picturePath;
    QSize m_pictureSize;
    mutable bool m_picturePending = false;  // the picture of m_picturePath is still to be read
    bool m_painted = false;                 // the card has painted at least once
    QString m_text;
    QString m_linkText;
};

}  // namespace Tirvane
}  // namespace Zelbor
