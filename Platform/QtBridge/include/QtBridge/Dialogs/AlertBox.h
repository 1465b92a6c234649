#pragma once

#include <QtBridge/QtBridgeExport.h>

#include <QMessageBox>
#include <QPointer>

class QLayout;
class QSpacerItem;

namespace Zelbor {
namespace Util {

// The message box of every question and warning. Its level is kept in the dynamic property "Level"
// ("Information", "Error" or "Question") for the application's styling, and picks the standard icon
// until the application sets its own.
//
// Texts are rich text: use tags for emphasis ("<b>...</b><br>...") and pass every outside value that
// goes into them through EscapeForRichText (QtBridge/Strings/StringHelpers.h). Line breaks ("\n") of
// the text and the informative text are shown as line breaks.
class QTBRIDGE_EXPORT AlertBox : public QMessageBox
{
    Q_OBJECT

public:
    enum Level
    {
        Information = 0,
        Error = 1,
        Question = 2
    };
    Q_ENUM(Level)

    static const char* const LEVEL_PROPERTY;

    AlertBox(Level level, const QString& title, const QString& text, StandardButtons buttons = NoButton,
             QWidget* parent = nullptr,
             Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    ~AlertBox() override;

    // Runs the box modally and answers the standard button that closed it; NoButton when the box was
    // closed by a button that is not a standard one.
    StandardButton Exec();

    // Makes the box at least this wide (it still grows for a long title or text).
    void SetWidth(int width);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PrepareTexts();
    void ApplyWidth();

    int m_width = 0;
    QPointer<QLayout> m_widthLayout;  // the layout that holds the width spacer
    QSpacerItem* m_widthSpacer = nullptr;
};

}  // namespace Util
}  // namespace Zelbor
