#pragma once

#include <QtBridge/QtBridgeExport.h>

#include <QPoint>
#include <QRect>
#include <QString>

class QComboBox;
class QScrollArea;
class QWidget;

namespace Zelbor {
namespace Util {

// Sets the widget's dynamic property to the value and polishes the widget and everything inside it
// again, so that style-sheet rules on the property (also rules on its descendants) take effect.
// A null widget is ignored.
QTBRIDGE_EXPORT void ApplyWidgetStyle(QWidget* widget, const QString& value, const char* property);

// Drops the sizes the widget, everything inside it and their layouts have measured and keep, so that
// the next layout measures them anew. A widget measured while its style was still being set up (built
// before a style sheet had all of its rules, or before it had its place in the window) keeps a size
// that no longer fits how it looks; polishing it again would measure it anew too, at a far higher cost.
// A null widget is ignored.
QTBRIDGE_EXPORT void ForgetMeasuredSizes(QWidget* root);

// Keeps the scroll area at least as wide as the width its content asks for plus its vertical scroll
// bar, now and whenever the content changes: a scroll area asks only for its content's width, so the
// bar that shows up when the content is taller than the room would cover the content's right edge.
// A null area or an area without content is ignored.
QTBRIDGE_EXPORT void ReserveScrollBarWidth(QScrollArea* area);

// Where the rectangle's top-left corner goes so that the rectangle, moved the least, lies inside the
// area (a pop-up kept inside its window); a rectangle larger than the area starts at the area's start.
QTBRIDGE_EXPORT QPoint PlaceInside(const QRect& rect, const QRect& area);

// The part of the screen a pop-up of the given size opened from the widget may cover, in screen
// coordinates: the available area of the screen the widget is on, cut down to the widget's window when the
// pop-up belongs to the window (a window may reach past the screen's edge, and what lies there is not
// seen) as far as the pop-up fits in it across and down. The whole available screen when the window is not
// on it; an empty rectangle for a null widget.
QTBRIDGE_EXPORT QRect PopupRoom(const QWidget* anchor, const QSize& size, bool withinWindow);

// Where a pop-up of the given size goes beside the anchor rectangle (screen coordinates): under it
// (Qt::BottomEdge) or above it (Qt::TopEdge), the side asked for unless only the other one has the room,
// its left edge lined up with the anchor's (Qt::AlignLeft) or its right edge (Qt::AlignRight); then moved
// the least to lie inside the room. The panels' pop-ups (the colour picker among them), the tool bar's
// drop-down and combo lists opened with OpenListBelow are placed here; info tips place themselves.
QTBRIDGE_EXPORT QPoint PlacePopup(const QRect& anchor, const QSize& size, Qt::Edge side, Qt::Alignment align,
                                  const QRect& room);

// Makes the combo box's list open just below the box, left edges lined up, or just above it when the
// screen has no room below, whatever the style or the window manager would choose. A null box is ignored.
QTBRIDGE_EXPORT void OpenListBelow(QComboBox* box);

// The widget's dynamic property as text; empty when it is not set or the widget is null.
QTBRIDGE_EXPORT QString GetWidgetStyle(const QWidget* widget, const char* property);

// Turns off the focus frame that the macOS style draws around editors and item views; other
// platforms draw none, so there it only marks the widget.
QTBRIDGE_EXPORT void RemoveMacFocusBorder(QWidget* widget);

// Moves the mouse pointer to the point, in global screen coordinates.
QTBRIDGE_EXPORT void setCursorPosition(int x, int y);

}  // namespace Util
}  // namespace Zelbor
