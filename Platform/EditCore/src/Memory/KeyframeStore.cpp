#include "Memory/KeyframeStore.h"

#include "Render/FrameTools.h"

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>
#include <BaseRuntime/Files/TempFiles.h>

#include <zstd.h>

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

constexpr std::uint32_t MAGIC = 0x3146'4B47;  // "GKF1"
constexpr std::uint32_t MAX_SIDE = 1u << 17;
constexpr int LEVEL = 1;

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

[[noreturn]] void Fail(const std::string& text, const ioPath& file)
{
    BOOST_THROW_EXCEPTION(AddStack(Core::CoreException(text) << TagFilename(file.utf8string())));
}

// The file stores the rows of every plane of the frame's layout, without their padding.
using PlaneRows = FrameTools::PlaneRows;

std::uint64_t PayloadOf(const std::vector<PlaneRows>& planes)
{
    std::uint64_t bytes = 0;
    for (const PlaneRows& plane : planes)
        bytes += static_cast<std::uint64_t>(plane.widthBytes) * plane.rows;
    return bytes;
}

}  // namespace

const std::string KeyframeStore::EXTENSION = ".keyframe";

KeyframeStore::KeyframeStore(ioPath folder) : m_folder(std::move(folder)) {}

ioPath KeyframeStore::Write(const Proc::IDataVideo& frame, const std::string& name) const
{
    const ioPath folder = m_folder.empty() ? Core::GetPrivateTempFolder() : m_folder;
    std::error_code error;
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
    std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx*)> context(ZSTD_createCCtx(), &ZSTD_freeCCtx);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, LEVEL);
    // One thread: keyframes are written in the background, and a session save holds no more than the frame
    // it writes (the workers of multithreaded compression would keep buffers of their own).
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_nbWorkers, 0);
    ZSTD_CCtx_setPledgedSrcSize(context.get(), header.payload);

    bool written = std::fwrite(&header, sizeof(header), 1, out.get()) == 1;
    std::vector<char> buffer(ZSTD_CStreamOutSize());
    auto pump = [&](ZSTD_inBuffer& input, ZSTD_EndDirective mode) {
        bool done = false;
        while (written && !done) {
            ZSTD_outBuffer output{buffer.data(), buffer.size(), 0};
            const size_t left = ZSTD_compressStream2(context.get(), &output, &input, mode);
            if (ZSTD_isError(left))
                Fail(std::string("Cannot compress a frame: ") + ZSTD_getErrorName(left), file);
            written = std::fwrite(buffer.data(), 1, output.pos, out.get()) == output.pos;
            done = mode == ZSTD_e_end ? left == 0 : input.pos == input.size;
        }
    };
    for (const PlaneRows& plane : planes) {
        const Proc::ConstPlane pixels = frame.GetPlane(plane.plane);
        for (std::uint32_t y = 0; y < plane.rows && written; ++y) {
            ZSTD_inBuffer input{pixels.GetOffsetPtr(0, y), plane.widthBytes, 0};
            pump(input, ZSTD_e_continue);
        }
    }
    ZSTD_inBuffer end{nullptr, 0, 0};
    pump(end, ZSTD_e_end);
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
    if (std::fread(&header, sizeof(header), 1, in.get()) != 1 || header.magic != MAGIC)
        Fail("Not a frame file", file);
    if (header.width == 0 || header.height == 0 || header.width > MAX_SIDE || header.height > MAX_SIDE)
        Fail("The frame file gives a wrong size", file);
    const std::vector<PlaneRows> planes =
        FrameTools::PlaneLayout(header.pixelFormat, header.width, header.height);
    if (planes.empty() || PayloadOf(planes) != header.payload)
        Fail("The frame file gives a wrong format", file);

    Conf::FrameInfo info;
    info.width = header.width;
    info.height = header.height;
    info.aspectNum = header.aspectNum;
    info.aspectDen = header.aspectDen;
    SP<Proc::IDataVideo> frame = FrameTools::CreateFrame(header.pixelFormat, info);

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

void KeyframeStore::Remove(const ioPath& file)
{
    if (file.empty())
        return;
    std::error_code error;
    std::filesystem::remove(std::filesystem::u8path(file.utf8string()), error);
}

}  // namespace DovizIded
}  // namespace Zelbor
