// Printing through Qt's print support, in a module of its own: the desktop services open it the first
// time something is printed, so that the print support libraries are not loaded before.
#include "Printing/PrintingModule.h"

#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <glog/logging.h>

namespace {

using namespace Zelbor::Tirvane::Platforms;

double DevicePerPoint(const QPrinter& printer)
{
    return printer.resolution() / 72.0;
}

bool PrintOn(QPrinter& printer, const QImage& image, double scale)
{
    if (image.isNull())
        return false;
    // The dialog may have changed the layout; the image always fills the sheet without margins.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);

    QPainter painter;
    if (!painter.begin(&printer)) {
        LOG(ERROR) << "Cannot start printing " << printer.docName().toStdString();
        return false;
    }
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QRectF target =
        PrintLayout::FitRect(PrintLayout::ContentSize(DevicePerPoint(printer), image.size(), scale),
                             QRectF(QPointF(0, 0), page.size()));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    return painter.end();
}

bool Print(const QImage& image, const QString& jobTitle, double scale, QWidget* parent,
           const std::function<bool(QPrinter&, QWidget*)>& dialogStep)
{
    if (image.isNull())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobTitle);
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    if (dialogStep) {
        if (!dialogStep(printer, parent))
            return false;
    } else {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    return PrintOn(printer, image, scale);
}

const PrintingModuleEntries ENTRIES = {&Print, &PrintOn, &DevicePerPoint};

}  // namespace

extern "C" __attribute__((visibility("default"))) const PrintingModuleEntries* DesktopPrintingEntries()
{
    return &ENTRIES;
}
