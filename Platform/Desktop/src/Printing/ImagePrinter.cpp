#include <Desktop/Printing/ImagePrinter.h>

#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <glog/logging.h>

#include <algorithm>
#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace Platforms {

namespace {

bool RunPrintDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

ImagePrinter::ImagePrinter() : m_dialogStep(&RunPrintDialog) {}

void ImagePrinter::SetDialogStep(DialogStep step)
{
    m_dialogStep = step ? std::move(step) : DialogStep(&RunPrintDialog);
}

bool ImagePrinter::Print(const QImage& image, const QString& jobTitle, double scale, QWidget* parent) const
{
    if (image.isNull())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobTitle);
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    if (!m_dialogStep(printer, parent))
        return false;
    return PrintOn(printer, image, scale);
}

QSizeF ImagePrinter::ContentSize(const QPrinter& printer, const QSize& imageSize, double scale)
{
    const double applied = (scale > 0.0 && scale < 1.0) ? scale : 1.0;
    const double devicePerPoint = printer.resolution() / 72.0;
    return QSizeF(imageSize) * applied * devicePerPoint;
}

QRectF ImagePrinter::FitRect(const QSizeF& content, const QRectF& page)
{
    if (content.isEmpty() || page.isEmpty())
        return {};
    const double factor = std::min({1.0, page.width() / content.width(), page.height() / content.height()});
    const QSizeF size = content * factor;
    QRectF rect(QPointF(0, 0), size);
    rect.moveCenter(page.center());
    return rect;
}

bool ImagePrinter::PrintOn(QPrinter& printer, const QImage& image, double scale)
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
        FitRect(ContentSize(printer, image.size(), scale), QRectF(QPointF(0, 0), page.size()));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    return painter.end();
}

}  // namespace Platforms
}  // namespace Tirvane
}  // namespace Zelbor
