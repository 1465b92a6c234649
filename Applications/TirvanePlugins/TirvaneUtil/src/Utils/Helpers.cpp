/*
 * Gathers helpers for the interface: point geometry, pixmap clipping and scaling, finding windows
 * and screens, file dates, and emptying layouts. They are independent of each other, apart from
 * the two clipping functions, which share Clipped, and keep no state between calls. Most take
 * their pointers as given, so callers must pass valid ones; the screen lookup accepts null.
 */
#include <TirvaneUtil/Utils/Helpers.h>

#include <TirvanePluginsInt/IScene.h>

#include <ImageQt/Images/ImageUtils.h>
#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Metadata/IImageMetadata.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsResizer.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <BaseRuntime/Property/Property.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLayout>
#include <QLayoutItem>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QUuid>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace Tirvane {

namespace {

// The Exif date-time form.
const QString DATETIME_FORMAT = QStringLiteral("yyyy:MM:dd HH:mm:ss");

bool IsUnit(double factor)
{
    return factor >= 0.99999 && factor <= 1.00001;
}

// The source drawn whole onto a transparent pixmap of its size through the clip.
QPixmap Clipped(const QPixmap& pixmap, const QPainterPath& clip, QPainter::RenderHint hint)
{
    // Pixels outside the clip keep the transparent fill, which is why the fill must come before
    // the drawing.
    QPixmap result(pixmap.size());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(hint);
    painter.setClipPath(clip, Qt::ReplaceClip);
    painter.drawPixmap(result.rect(), pixmap, pixmap.rect());
    // The painter must let go of the pixmap before it is handed out.
    painter.end();
    return result;
}

}  // namespace

// The angle is in degrees. With y pointing down, a positive one turns clockwise on screen: (1, 0)
// about the origin by 90 gives (0, 1).
QPointF RotatePoint(const QPointF& point, double angle, const QPointF& center)
{
    const double a = angle * M_PI / 180.0;
    const double dx = point.x() - center.x();
    const double dy = point.y() - center.y();
    return QPointF(center.x() + dx * std::cos(a) - dy * std::sin(a),
                   center.y() + dx * std::sin(a) + dy * std::cos(a));
}

// Only the heading of the direction matters, not its length: along (3, 4) by 10 the point moves by
// (6, 8). The direction must not be zero, as it is divided by its length.
QPointF ShiftPoint(const QPointF& point, double distance, const QPointF& direction)
{
    const double length = std::hypot(direction.x(), direction.y());
    return point + direction / length * distance;
}

// Uses only the size of the rectangle, so the point must be relative to its top left corner. With
// a width of 100, x ends within 0 to 99. The argument itself is changed and returned.
QPoint& MoveToRectBorder(QPoint& point, const QRect& rect)
{
    if (point.x() < 0)
        point.setX(0);
    else if (point.x() >= rect.width())
        point.setX(rect.width() - 1);
    if (point.y() < 0)
        point.setY(0);
    else if (point.y() >= rect.height())
        point.setY(rect.height() - 1);
    return point;
}

QPixmap GetRoundedPixmap(const QPixmap& pixmap, double xRadius, double yRadius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixmap.size())), xRadius, yRadius, Qt::AbsoluteSize);
    // Qt 5.15 draws its high-quality antialiasing as plain antialiasing; the plain hint says so.
    return Clipped(pixmap, path, QPainter::Antialiasing);
}

// The shape is in the pixmap's own coordinates and is not scaled to fit it.
QPixmap GetShapedPixmap(const QPixmap& pixmap, const QPainterPath& shape)
{
    return Clipped(pixmap, shape, QPainter::Antialiasing);
}

QPixmap Scale(const QPixmap& pixmap, const QPointF& factors)
{
    // Factors within 0.00001 of 1 skip the resizer, and the pixels pass through unchanged.
    if (IsUnit(factors.x()) && IsUnit(factors.y()))
        return pixmap.copy();

    const Core::CoreManager& runtime = Core::CoreManager::Instance();
    SP<Proc::IDataVideo> frame = Util::ImageUtils::PixmapToFrame(pixmap, runtime.GetDataVideoFFFactory());
    const Conf::FrameInfo info = *frame->GetFrameInfo();

    Proc::SettingsResizer settings;
    // Rounded to the nearest pixel and kept at 1 or more: 101 * 0.5 = 50.5 gives 51, and 3 * 0.1
    // gives 1 instead of an empty frame.
    settings.Width = std::max(1, static_cast<int>(std::lround(info.width * factors.x())));
    settings.Height = std::max(1, static_cast<int>(std::lround(info.height * factors.y())));
    settings.AspectNum = info.aspectNum;
    settings.AspectDen = info.aspectDen;
    settings.ExactWidth = true;
    settings.ExactHeight = true;

    const auto effect = runtime.GetEffectFactory()->CreateOneInputEffect(Proc::SettingsResizer::CLASS_ID,
                                                                         Proc::ImplNames::DEFAULT, {});
    effect->SetSettings(settings);
    // The effect works through the same variable: the frame read on the next line is the resized
    // one.
    effect->Process(frame);
    return Util::ImageUtils::FrameToPixmap(frame);
}

// The factor is 1 on both axes for every widget, null included, as the argument is not read.
QPointF GetDpiFactor(const QWidget* widget)
{
    return QPointF(1.0, 1.0);
}

// Returns the first main window in Qt's list, whose order is not defined, or null when there is
// none.
QMainWindow* GetMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<QMainWindow*>(widget))
            return window;
    }
    return nullptr;
}

// Goes by the centre of the widget, or by the mouse position when there is none, so a window
// across two screens belongs to the one holding its middle. A point on no screen gives the primary
// one.
QScreen* GetCurrentScreen(const QWidget* widget)
{
    QPoint point = QCursor::pos();
    if (widget) {
        QRect frame = widget->frameGeometry();
        // A child's frame geometry is relative to its parent, while screens are compared in global
        // coordinates.
        if (!widget->isWindow())
            frame.moveTopLeft(widget->mapToGlobal(QPoint(0, 0)));
        point = QPoint((frame.left() + frame.right()) / 2, (frame.top() + frame.bottom()) / 2);
    }
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(point))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

// Gives the centre of the first view as a fraction of the picture: scene point (300, 200) over a
// 400 by 200 picture at (100, 100) is (0.5, 0.5). Scrolled off the picture, it falls outside 0 to
// 1. The picture must have a size, as it is divided by.
QPointF GetVisibleCenter(IScene* scene)
{
    const QRectF picture = scene->GetBackgroundRect();
    const QList<QGraphicsView*> views = scene->views();
    // A scene nobody looks at shows, for placing things, its picture's centre.
    if (views.isEmpty())
        return QPointF(0.5, 0.5);
    const QGraphicsView* view = views.first();
    const QWidget* viewport = view->viewport();
    const QPointF topLeft = view->mapToScene(QPoint(0, 0));
    const QPointF bottomRight = view->mapToScene(QPoint(viewport->width(), viewport->height()));
    const QPointF center = (topLeft + bottomRight) / 2.0;
    return QPointF((center.x() - picture.x()) / picture.width(),
                   (center.y() - picture.y()) / picture.height());
}

QString GenerateUuid()
{
    QString text = QUuid::createUuid().toString();
    // Qt wraps the text in braces; the 36 characters between them are the identifier.
    if (text.startsWith(QLatin1Char('{')))
        text = text.mid(1, 36);
    return text;
}

// A missing tag gives the current time, but a tag without text or with text in another form gives
// an invalid date, which callers must expect.
QDateTime GetFileDateTime(const SP<Proc::IImageMetadata>& metadata)
{
    const Core::Property tag =
        metadata->GetTag(Proc::IImageMetadata::BASE_INFO_FILE_TIME, Proc::IImageMetadata::BASE_INFO,
                         Proc::IImageMetadata::TAG_DATE_TIME);
    const Core::Property::Type type = tag.GetType();
    // A missing tag may show as an empty property or as a nameless container without children.
    if (type == Core::Property::Empty ||
        (type == Core::Property::Container && tag.GetName().empty() && tag.Count() == 0)) {
        return QDateTime::currentDateTime();
    }
    // An entry without its text reads as no date at all.
    if (!tag.ChildExists(Proc::IImageMetadata::TEXT_VALUE))
        return QDateTime();
    const std::string text = tag[Proc::IImageMetadata::TEXT_VALUE].GetString();
    return QDateTime::fromString(QString::fromUtf8(text.c_str()), DATETIME_FORMAT);
}

void MakeItemViewDesignable(QAbstractItemView* view)
{
    // The view does not own its delegate, so the view is made its parent and deletes it.
    view->setItemDelegate(new QStyledItemDelegate(view));
}

// Empties the layout but keeps the layout itself. With deleteWidgets false the widgets lose their
// parent and become the caller's to delete.
void ClearLayout(QLayout* layout, bool deleteWidgets)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        // A nested layout is its own item, so it is emptied first and then deleted with the item
        // below.
        if (QLayout* inner = item->layout()) {
            ClearLayout(inner, deleteWidgets);
        } else if (QWidget* widget = item->widget()) {
            if (deleteWidgets)
                delete widget;
            else
                widget->setParent(nullptr);
        }
        // Taking an item passes it to the caller. Deleting it does not delete its widget, which is
        // why widgets are handled above.
        delete item;
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
