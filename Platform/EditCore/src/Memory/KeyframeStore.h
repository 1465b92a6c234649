#pragma once

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/RefCount/SP.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace Zelbor {
namespace DovizIded {

// Frames the document keeps out of memory: each one zstd-compressed into a file of its own in a folder
// (the document's session folder). A file holds a small header (format, size, pixel aspect, byte count)
// and the rows of every plane without their padding, compressed in chunks of rows of their own so that
// they are read back on every core (files of one stream, as written before, are still read). Reading checks
// the header and the byte count, so a damaged or foreign file gives an exception, never a frame of wrong
// pixels.
class KeyframeStore
{
public:
    // The extension of the files.
    static const std::string EXTENSION;

    // How many threads compress a file: one (writes in the background), or the runtime's budget (a write
    // the user waits for, such as the session's when the program ends).
    enum class Threads
    {
        One,
        All,
    };

    explicit KeyframeStore(ioPath folder);

    // Writes the frame into the file named name (plus EXTENSION) in the folder, which is made when it
    // is missing (without a folder, in the process's private temporary folder), and returns the file's
    // path. Core::CoreException when the file cannot be written.
    // With stop, a write whose stop becomes true ends early (its file removed) with the exception. With
    // hurry, a write of one thread goes on with every thread of the budget once hurry becomes true (someone
    // waits for its file).
    ioPath Write(const Proc::IDataVideo& frame, const std::string& name, Threads mode = Threads::One,
                 const std::atomic<bool>* stop = nullptr, const std::atomic<bool>* hurry = nullptr) const;
    // The frame of a file Write made. Core::CoreException when the file cannot be read or is damaged,
    // Core::MemoryException when the pixels cannot be had.
    SP<Proc::IDataVideo> Read(const ioPath& file) const;
    // Deletes a file Write made; a missing file is no error.
    static void Remove(const ioPath& file);

    const ioPath& GetFolder() const { return m_folder; }

private:
    ioPath m_folder;
};

}  // namespace DovizIded
}  // namespace Zelbor
