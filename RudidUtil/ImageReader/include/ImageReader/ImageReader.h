#pragma once

#include <ImageReader/ImageReaderException.h>
#include <ImageReader/ImageReaderExport.h>

#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IBlob.h>
#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Metadata/IImageMetadata.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/Progress/PerformanceTimer.h>
#include <BaseRuntime/RefCount/SP.h>

#include <string>

namespace Zelbor {
namespace RudidUtil {

// Turns a picture file, or an encoded picture held in memory, into a frame of the processing runtime,
// upright by the photo's Exif orientation, and brings the photo's metadata in line with it.
//
// A file is tried by a chain of loaders: the stream reader of the runtime, then every implementation
// of the video input/output effect in the runtime's order; a camera RAW file (by its extension) goes to
// the "RAW" implementation first. Each loader that fails leaves one warning line ("<path>: <reason>").
// The frame is converted to the target pixel formats given at construction (an empty list keeps the
// decoded format), turned upright, and its dots per inch written into the metadata's Exif resolution
// tags. The metadata's orientation tag keeps its stored value although the frame is now upright: whoever
// writes the frame out with this metadata must set the orientation to normal first.
//
// The runtime (Core::CoreManager) must be started. A reader holds no lock; one thread uses it at a time.
class IMAGEREADER_EXPORT ImageReader
{
public:
    // The timer is kept by reference for the reader's lifetime. An empty list of target formats leaves
    // frames in the decoded pixel format.
    ImageReader(Core::PerformanceTimer& timer, const Proc::SettingsColorspaceConverter& target);
    ~ImageReader();

    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;

    // Loads the file, or, when frame is given, only describes that frame (codec id from the path's
    // extension) instead of decoding it. codec receives the frame's codec description. The metadata
    // may be empty; when given, the effect loaders fill it, the orientation is read from it and the
    // resolution written to it. Every failure throws ImageReaderException "Cannot load frame from "
    // followed by the path in double quotation marks.
    SP<Proc::IDataVideo> LoadFrame(SP<Proc::IDataVideo> frame, const ioPath& path,
                                   SP<const Conf::IFormatCodecVideo>& codec,
                                   const SP<Proc::IImageMetadata>& metadata) const;

    // Decodes an encoded picture held in memory with the runtime's default picture reader and turns it
    // upright by the orientation of the metadata (when given). No conversion, no codec description
    // (codec is not touched). The runtime's errors pass unchanged; a reader that yields no frame throws
    // ImageReaderException.
    SP<Proc::IDataVideo> LoadFrame(const SP<Proc::IBlob>& data, SP<const Conf::IFormatCodecVideo>& codec,
                                   const SP<Proc::IImageMetadata>& metadata) const;

    // The size of the picture as it will be loaded: the stream's description, with width and height
    // exchanged when the metadata's orientation turns the picture a quarter (5 to 8), as loading does.
    // Without a readable stream description the file is loaded (without metadata, so the stored size);
    // that failure throws ImageReaderException.
    static Conf::FrameInfo GetFrameInfo(const ioPath& path, const SP<Proc::IImageMetadata>& metadata);

private:
    SP<Proc::IDataVideo> LoadFrameImpl(SP<Proc::IDataVideo> frame, const ioPath& path,
                                       SP<const Conf::IFormatCodecVideo>& codec,
                                       const SP<Proc::IImageMetadata>& metadata) const;
    SP<Proc::IDataVideo> LoadViaStream(const ioPath& path, SP<const Conf::IFormatCodecVideo>& codec) const;
    SP<Proc::IDataVideo> LoadViaEffectIO(const ioPath& path, SP<const Conf::IFormatCodecVideo>& codec,
                                         const std::string& implName,
                                         const SP<Proc::IImageMetadata>& metadata) const;

    // The converter to the target formats, made at the first load (null without target formats).
    Proc::IOneInputEffectVideo* Converter() const;

    Core::PerformanceTimer& m_timer;
    Proc::SettingsColorspaceConverter m_target;
    mutable SP<Proc::IOneInputEffectVideo> m_converter;
};

}  // namespace RudidUtil
}  // namespace Zelbor
