#pragma once

#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <algorithm>
#include <functional>

class QImage;
class QPrinter;
class QString;
class QWidget;

namespace Zelbor {
namespace Tirvane {
namespace Platforms {

// What the printing module (libDesktopPrinting in the library folder) offers: the printer, its dialog
// and the print support libraries behind them are loaded the first time something is printed, not with
// the desktop services.
struct PrintingModuleEntries
{
    // Sets up a printer for the job, asks through the dialog step (the system print dialog when the step
    // is empty), then prints the image as PrintOn does.
    bool (*print)(const QImage& image, const QString& jobTitle, double scale, QWidget* parent,
                  const std::function<bool(QPrinter&, QWidget*)>& dialogStep);
    // Prints the image on the printer as it is set up, margins set to zero first.
    bool (*printOn)(QPrinter& printer, const QImage& image, double scale);
    // The printer's device pixels per point (1/72 inch).
    double (*devicePerPoint)(const QPrinter& printer);
};

// The module's entry point: its table of entries.
using PrintingModuleEntry = const PrintingModuleEntries*();

// The layout of ImagePrinter, shared by the library and the module.
namespace PrintLayout {

inline QSizeF ContentSize(double devicePerPoint, const QSize& imageSize, double scale)
{
    const double applied = (scale > 0.0 && scale < 1.0) ? scale : 1.0;
    return QSizeF(imageSize) * applied * devicePerPoint;
}

inline QRectF FitRect(const QSizeF& content, const QRectF& page)
{
    if (content.isEmpty() || page.isEmpty())
        return {};
    const double factor = std::min({1.0, page.width() / content.width(), page.height() / content.height()});
    const QSizeF size = content * factor;
    QRectF rect(QPointF(0, 0), size);
    rect.moveCenter(page.center());
    return rect;
}

}  // namespace PrintLayout

}  // namespace Platforms
}  // namespace Tirvane
}  // namespace Zelbor
