#pragma once

#include <TirvaneText/TirvaneTextExport.h>

#include <TirvaneUtil/Utils/Restorable.h>

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

class Ui_TextEditDialog;

// The small frameless dialog the text of a text area is typed in. It opens beside the area (the anchor,
// in global coordinates) or where the user last dragged it, emits every change of the text at once (the
// initial text while the edit is empty, so the area never becomes empty), and is moved by dragging its
// body. OK accepts; the close button and Escape reject, and the caller restores the text.
class TIRVANETEXT_EXPORT TextEditDialog : public QDialog, public Restorable
{
    Q_OBJECT

public:
    TextEditDialog(const QString& text, const QRect& anchor, bool selectAll, QWidget* parent);
    ~TextEditDialog() override;

    void LoadSettings() override;
    void SaveSettings() const override;
    // Closes the dialog and gives the keyboard back to the window it was opened over.
    void done(int result) override;

    // The preferences keys of the stored position.
    std::string PositionKey(const char* axis) const;
    const Ui_TextEditDialog& Form() const { return *m_ui; }

signals:
    void textChanged(QString text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void OnTextChanged();
    void UpdatePosition();
    bool Fits(const QRect& rect) const;

    std::unique_ptr<Ui_TextEditDialog> m_ui;
    QString m_initialText;
    bool m_dragging = false;
    QPoint m_point;
    QRect m_anchor;
    bool m_positionRestored = true;
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
