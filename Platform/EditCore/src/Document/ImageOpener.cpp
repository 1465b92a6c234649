/*
 * Loads the picture for a new document and turns what goes wrong on the way into the exceptions
 * the open reports. A frame handed over in the initializer is only converted to the working
 * format; otherwise ImageLoader reads the file and may use the read-ahead job. Both paths meet in
 * one test for an empty picture before the result is put together.
 */
#include "Document/ImageOpener.h"

#include "Render/FrameTools.h"

#include <EditCore/Exceptions/OpenExceptionTirvane.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Metadata/ImageMetadata.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Exceptions/MemoryException.h>

#include <glog/logging.h>

#include <new>

namespace Zelbor {
namespace DovizIded {

ImageLoader::Result ImageOpener::Read(const IDovizIded::Initializer& init, ReadAheadJob* readAhead)
{
    SP<Proc::IDataVideo> frame;
    SP<Proc::IImageMetadata> metadata;
    // Stays -1 for a picture given as a frame, which brings no resolution with it.
    double resolution = -1.0;
    try {
        // Nothing opens without the processing runtime.
        Core::CoreManager::Instance().GetEffectFactory();
        if (init.initialFrame) {
            frame = FrameTools::ToWorkingFormat(init.initialFrame);
            metadata = SP<Proc::IImageMetadata>(new Proc::ImageMetadata());
        } else {
            ImageLoader::Preview preview;
            preview.handler = init.previewHandler;
            preview.width = init.previewWidth;
            preview.height = init.previewHeight;
            ImageLoader::Result loaded = ImageLoader::Load(ioPath(init.filePath), preview, readAhead);
            frame = loaded.frame;
            metadata = loaded.metadata;
            resolution = loaded.resolution;
        }
        // Thrown inside the try block, so the last handler wraps it too: the text becomes "Cannot
        // open the image: " followed by this reason, with the error code and file name added.
        if (!frame || frame->GetFrameInfo()->width == 0 || frame->GetFrameInfo()->height == 0)
            BOOST_THROW_EXCEPTION(AddStack(OpenExceptionTirvane("The image is empty")));
    } catch (const Core::MemoryException&) {
        // Must stand before the catch-all handler, which would turn a memory shortage into an
        // ordinary open failure.
        throw;
    } catch (const std::bad_alloc&) {
        BOOST_THROW_EXCEPTION(AddStack(Core::MemoryException("Cannot open " + init.filePath, 0)));
    } catch (...) {
        const std::string reason = DescribeCurrentException();
        LOG(WARNING) << "Cannot open " << init.filePath << ": " << reason;
        BOOST_THROW_EXCEPTION(AddStack(OpenExceptionTirvane("Cannot open the image: " + reason))
                              << TagDovizIdedErrorCode(OpenFileError) << TagFilename(init.filePath));
    }
    ImageLoader::Result result;
    result.frame = frame;
    result.metadata = metadata;
    result.resolution = resolution;
    return result;
}

}  // namespace DovizIded
}  // namespace Zelbor
