#pragma once

#include <TirvaneText/TirvaneTextExport.h>

#include <TirvaneUtil/Utils/Restorable.h>

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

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
    // room: where the dialog is placed when it fits there (in global coordinates; the text item gives the
    // columns of the window that its canvas spans), so that it covers none of the panels beside the
    // canvas; empty for the whole screen.
    TextEditDialog(const QString& text, const QRect& anchor, bool selectAll, QWidget* parent,
                   const QRect& room = QRect());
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
    // The first of the places beside the area that lies within the room; else the one of them, moved into
    // the room, that covers the least of the area. False when the room cannot hold the dialog.
    bool PlaceInRoom(const std::vector<QRect>& candidates);

    std::unique_ptr<Ui_TextEditDialog> m_ui;
    QString m_initialText;
    bool m_dragging = false;
    QPoint m_point;
    QRect m_anchor;
    QRect m_room;
    bool m_positionRestored = true;
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
