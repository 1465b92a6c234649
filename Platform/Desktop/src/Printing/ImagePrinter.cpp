#include <Desktop/Printing/ImagePrinter.h>

#include "Printing/PrintingModule.h"

#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>

#include <glog/logging.h>

#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace Platforms {

namespace {

const char* const PRINTING_MODULE = "DesktopPrinting";

// The printing module's entries; null when it cannot be loaded. Opened once; a module that does not
// open is not tried again.
const PrintingModuleEntries* Printing()
{
    static const PrintingModuleEntries* const entries = [] {
        auto* entry = Core::PluginLoader::Instance().Load<PrintingModuleEntry>(
            PRINTING_MODULE, "DesktopPrintingEntries", Core::GetLibraryPath(Core::SysPathLibraries));
        const PrintingModuleEntries* found = entry ? entry() : nullptr;
        if (!found)
            LOG(ERROR) << "The printing module (" << PRINTING_MODULE << ") cannot be loaded";
        return found;
    }();
    return entries;
}

}  // namespace

// An empty step stands for the system print dialog, which the printing module runs.
ImagePrinter::ImagePrinter() = default;

void ImagePrinter::SetDialogStep(DialogStep step)
{
    m_dialogStep = std::move(step);
}

bool ImagePrinter::Print(const QImage& image, const QString& jobTitle, double scale, QWidget* parent) const
{
    if (image.isNull())
        return false;
    const PrintingModuleEntries* printing = Printing();
    return printing && printing->print(image, jobTitle, scale, parent, m_dialogStep);
}

QSizeF ImagePrinter::ContentSize(const QPrinter& printer, const QSize& imageSize, double scale)
{
    const PrintingModuleEntries* printing = Printing();
    // Without the module no printer exists to ask; a point is then taken for a device pixel.
    return PrintLayout::ContentSize(printing ? printing->devicePerPoint(printer) : 1.0, imageSize, scale);
}

QRectF ImagePrinter::FitRect(const QSizeF& content, const QRectF& page)
{
    return PrintLayout::FitRect(content, page);
}

bool ImagePrinter::PrintOn(QPrinter& printer, const QImage& image, double scale)
{
    if (image.isNull())
        return false;
    const PrintingModuleEntries* printing = Printing();
    return printing && printing->printOn(printer, image, scale);
}

}  // namespace Platforms
}  // namespace Tirvane
}  // namespace Zelbor
