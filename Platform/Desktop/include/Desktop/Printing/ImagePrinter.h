#pragma once

#include <Desktop/DesktopExport.h>

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace Zelbor {
namespace Tirvane {
namespace Platforms {

// Prints one image on one page without margins. The image is placed at one point (1/72 inch) per
// pixel, times the scale when the scale is below 1, shrunk to the page keeping its proportions when it
// is larger, and centred.
class DESKTOP_EXPORT ImagePrinter
{
public:
    // Shows the user the printer's settings; true to print. The default runs the system print dialog.
    using DialogStep = std::function<bool(QPrinter& printer, QWidget* parent)>;

    ImagePrinter();

    void SetDialogStep(DialogStep step);

    // Asks through the dialog step, then prints. True when the image was printed; false when the
    // dialog was cancelled, the image is empty or the printer failed.
    bool Print(const QImage& image, const QString& jobTitle, double scale = 1.0,
               QWidget* parent = nullptr) const;

    // Lays out and prints the image on the printer as it is set up (margins are set to zero first).
    static bool PrintOn(QPrinter& printer, const QImage& image, double scale = 1.0);

    // Where content of the given size goes on the page: shrunk to fit keeping proportions (never
    // enlarged) and centred. Both in the same units.
    static QRectF FitRect(const QSizeF& content, const QRectF& page);

    // The content size of the image on the printer, in its device pixels.
    static QSizeF ContentSize(const QPrinter& printer, const QSize& imageSize, double scale);

private:
    DialogStep m_dialogStep;
};

}  // namespace Platforms
}  // namespace Tirvane
}  // namespace Zelbor
