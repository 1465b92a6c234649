#pragma once

#include <EditCore/Document/ISaveJob.h>
#include <EditCore/Document/MetadataSettings.h>
#include <EditCore/Document/SettingsSave.h>
#include <EditCore/EditCoreExport.h>
#include <EditCore/Events/IEncodeRequest.h>
#include <EditCore/Settings/ImageSource.h>

#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Metadata/IImageMetadata.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

#include <memory>
#include <string>

namespace Zelbor {
namespace DovizIded {

// The document's input and output: where the document came from, its session, its saved state, its
// metadata, and the writing of images and selection files. One object for the document's whole life.
//
// Saving writes the current image of the document (Save) or a given frame (Encode) as the save settings
// ask; the settings' processing list runs on a copy of the image first. A file is replaced as one step
// (a temporary file in the target's folder, flushed, then renamed over the target), so a save that fails
// or is interrupted leaves the old file as it was. JPEG, PNG, BMP and TIFF are written, and projects
// (settings that are not in the encode mode): the whole document as a session holds it, in one file that
// IDovizIded::Create opens again. The metadata of the settings goes into JPEG, PNG and TIFF files, with the
// orientation normal (the pixels are upright); the document's own metadata is not changed by a save.
//
// The save settings, the metadata settings and the file name are meant for the interface thread; Encode
// may be called from any thread.
class EDITCORE_EXPORT IDovizIdedIOEngine
{
public:
    // Save results.
    static constexpr int SAVE_OK = 0;
    static constexpr int SAVE_FAILED = 2;

    // The session the document works in (the name of its session folder).
    virtual const std::string& GetSessionId() const = 0;
    // The folder of the session; its text ends with a separator.
    virtual ioPath GetSessionFolder() const = 0;
    // Saves the session into its folder: the image as opened, the history with the frames that cannot be
    // rendered again, the selections, the position, the saved state and the serializer tree, with the
    // session settings file (session id + Settings::SAVE_PROPERTY_EXTENTION, holding
    // Settings::VERSION_NUMBER) written last. A document made later with the same session id and folder
    // restores that state. The files of the session before are replaced only once the new ones are
    // complete, so a save broken off leaves the previous session readable. IOExceptionTirvane when the
    // session cannot be written.
    virtual void SaveSession() = 0;
    // Begins writing, in the background, the pictures the next session save would otherwise write while
    // its caller waits (the image as opened, frames given by painters, selection masks, the shapes'
    // pictures), and from then on those of every step added; the save takes those that are complete and
    // writes the rest itself. Nothing by default.
    virtual void WriteSessionAhead() {}
    // The file the document was opened from; for a picture, the name it was given.
    virtual const ioPath& GetSourcePath() const = 0;
    // The codec of the source file's format as its extension names it (TAG_CODEC_ID, an FFmpeg codec id
    // such as "mjpeg"); CODEC_ID_NONE for a picture or a format the editor does not know.
    virtual SP<const Conf::IFormatCodecVideo> GetSourceCodec() const = 0;
    // The file the document is known by (its frame descriptions report it); at first the source path,
    // after a save that remembers its target the file written.
    virtual ioPath GetFileName() const = 0;
    virtual void SetFileName(const ioPath& path) = 0;
    // Whether the document shows what was last saved (as opened counts as saved), and the opposite.
    virtual bool IsSaved() const = 0;
    virtual bool HasChanged() const = 0;
    // Where the picture came from.
    virtual ImageSource GetImageSource() const = 0;
    // Whether the image was made smaller than the file to fit into memory. The document keeps every image
    // at its full size (frames it cannot hold go to its keyframe store), so this is false.
    virtual bool IsImageReduced() const = 0;

    // The document's metadata settings: the metadata of the opened file (an empty metadata object for a
    // picture) and the format settings it was stored with. Changes (author, comment) stay with the
    // document and go into the files saved with settings that carry them.
    virtual const DovizIded::MetadataSettings& GetMetadataSettings() const = 0;
    virtual DovizIded::MetadataSettings& MetadataSettings() = 0;
    // The metadata object of the metadata settings.
    virtual SP<Proc::IImageMetadata> GetImageMetadata() const = 0;

    // The current save settings: at first the source file as target (its extension and codec), the
    // flags set, no processing, no format settings and a copy of the document's metadata settings. After
    // a save that remembers its target they name the file written. Callers change them in place or set
    // them whole.
    virtual const SettingsSave& GetSettingsSave() const = 0;
    virtual SettingsSave& GetSettingsSave() = 0;
    virtual void SetSettingsSave(const SettingsSave& settings) = 0;

    // Writes the document's current image as the settings ask and returns SAVE_OK or SAVE_FAILED. A
    // failure is also reported, before Save returns, as a Throw to the core-event listeners when the
    // settings ask for that (reportErrors): IOExceptionTirvane for a file that cannot be written
    // (PermissionDenied, LowDiskSpace or CannotSaveFile, TagFilename the target), SaveFileExceptionTirvane
    // (CannotSaveFile) for a format that cannot be written or an image that cannot be encoded. With
    // rememberTarget a successful save makes the target the document's file name and the document saved;
    // a successful project save always makes the document saved.
    virtual int Save(const SettingsSave& settings) = 0;
    // Save in parts, for a caller that keeps its window answering while the file is written: takes, on
    // the calling thread (the thread the scene lives on), the image Save would write and the current step
    // (a project is written here at once), and returns the job that writes them (ISaveJob::Write, on any
    // thread) and ends the save (ISaveJob::End, back on this thread). Save is the three in a row. By
    // default the whole save runs in End.
    virtual std::shared_ptr<ISaveJob> BeginSave(const SettingsSave& settings);
    // Encodes the frame as Save would write it, on a thread of its own, and returns at once. The encoded
    // bytes go to every core-event listener once, in a Saved event with the returned request (the
    // settings given, processing list included); releasing the request does not stop the encoding. A
    // failure gives a Saved event without data and not succeeded, after a Throw when the settings ask for
    // it. A document that ends waits for its running encodings and delivers their events.
    virtual SP<IEncodeRequest> Encode(const SP<const Proc::IDataVideo>& frame,
                                      const SettingsSave& settings) = 0;

    // Selection files: PNG pictures of one 8-bit grey channel of the image's size, holding the values of
    // the selection mask (0 not selected). A file that cannot be read or is no such picture throws
    // OpenExceptionTirvane (OpenFileError), one of another size than the image DovizIdedException
    // (IncorrectSizeSelection); a file that cannot be written throws IOExceptionTirvane.
    //
    // Reads a selection file and makes its mask the document's selection (one step).
    virtual void LoadSelection(const ioPath& path) = 0;
    // The mask of a selection file (8-bit grey).
    virtual SP<Proc::IDataVideo> ReadSelection(const ioPath& path) const = 0;
    // Writes the mask (8-bit grey, the image's size), or the document's current selection when it is null
    // (DovizIdedException TooSmallSelection when there is none).
    virtual void WriteSelection(const ioPath& path, const SP<Proc::IDataVideo>& mask) = 0;

    virtual ~IDovizIdedIOEngine();
};

}  // namespace DovizIded
}  // namespace Zelbor
