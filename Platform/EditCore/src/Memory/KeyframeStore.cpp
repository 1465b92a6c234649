/*
 * Keeps single frames as compressed files and brings them back. A frame is split into planes and
 * each plane into chunks of whole rows; writing packs a chunk's rows, compresses them and records
 * the compressed sizes in an index between the header and the data. Reading works out the same
 * split again from the header, so the plane layout and the chunk rule must give the same result on
 * both sides. Failures leave as exceptions that carry the file's name.
 */
#include "Memory/KeyframeStore.h"

#include "Render/FrameTools.h"

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>
#include <BaseRuntime/Files/TempFiles.h>

#include <zstd.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

// Files of one zstd stream over all rows, as written before; still read.
constexpr std::uint32_t MAGIC = 0x3146'4B47;  // "GKF1"
// Files of one zstd frame per chunk of rows, each decompressed on its own, so that a read runs on every
// core: the header, the compressed size of each chunk, then the chunks.
constexpr std::uint32_t MAGIC_CHUNKED = 0x3246'4B47;  // "GKF2"
// Largest width or height Read accepts, 131072; a damaged header is refused before a frame of its
// size is allocated.
constexpr std::uint32_t MAX_SIDE = 1u << 17;
// The zstd level for writing. Decompression does not need to know it, so it can change without
// making existing files unreadable.
constexpr int LEVEL = 1;
// Bytes of pixels per chunk (whole rows, at least one).
constexpr std::uint64_t CHUNK_BYTES = 1u << 20;

// Written and read as raw memory, 32 bytes in the machine's own byte order, so changing the order
// or type of a field makes existing files unreadable.
struct Header
{
    std::uint32_t magic = MAGIC;
    std::int32_t pixelFormat = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t aspectNum = 1;
    std::int32_t aspectDen = 1;
    std::uint64_t payload = 0;
};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Does not return, so callers go on after a failed check without an else branch.
[[noreturn]] void Fail(const std::string& text, const ioPath& file)
{
    BOOST_THROW_EXCEPTION(AddStack(Core::CoreException(text) << TagFilename(file.utf8string())));
}

// The file stores the rows of every plane of the frame's layout, without their padding.
using PlaneRows = FrameTools::PlaneRows;

// A chunk: rows [first, first + rows) of one plane.
struct Chunk
{
    // Points into the vector given to ChunksOf, which must outlive the chunks and stay unchanged.
    const PlaneRows* plane;
    std::uint32_t first;
    std::uint32_t rows;
};

// The number and bounds of the chunks are not stored in the file; reader and writer both derive
// them here, so another CHUNK_BYTES or order would make existing chunked files unreadable. With
// rows of 7680 bytes, 1048576 / 7680 gives 136 rows a chunk, and a plane of 1080 rows makes 8
// chunks, the last of 128 rows.
std::vector<Chunk> ChunksOf(const std::vector<PlaneRows>& planes)
{
    std::vector<Chunk> chunks;
    for (const PlaneRows& plane : planes) {
        // The inner max avoids a division by zero; the outer one keeps a row longer than
        // CHUNK_BYTES from giving 0 rows, with which the loop below would not advance.
        const auto rows = static_cast<std::uint32_t>(
            std::max<std::uint64_t>(1, CHUNK_BYTES / std::max<std::uint32_t>(1, plane.widthBytes)));
        for (std::uint32_t first = 0; first < plane.rows; first += rows)
            chunks.push_back(Chunk{&plane, first, std::min(rows, plane.rows - first)});
    }
    return chunks;
}

std::uint64_t PayloadOf(const std::vector<PlaneRows>& planes)
{
    std::uint64_t bytes = 0;
    // Widened before the multiplication, so that the product is not cut to 32 bits.
    for (const PlaneRows& plane : planes)
        bytes += static_cast<std::uint64_t>(plane.widthBytes) * plane.rows;
    return bytes;
}

// The chunks of a chunked file (its header read) into frame, decompressed in parallel.
void ReadChunks(std::FILE* in, const std::vector<PlaneRows>& planes, Proc::IDataVideo& frame,
                const ioPath& file)
{
    const std::vector<Chunk> chunks = ChunksOf(planes);
    std::vector<std::uint64_t> sizes(chunks.size());
    if (std::fread(sizes.data(), sizeof(std::uint64_t), sizes.size(), in) != sizes.size())
        Fail("The frame file ends early", file);
    // The chunks begin right after the index: with 8 chunks, at 32 + 64 = 96.
    const long start = std::ftell(in);
    if (start < 0 || std::fseek(in, 0, SEEK_END) != 0)
        Fail("Cannot read the frame file", file);
    const long end = std::ftell(in);
    std::vector<std::uint64_t> offsets(chunks.size());
    std::uint64_t offset = static_cast<std::uint64_t>(start);
    // Turns the sizes into offsets. The offset never passes end, so the unsigned subtraction
    // cannot wrap: from 96 to an end of 1000, sizes 500 and 404 fit exactly, while 405 as the
    // second is refused. A size of 0 is refused too, which catches an index that was never filled
    // in.
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        if (sizes[c] == 0 || sizes[c] > static_cast<std::uint64_t>(end) - offset)
            Fail("The frame file ends early", file);
        offsets[c] = offset;
        offset += sizes[c];
    }
    // The chunks are read with pread, which takes its own offset and leaves the file position
    // alone, so bands can share one descriptor without a lock.
    const int descriptor = fileno(in);
    FrameTools::ForEachBand(
        static_cast<std::uint32_t>(chunks.size()), 1, [&](std::uint32_t c, std::uint32_t) {
            const Chunk& chunk = chunks[c];
            std::vector<std::uint8_t> packed(sizes[c]);
            if (pread(descriptor, packed.data(), packed.size(), static_cast<off_t>(offsets[c])) !=
                static_cast<ssize_t>(packed.size()))
                Fail("The frame file ends early", file);
            const std::size_t rowBytes = chunk.plane->widthBytes;
            std::vector<std::uint8_t> rows(rowBytes * chunk.rows);
            const size_t size = ZSTD_decompress(rows.data(), rows.size(), packed.data(), packed.size());
            if (ZSTD_isError(size))
                Fail(std::string("The frame file is damaged: ") + ZSTD_getErrorName(size), file);
            // A chunk that unpacks to more than its rows is already an error from zstd, as the
            // buffer has no room for it; this catches one that unpacks to less.
            if (size != rows.size())
                Fail("The frame file is damaged: a chunk of the wrong size", file);
            const Proc::Plane pixels = frame.GetPlane(chunk.plane->plane);
            // Copied row by row because the frame's rows may be padded while the packed ones are
            // not. Each chunk covers rows of its own, so parallel bands do not write the same
            // pixels.
            for (std::uint32_t y = 0; y < chunk.rows; ++y)
                std::memcpy(pixels.GetOffsetPtr(0, chunk.first + y), rows.data() + y * rowBytes, rowBytes);
        });
}

}  // namespace

const std::string KeyframeStore::EXTENSION = ".keyframe";

KeyframeStore::KeyframeStore(ioPath folder) : m_folder(std::move(folder)) {}

ioPath KeyframeStore::Write(const Proc::IDataVideo& frame, const std::string& name, Threads mode,
                            const std::atomic<bool>* stop, const std::atomic<bool>* hurry) const
{
    const ioPath folder = m_folder.empty() ? Core::GetPrivateTempFolder() : m_folder;
    std::error_code error;
    // An error is not looked at here: without the folder, creating the file below fails and
    // reports it.
    std::filesystem::create_directories(std::filesystem::u8path(folder.utf8string()), error);
    const ioPath file = folder / ioPath(name + EXTENSION);

    const Conf::FrameInfo& info = *frame.GetFrameInfo();
    const std::vector<PlaneRows> planes =
        FrameTools::PlaneLayout(frame.GetPixelFormat(), info.width, info.height);
    if (planes.empty())
        Fail("Cannot keep a frame of pixel format " + std::to_string(frame.GetPixelFormat()), file);
    Header header;
    header.pixelFormat = frame.GetPixelFormat();
    header.width = info.width;
    header.height = info.height;
    header.aspectNum = info.aspectNum;
    header.aspectDen = info.aspectDen;
    header.payload = PayloadOf(planes);

    File out(std::fopen(file.utf8string().c_str(), "wb"), &std::fclose);
    if (!out)
        Fail(std::string("Cannot create the file: ") + std::strerror(errno), file);
    header.magic = MAGIC_CHUNKED;
    const std::vector<Chunk> chunks = ChunksOf(planes);
    std::vector<std::uint64_t> sizes(chunks.size(), 0);
    bool written = std::fwrite(&header, sizeof(header), 1, out.get()) == 1;
    const long index = std::ftell(out.get());
    // Zeros hold the place of the index, since the compressed sizes are known only after the
    // chunks are written.
    written =
        written && std::fwrite(sizes.data(), sizeof(std::uint64_t), sizes.size(), out.get()) == sizes.size();
    // Chunks are compressed a batch at a time (one chunk for a background write, one per thread of the
    // budget when the caller waits, from the moment it does) and written in their order; only a batch is
    // held compressed.
    const std::size_t budget = static_cast<std::size_t>(std::max(1, FrameTools::GetThreadBudget()));
    // With a hurry flag there is room for a full batch from the start, because the flag may be
    // raised at any point of the loop.
    std::vector<std::vector<std::uint8_t>> packed(mode == Threads::All || hurry ? budget : 1);
    std::vector<std::string> errors(packed.size());
    std::size_t batch = 1;
    for (std::size_t first = 0; first < chunks.size() && written; first += batch) {
        // Looked at once per batch, so a dropped write ends after the batch under way. The file is
        // closed before it is removed.
        if (stop && *stop) {
            out.reset();
            Remove(file);
            Fail("The write was dropped", file);
        }
        // Chosen anew each round, and the loop advances by the batch just used. With a budget of 8
        // and hurry raised after three single chunks, the next round takes chunks 3 to 10.
        batch = mode == Threads::All || (hurry && *hurry) ? budget : 1;
        const auto count = static_cast<std::uint32_t>(std::min(batch, chunks.size() - first));
        const auto compress = [&](std::uint32_t slot, std::uint32_t) {
            const Chunk& chunk = chunks[first + slot];
            const Proc::ConstPlane pixels = frame.GetPlane(chunk.plane->plane);
            const std::size_t rowBytes = chunk.plane->widthBytes;
            std::vector<std::uint8_t> rows(rowBytes * chunk.rows);
            for (std::uint32_t y = 0; y < chunk.rows; ++y)
                std::memcpy(rows.data() + y * rowBytes, pixels.GetOffsetPtr(0, chunk.first + y), rowBytes);
            std::vector<std::uint8_t>& out = packed[slot];
            out.resize(ZSTD_compressBound(rows.size()));
            const size_t size = ZSTD_compress(out.data(), out.size(), rows.data(), rows.size(), LEVEL);
            if (ZSTD_isError(size)) {
                // Kept in the slot rather than thrown, so that the failure is raised on the
                // calling thread once the whole batch is through.
                errors[slot] = ZSTD_getErrorName(size);
                out.clear();
            } else {
                out.resize(size);
            }
        };
        if (count == 1)
            compress(0, 1);
        else
            FrameTools::ForEachBand(count, 1, compress);
        for (std::uint32_t slot = 0; slot < count && written; ++slot) {
            if (!errors[slot].empty())
                Fail("Cannot compress a frame: " + errors[slot], file);
            sizes[first + slot] = packed[slot].size();
            written =
                std::fwrite(packed[slot].data(), 1, packed[slot].size(), out.get()) == packed[slot].size();
        }
    }
    // Goes back to fill in the real sizes. A file cut off before this keeps zeros in its index,
    // which ReadChunks refuses.
    written = written && index >= 0 && std::fseek(out.get(), index, SEEK_SET) == 0 &&
              std::fwrite(sizes.data(), sizeof(std::uint64_t), sizes.size(), out.get()) == sizes.size();
    // Buffered bytes may fail to reach the file only now, and the result of fclose is dropped by
    // the File deleter, so this is the last point where such an error is noticed.
    written = written && std::fflush(out.get()) == 0;
    if (!written) {
        out.reset();
        Remove(file);
        Fail(std::string("Cannot write the file: ") + std::strerror(errno), file);
    }
    return file;
}

SP<Proc::IDataVideo> KeyframeStore::Read(const ioPath& file) const
{
    File in(std::fopen(file.utf8string().c_str(), "rb"), &std::fclose);
    if (!in)
        Fail(std::string("Cannot open the file: ") + std::strerror(errno), file);
    Header header;
    if (std::fread(&header, sizeof(header), 1, in.get()) != 1 ||
        (header.magic != MAGIC && header.magic != MAGIC_CHUNKED))
        Fail("Not a frame file", file);
    if (header.width == 0 || header.height == 0 || header.width > MAX_SIDE || header.height > MAX_SIDE)
        Fail("The frame file gives a wrong size", file);
    const std::vector<PlaneRows> planes =
        FrameTools::PlaneLayout(header.pixelFormat, header.width, header.height);
    // The byte count must equal what the layout gives for this format and size: one plane of 7680
    // bytes by 1080 rows needs 8294400. This comes before the frame is created.
    if (planes.empty() || PayloadOf(planes) != header.payload)
        Fail("The frame file gives a wrong format", file);

    Conf::FrameInfo info;
    info.width = header.width;
    info.height = header.height;
    info.aspectNum = header.aspectNum;
    info.aspectDen = header.aspectDen;
    SP<Proc::IDataVideo> frame = FrameTools::CreateFrame(header.pixelFormat, info);

    if (header.magic == MAGIC_CHUNKED) {
        ReadChunks(in.get(), planes, *frame, file);
        return frame;
    }
    // The older form, one stream over all planes. Decoder and input buffer carry on from row to
    // row and plane to plane, so the rows must be taken in the order they were written; each is
    // unpacked straight into the frame.
    std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> context(ZSTD_createDCtx(), &ZSTD_freeDCtx);
    std::vector<char> buffer(ZSTD_DStreamInSize());
    ZSTD_inBuffer input{buffer.data(), 0, 0};
    size_t last = 1;
    for (const PlaneRows& plane : planes) {
        const Proc::Plane pixels = frame->GetPlane(plane.plane);
        for (std::uint32_t y = 0; y < plane.rows; ++y) {
            ZSTD_outBuffer output{pixels.GetOffsetPtr(0, y), plane.widthBytes, 0};
            while (output.pos < output.size) {
                if (input.pos == input.size) {
                    input.size = std::fread(buffer.data(), 1, buffer.size(), in.get());
                    input.pos = 0;
                    if (input.size == 0)
                        Fail("The frame file ends early", file);
                }
                last = ZSTD_decompressStream(context.get(), &output, &input);
                if (ZSTD_isError(last))
                    Fail(std::string("The frame file is damaged: ") + ZSTD_getErrorName(last), file);
            }
        }
    }
    return frame;
}

// Gives no exception, as the error goes into a code that is ignored, so it can be used while
// cleaning up. An empty path, such as that of a failed job, does nothing.
void KeyframeStore::Remove(const ioPath& file)
{
    if (file.empty())
        return;
    std::error_code error;
    std::filesystem::remove(std::filesystem::u8path(file.utf8string()), error);
}

}  // namespace DovizIded
}  // namespace Zelbor
