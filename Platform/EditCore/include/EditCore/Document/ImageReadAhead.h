#pragma once

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Zelbor {
namespace DovizIded {

class ReadAheadJob;

// The early picture of an image file read before its document is made, such as the file named when the
// program starts, read while the window is still being built: on a thread of its own a JPEG file is
// decoded at a reduced scale that covers the preview size. The open of the same file, unchanged since,
// hands that picture out at once (IDovizIded::Initializer::readAhead, with a preview handler), then the
// whole picture, which a read-ahead made with the processing runtime up reads as well, on a thread of its
// own, as any open reads it (else the open reads it then); a read-ahead serves one open. Nothing is read
// for a project file, or while the processing runtime is not ready (unless the reading was begun before,
// see Begin). The destructor waits for the threads.
class EDITCORE_EXPORT ImageReadAhead
{
public:
    // Takes over the reading begun for the same file and preview size, if any; else begins one.
    ImageReadAhead(const std::string& filePath, std::uint32_t previewWidth, std::uint32_t previewHeight);
    ~ImageReadAhead();
    ImageReadAhead(const ImageReadAhead&) = delete;
    ImageReadAhead& operator=(const ImageReadAhead&) = delete;

    // The file (UTF-8) as it was given.
    const std::string& GetFilePath() const;
    // Whether the file is being read (or was read) here.
    bool IsReading() const;
    // Waits until what is read here is read (nothing when the open took it already).
    void WaitUntilRead() const;
    // Whether what is read here is read (or the open took it); never waits.
    bool IsRead() const;
    // The early picture turned upright, once decoded and until the open takes the reading (null before,
    // or when the file gives none), with the size of the whole picture it covers: shown while the whole
    // picture is still being read. The open hands out the same picture. Never waits for the decoding.
    SP<Proc::IDataVideo> EarlyPicture(std::uint32_t& width, std::uint32_t& height) const;
    // Waits until the early picture is decoded (nothing when the open took the reading already).
    void WaitForEarlyPicture() const;

    // Begins reading the file at once, before the processing runtime is up (the program's start, as soon
    // as the screen is known): the ImageReadAhead made later for the same file and preview size takes
    // the reading over. One begun reading waits at a time; a new one replaces it. Nothing is read for a
    // project file.
    static void Begin(const std::string& filePath, std::uint32_t previewWidth, std::uint32_t previewHeight);
    // Ends the begun reading that nothing took over, waiting for its thread.
    static void DropBegun();

private:
    friend class DovizIdedImpl;

    std::string m_filePath;
    std::unique_ptr<ReadAheadJob> m_job;
};

}  // namespace DovizIded
}  // namespace Zelbor
