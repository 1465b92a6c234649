#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QDateTime>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QString>

class QAbstractItemView;
class QLayout;
class QMainWindow;
class QPainterPath;
class QRect;
class QScreen;
class QWidget;

namespace Zelbor {
namespace Proc {
class IImageMetadata;
}  // namespace Proc

namespace Tirvane {

class IScene;

// Small helpers shared by the windows and tools. The point functions and GenerateUuid may be called from
// any thread; the others belong to the interface thread.

// The point turned by the angle (degrees) around the centre; on screen coordinates (y downwards) a
// positive angle turns clockwise.
TIRVANEUTIL_EXPORT QPointF RotatePoint(const QPointF& point, double angle, const QPointF& center);

// The point moved by the distance along the direction (not zero).
TIRVANEUTIL_EXPORT QPointF ShiftPoint(const QPointF& point, double distance, const QPointF& direction);

// Clamps the point into 0..width-1 and 0..height-1 of the rectangle (its position is not looked at) and
// returns it.
TIRVANEUTIL_EXPORT QPoint& MoveToRectBorder(QPoint& point, const QRect& rect);

// The pixmap clipped to a rounded rectangle with the radii in pixels (transparent outside).
TIRVANEUTIL_EXPORT QPixmap GetRoundedPixmap(const QPixmap& pixmap, double xRadius, double yRadius);

// The pixmap clipped to the shape (transparent outside).
TIRVANEUTIL_EXPORT QPixmap GetShapedPixmap(const QPixmap& pixmap, const QPainterPath& shape);

// The pixmap scaled by the factors: a copy when both lie within 1 +- 0.00001, else resized to whole pixels
// by the processing runtime's resizer (whose errors pass).
TIRVANEUTIL_EXPORT QPixmap Scale(const QPixmap& pixmap, const QPointF& factors);

// The device-pixel factor of sizes drawn for the widget: always (1, 1) here.
TIRVANEUTIL_EXPORT QPointF GetDpiFactor(const QWidget* widget);

// The first top-level main window of the application, or null.
TIRVANEUTIL_EXPORT QMainWindow* GetMainWindow();

// The screen that holds the centre of the widget (the cursor without a widget); the primary screen when
// no screen holds it.
TIRVANEUTIL_EXPORT QScreen* GetCurrentScreen(const QWidget* widget);

// The centre of what the scene's first view shows, as fractions of the picture rectangle: (0.5, 0.5) is
// the picture's centre, values outside 0..1 lie beside it. A scene without a view gives (0.5, 0.5).
TIRVANEUTIL_EXPORT QPointF GetVisibleCenter(IScene* scene);

// A new unique identifier: 36 characters, without braces.
TIRVANEUTIL_EXPORT QString GenerateUuid();

// The photo's own date from its metadata (not empty): the current date and time when the metadata has
// none, an invalid date-time when its text is not of the form "yyyy:MM:dd HH:mm:ss".
TIRVANEUTIL_EXPORT QDateTime GetFileDateTime(const SP<Proc::IImageMetadata>& metadata);

// Lets style sheets style the view's items (a styled item delegate owned by the view).
TIRVANEUTIL_EXPORT void MakeItemViewDesignable(QAbstractItemView* view);

// Empties the layout and the layouts inside it; their widgets are deleted, or only taken out of their
// parent when deleteWidgets is false.
TIRVANEUTIL_EXPORT void ClearLayout(QLayout* layout, bool deleteWidgets);

}  // namespace Tirvane
}  // namespace Zelbor
