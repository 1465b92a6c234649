#pragma once

#include <QtBridge/QtBridgeExport.h>

#include <QColor>
#include <QWidget>

namespace Zelbor {
namespace Util {

// Carries the application palette from the style sheet into QPalette, for the parts that are painted
// without style-sheet rules (item views, plain painting code, native dialogs). The theme's style sheet
// sets the colours on this class, e.g.
//     Zelbor--Util--StyledPalette { qproperty-window: #2b2b2b; qproperty-highlight: #3d8ee0; }
// and when the widget is polished (ensurePolished) every colour it was given replaces that role of
// the application palette: the plain names in all colour groups, the "disabled..." names in the
// disabled group only. Colours it was not given stay as they are. The widget is never shown; make
// one after each change of the application style sheet.
class QTBRIDGE_EXPORT StyledPalette : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor window MEMBER m_window)
    Q_PROPERTY(QColor windowText MEMBER m_windowText)
    Q_PROPERTY(QColor base MEMBER m_base)
    Q_PROPERTY(QColor alternateBase MEMBER m_alternateBase)
    Q_PROPERTY(QColor toolTipBase MEMBER m_toolTipBase)
    Q_PROPERTY(QColor toolTipText MEMBER m_toolTipText)
    Q_PROPERTY(QColor placeholderText MEMBER m_placeholderText)
    Q_PROPERTY(QColor text MEMBER m_text)
    Q_PROPERTY(QColor button MEMBER m_button)
    Q_PROPERTY(QColor buttonText MEMBER m_buttonText)
    Q_PROPERTY(QColor brightText MEMBER m_brightText)
    Q_PROPERTY(QColor highlight MEMBER m_highlight)
    Q_PROPERTY(QColor highlightedText MEMBER m_highlightedText)
    Q_PROPERTY(QColor link MEMBER m_link)
    Q_PROPERTY(QColor linkVisited MEMBER m_linkVisited)
    Q_PROPERTY(QColor disabledWindowText MEMBER m_disabledWindowText)
    Q_PROPERTY(QColor disabledText MEMBER m_disabledText)
    Q_PROPERTY(QColor disabledButtonText MEMBER m_disabledButtonText)
    Q_PROPERTY(QColor disabledBase MEMBER m_disabledBase)
    Q_PROPERTY(QColor disabledButton MEMBER m_disabledButton)
    Q_PROPERTY(QColor disabledHighlight MEMBER m_disabledHighlight)
    Q_PROPERTY(QColor disabledHighlightedText MEMBER m_disabledHighlightedText)

public:
    explicit StyledPalette(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void ApplyToApplication() const;

    QColor m_window;
    QColor m_windowText;
    QColor m_base;
    QColor m_alternateBase;
    QColor m_toolTipBase;
    QColor m_toolTipText;
    QColor m_placeholderText;
    QColor m_text;
    QColor m_button;
    QColor m_buttonText;
    QColor m_brightText;
    QColor m_highlight;
    QColor m_highlightedText;
    QColor m_link;
    QColor m_linkVisited;
    QColor m_disabledWindowText;
    QColor m_disabledText;
    QColor m_disabledButtonText;
    QColor m_disabledBase;
    QColor m_disabledButton;
    QColor m_disabledHighlight;
    QColor m_disabledHighlightedText;
};

}  // namespace Util
}  // namespace Zelbor
