/*
 * Shows a message box whose icon and "Level" property both follow from one level, with its texts
 * treated as rich text. The constructor converts the texts, and each show converts them again and
 * puts the minimum width back before Qt sizes the box. The width is kept by an invisible spacer in
 * the box's grid layout, so it has to be applied anew whenever Qt replaces that layout.
 */
#include <QtBridge/Dialogs/AlertBox.h>

#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVariant>

namespace Zelbor {
namespace Util {
namespace {

// Object names Qt gives its own labels; they are the only way to reach them, and a label not found
// is skipped.
const char* const TEXT_LABEL = "qt_msgbox_label";
const char* const INFORMATIVE_LABEL = "qt_msgbox_informativelabel";

QMessageBox::Icon IconOf(AlertBox::Level level)
{
    switch (level) {
        case AlertBox::Error:
            return QMessageBox::Critical;
        case AlertBox::Question:
            return QMessageBox::Question;
        case AlertBox::Information:
        default:
            return QMessageBox::Information;
    }
}

QString LevelName(AlertBox::Level level)
{
    switch (level) {
        case AlertBox::Error:
            return QStringLiteral("Error");
        case AlertBox::Question:
            return QStringLiteral("Question");
        case AlertBox::Information:
        default:
            return QStringLiteral("Information");
    }
}

// Rich text ignores "\n"; the system's texts use it for line breaks.
QString WithLineBreaks(const QString& text)
{
    QString result = text;
    // The pair goes first: "a\r\nb" becomes "a<br>b", while replacing "\n" first would leave a
    // stray "\r".
    result.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    result.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return result;
}

}  // namespace

const char* const AlertBox::LEVEL_PROPERTY = "Level";

AlertBox::AlertBox(Level level, const QString& title, const QString& text, StandardButtons buttons,
                   QWidget* parent, Qt::WindowFlags flags)
    : QMessageBox(IconOf(level), title, text, buttons, parent, flags)
{
    setProperty(LEVEL_PROPERTY, LevelName(level));
    // Markup in the text takes effect from here on, so callers escape outside values before
    // passing them in.
    setTextFormat(Qt::RichText);
    PrepareTexts();
}

AlertBox::~AlertBox() = default;

QMessageBox::StandardButton AlertBox::Exec()
{
    exec();
    // A custom button, or none clicked, gives NoButton.
    return standardButton(clickedButton());
}

void AlertBox::SetWidth(int width)
{
    m_width = width;
    ApplyWidth();
}

void AlertBox::showEvent(QShowEvent* event)
{
    // Texts and layout may have changed since construction (setText, setIconPixmap, buttons).
    PrepareTexts();
    ApplyWidth();
    // The base class works out the box's size here, so texts and spacer must be in place first.
    QMessageBox::showEvent(event);
}

void AlertBox::PrepareTexts()
{
    // Converted text holds no "\n", so repeated calls leave it alone.
    if (text().contains(QLatin1Char('\n')))
        setText(WithLineBreaks(text()));
    // Qt creates this label only once an informative text is set.
    if (QLabel* informative = findChild<QLabel*>(QLatin1String(INFORMATIVE_LABEL))) {
        informative->setTextFormat(Qt::RichText);
        if (informative->text().contains(QLatin1Char('\n')))
            informative->setText(WithLineBreaks(informative->text()));
    }
    if (QLabel* label = findChild<QLabel*>(QLatin1String(TEXT_LABEL)))
        label->setTextFormat(Qt::RichText);
}

void AlertBox::ApplyWidth()
{
    // The message box sizes itself from its layout's minimum width, and builds a new layout whenever
    // its icon or texts change; the spacer goes into the current one.
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!grid || m_width <= 0)
        return;
    if (m_widthLayout != grid) {
        m_widthSpacer = new QSpacerItem(m_width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        // Takes a new row below the rest, across all columns: with 3 rows it lands in row 3. The
        // grid then owns the spacer and deletes it with itself.
        grid->addItem(m_widthSpacer, grid->rowCount(), 0, 1, grid->columnCount());
        m_widthLayout = grid;
    } else {
        m_widthSpacer->changeSize(m_width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        // Without this the grid would keep using its cached sizes.
        grid->invalidate();
    }
}

}  // namespace Util
}  // namespace Zelbor
