#pragma once

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QIODevice;

namespace Zelbor {
namespace DovizIded {

// The stored form of a document: what rebuilds it in a later run (a saved session) or on another machine
// (a project file).
//
// Content
//   A property tree (root "session") and the pictures it names: frames (keyframe files of KeyframeStore:
//   zstd-compressed rows behind a checked header) and selection masks (PNG, 8-bit grey); and the image's
//   metadata (its tags, colour profile and Exif thumbnail as an exiv2 metadata file, ".exv", entry
//   METADATA; files of older saves have none and open without metadata). The tree holds
//   Settings::VERSION_NUMBER (the version of the program that wrote it), FORMAT_KEY (FORMAT), the source
//   path and image source, the history (STEPS: per step its kind, source, group, settings by class id,
//   tool, paint record with its painter by class id, frame size, selection box, and the names of its frame
//   and mask entries), the current and saved positions, the current tool and the document's serializer
//   tree (SERIALIZER). FILES maps every entry name to the file that holds it.
//
// Session folder
//   The settings file (session id + Settings::SAVE_PROPERTY_EXTENTION, the tree as JSON through
//   Core::PropertySerializer) and the entry files, named "<generation>-<entry>.gkf" / ".png" / ".exv" with a
//   generation new to every save. The entry files are written first and the settings file last, each
//   one replaced as a whole (temporary file, flush, rename), and the files of the previous save are
//   removed only afterwards: a save broken off at any point leaves the previous session readable.
//
// Project file (the extension of FormatHelper::FORMAT_PROJECT, "glimmora")
//   A zip archive (QuaZip) holding the same files flat: PROJECT_SETTINGS and the entry files, no folders.
//   The file is written as a whole into a temporary file and renamed over the target.
//
// Reading treats the files as outside input: names are plain file names (no folders, no leading dot),
// at most MAX_ENTRIES entries, the settings file at most MAX_SETTINGS_BYTES, a zip entry at most
// MAX_ENTRY_BYTES (as read, whatever its header claims), pictures at most MAX_PIXELS pixels; the tree is
// checked before anything is rebuilt. Any failure is an OpenExceptionTirvane (OpenFileError) that says
// what is wrong.
class EDITCORE_EXPORT SessionArchive
{
public:
    static const std::string PROJECT_SETTINGS;
    static const std::string FORMAT_KEY;
    static const std::string STEPS;
    static const std::string FILES;
    static const std::string SERIALIZER;
    static const std::string METADATA;
    static const std::string METADATA_EXTENSION;
    static constexpr int FORMAT = 1;
    static constexpr std::size_t MAX_ENTRIES = 1u << 16;
    static constexpr std::uint64_t MAX_SETTINGS_BYTES = 64u << 20;
    static constexpr std::uint64_t MAX_ENTRY_BYTES = std::uint64_t(1) << 31;
    static constexpr std::uint64_t MAX_PIXELS = std::uint64_t(1) << 28;

    struct Content
    {
        Core::Property tree{"session"};
        std::map<std::string, SP<Proc::IDataVideo>> frames;
        // Frames fetched only when written, one at a time, each let go once it is in its file: a save
        // holds at most one frame besides those of the document.
        std::map<std::string, std::function<SP<Proc::IDataVideo>()>> frameSources;
        // For entries of frameSources: a plain name that stands for those very pixels as long as the
        // document lives. WriteFolder names the entry's file after it, and when the save before (the
        // previous files) wrote that file, takes it as it is instead of writing the frame again.
        std::map<std::string, std::string> frameStamps;
        // The same for entries of masks.
        std::map<std::string, std::string> maskStamps;
        std::map<std::string, SP<Proc::IDataVideo>> masks;
        // Empty when there is none.
        std::vector<std::uint8_t> metadata;
    };

    // A name new to every call in this run, and unlike those of other runs.
    static std::string NewGeneration();
    // Writes the content into the folder (made when missing) with the settings file named settingsName;
    // returns the entry files written. The files in previous (entry files of the save before) are
    // removed once the settings file is in place, except those written now. IOExceptionTirvane when a file
    // cannot be written.
    static std::vector<std::string> WriteFolder(const ioPath& folder, const std::string& settingsName,
                                                const Content& content,
                                                const std::vector<std::string>& previous);
    // The file WriteFolder names after a mask's stamp (maskStamps).
    static std::string MaskFileOf(const std::string& stamp);
    // Writes the mask into the folder as the file of its stamp (MaskFileOf), replacing it as a whole, and
    // returns its path: so that a later WriteFolder takes it as it is. IOExceptionTirvane when it cannot.
    static ioPath WriteMask(const ioPath& folder, const std::string& stamp, const Proc::IDataVideo& mask);
    // Reads what WriteFolder wrote; OpenExceptionTirvane for a missing, damaged or foreign session.
    static Content ReadFolder(const ioPath& folder, const std::string& settingsName);
    // The entry files a settings file names (to be removed by the next save); empty when it cannot be read.
    static std::vector<std::string> FilesOf(const Core::Property& tree);

    // A project file: the content zipped, replacing target as one step.
    static void WriteProject(const ioPath& target, const Content& content);
    static Content ReadProject(const ioPath& path);
    // The same from an open device (the fuzz target reads from memory).
    static Content ReadProject(QIODevice& device, const std::string& name);
    // Whether the path names a project file (its extension, or a zip signature at its start).
    static bool IsProject(const ioPath& path);

    // OpenExceptionTirvane unless the tree's version has the major number of appVersion and its format is
    // FORMAT.
    static void CheckVersion(const Core::Property& tree, const std::string& appVersion);

    // Tests: a save fails once it has written this many frames (-1: never).
    static void SetFailureAfterFrames(int frames);

    [[noreturn]] static void Fail(const std::string& name, const std::string& description);
};

}  // namespace DovizIded
}  // namespace Zelbor
