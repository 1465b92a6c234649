/*
 * Shows a frameless dialog for typing or changing a text and places it beside an anchor rectangle,
 * clear of it where there is space. The constructor fills the field, lets LoadSettings restore a
 * stored position and then lets UpdatePosition check it; the order matters, as the check reads
 * what the load left behind. Edits go out as textChanged while the dialog is open, and closing
 * runs through done. m_point is the target position during placement but the last cursor position
 * during a drag. Anchor and room are in global screen coordinates.
 */
#include <TirvaneText/UI/TextEditDialog.h>

#include "Ui_TextEditDialog.h"

#include <TirvaneUtil/Utils/SettingsName.h>

#include <AppFrame/Settings/ISettingsManager.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

TextEditDialog::TextEditDialog(const QString& text, const QRect& anchor, bool selectAll, QWidget* parent,
                               const QRect& room)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_ui(std::make_unique<Ui_TextEditDialog>()),
      m_initialText(text),
      m_anchor(anchor),
      m_room(room)
{
    m_ui->setupUi(this);
    m_ui->closeButton->setIcon(QIcon(QStringLiteral(":/TirvaneUtil/images/close.svg")));
    m_ui->okButton->setEnabled(false);
    {
        // The field's signals are held back while it is filled, so the initial text is not
        // announced as an edit.
        const QSignalBlocker blocker(m_ui->inputPlainTextEdit);
        m_ui->inputPlainTextEdit->setPlainText(text);
    }
    activateWindow();
    m_ui->inputPlainTextEdit->setFocus(Qt::OtherFocusReason);
    // With everything selected the first key replaces the text; otherwise the cursor goes to the
    // end and typing continues it.
    if (selectAll) {
        m_ui->inputPlainTextEdit->selectAll();
    } else {
        QTextCursor cursor = m_ui->inputPlainTextEdit->textCursor();
        cursor.movePosition(QTextCursor::End);
        m_ui->inputPlainTextEdit->setTextCursor(cursor);
    }
    connect(m_ui->closeButton, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_ui->okButton, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_ui->inputPlainTextEdit, &QPlainTextEdit::textChanged, this, &TextEditDialog::OnTextChanged);
    Util::RemoveMacFocusBorder(m_ui->inputPlainTextEdit);
    m_ui->inputPlainTextEdit->document()->setDocumentMargin(8);
    LoadSettings();
    UpdatePosition();
}

// Defined here because the unique_ptr needs the complete Ui_TextEditDialog to delete it.
TextEditDialog::~TextEditDialog() = default;

// Loading, saving and removing must all build their keys here, or a stored coordinate would not be
// found again.
std::string TextEditDialog::PositionKey(const char* axis) const
{
    return RudidUtil::Settings::Name(axis, IRestorable::VALUE, className(this));
}

// A cleared field reports the initial text, not an empty one. With "Ab" as the initial text,
// clearing emits "Ab" and disables OK, "Abc" emits "Abc" and enables it, and going back to "Ab"
// disables it again.
void TextEditDialog::OnTextChanged()
{
    const QString text = m_ui->inputPlainTextEdit->toPlainText();
    emit textChanged(text.isEmpty() ? m_initialText : text);
    m_ui->okButton->setEnabled(!text.isEmpty() && text != m_initialText);
}

// PosX alone decides whether a position counts as stored, which is why UpdatePosition can discard
// one by removing just that key. The dialog moves at once because UpdatePosition tests its frame
// where it stands.
void TextEditDialog::LoadSettings()
{
    const std::string keyX = PositionKey("PosX");
    if (!m_settingsManager->HasKey(keyX)) {
        m_positionRestored = false;
        return;
    }
    m_point.setX(m_settingsManager->GetInt(keyX, m_point.x()));
    m_point.setY(m_settingsManager->GetInt(PositionKey("PosY"), m_point.y()));
    move(m_point);
}

void TextEditDialog::SaveSettings() const
{
    m_settingsManager->SetInt(PositionKey("PosX"), x());
    m_settingsManager->SetInt(PositionKey("PosY"), y());
}

// True only if the whole rectangle lies on the parent's screen, or on the primary screen when
// there is no parent.
bool TextEditDialog::Fits(const QRect& rect) const
{
    QWidget* owner = parentWidget();
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    return QGuiApplication::screenAt(rect.topLeft()) == screen && screen->geometry().contains(rect);
}

// Expects candidates of one size in order of preference, and sets m_point only when it returns
// true. An empty room or a dialog larger than the room gives false, and UpdatePosition then tries
// the candidates without the room.
bool TextEditDialog::PlaceInRoom(const std::vector<QRect>& candidates)
{
    if (m_room.isEmpty() || candidates.empty())
        return false;
    const QSize size = candidates.front().size();
    if (size.width() > m_room.width() || size.height() > m_room.height())
        return false;
    for (const QRect& candidate : candidates) {
        if (m_room.contains(candidate) && Fits(candidate)) {
            m_point = candidate.topLeft();
            return true;
        }
    }
    // No side has the room: the dialog goes where it hides the least of the text.
    bool placed = false;
    qint64 least = 0;
    for (const QRect& candidate : candidates) {
        QRect moved = candidate;
        // QRect::right() is left + width - 1, hence the + 1. In a room spanning columns 0 to 99, a
        // dialog 30 wide gets at most left = 99 - 30 + 1 = 70 and so ends exactly at 99.
        moved.moveLeft(std::max(m_room.left(), std::min(moved.left(), m_room.right() - size.width() + 1)));
        moved.moveTop(std::max(m_room.top(), std::min(moved.top(), m_room.bottom() - size.height() + 1)));
        if (!Fits(moved))
            continue;
        const QRect covered = moved.intersected(m_anchor);
        const qint64 area = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        // The strict comparison leaves a tie with the earlier candidate.
        if (!placed || area < least) {
            m_point = moved.topLeft();
            least = area;
            placed = true;
        }
    }
    return placed;
}

// Keeps a restored position if it is clear of the anchor and fits the screen; otherwise looks for
// a new one. The size is adjusted first, since the tests and candidates depend on the final frame.
void TextEditDialog::UpdatePosition()
{
    adjustSize();
    updateGeometry();
    const QRect frame = frameGeometry();
    if (frame.intersects(m_anchor) || !Fits(frame) || !m_positionRestored) {
        m_settingsManager->RemoveKey(PositionKey("PosX"));
        const QPoint centre((m_anchor.left() + m_anchor.right()) / 2,
                            (m_anchor.top() + m_anchor.bottom()) / 2);
        const int w = frame.width();
        const int h = frame.height();
        // Tried in the order right, left, above, below. For an anchor starting at column 100 and a
        // dialog 50 wide, the left candidate starts at 100 - 6 - 50 + 1 = 45 and ends at 94,
        // leaving five columns free.
        const std::vector<QRect> candidates = {
            QRect(QPoint(m_anchor.right() + 5, m_anchor.top()), frame.size()),
            QRect(QPoint(m_anchor.left() - 6 - w + 1, m_anchor.top()), frame.size()),
            QRect(QPoint(centre.x() - w / 2, centre.y() - m_anchor.height() / 2 - 6 - h + 1), frame.size()),
            QRect(QPoint(centre.x() - w / 2, centre.y() + m_anchor.height() / 2 + 5), frame.size()),
        };
        bool placed = PlaceInRoom(candidates);
        for (auto candidate = candidates.begin(); !placed && candidate != candidates.end(); ++candidate) {
            if (Fits(*candidate)) {
                m_point = candidate->topLeft();
                placed = true;
            }
        }
        // Last resort: centred on the parent, or on the primary screen, even if that covers the
        // anchor.
        if (!placed) {
            QWidget* owner = parentWidget();
            if (owner) {
                m_point = owner->mapToGlobal(
                    QPoint(owner->width() / 2 - width() / 2, owner->height() / 2 - height() / 2));
            } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
                m_point = screen->geometry().center() - QPoint(width() / 2, height() / 2);
            }
        }
    }
    move(m_point);
}

// The base class runs first, so this dialog is already hidden when the parent's window is
// activated and no longer counts as the active modal widget below.
void TextEditDialog::done(int result)
{
    QDialog::done(result);
    // Closing a window hands the keyboard back only where a window manager does so: without one the
    // keys, Ctrl+Q and Ctrl+Z among them, would reach no window of the program until a click.
    if (QWidget* owner = parentWidget()) {
        QWidget* window = owner->window();
        if (window->isVisible() && !QApplication::activeModalWidget()) {
            window->activateWindow();
            // The system tells of the activation later: a key pressed right after the dialog closed, before
            // the news arrived, would find no active window and its shortcut would be lost.
            if (!window->isActiveWindow())
                QApplication::setActiveWindow(window);
        }
    }
}

void TextEditDialog::mousePressEvent(QMouseEvent* event)
{
    QDialog::mousePressEvent(event);
    if (event->buttons() & Qt::LeftButton) {
        m_dragging = true;
        m_point = event->globalPos();
    }
}

void TextEditDialog::mouseMoveEvent(QMouseEvent* event)
{
    QDialog::mouseMoveEvent(event);
    if ((event->buttons() & Qt::LeftButton) && m_dragging) {
        // Moves by the cursor's step since the last event; m_point must then follow the cursor, or
        // the same distance would be added again.
        move(pos() + event->globalPos() - m_point);
        m_point = event->globalPos();
        m_ui->inputPlainTextEdit->setFocus();
    }
}

void TextEditDialog::mouseReleaseEvent(QMouseEvent* event)
{
    QDialog::mouseReleaseEvent(event);
    m_dragging = false;
    SaveSettings();
}

void TextEditDialog::keyPressEvent(QKeyEvent* event)
{
    QDialog::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape)
        reject();
}

void TextEditDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QDialog::changeEvent(event);
}

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
