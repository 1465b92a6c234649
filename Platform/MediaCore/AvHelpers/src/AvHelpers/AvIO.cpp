/*
 * Write and seek callbacks that let an FFmpeg AVIOContext work on an IDataOutput, which must be
 * the opaque pointer. Exceptions must not pass through FFmpeg's C code, so both callbacks catch
 * them, log them and return an AVERROR code.
 */
#include <MediaCore/AvHelpers/AvIO.h>

#include <BaseRuntime/DataIO/IDataOutput.h>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
}

#include <cerrno>
#include <cstdio>

namespace Zelbor {
namespace Proc {

int FFWriteCallback(void* opaque, unsigned char* buffer, int size)
{
    if (!opaque || size < 0)
        return AVERROR(EINVAL);
    Core::IDataOutput* output = static_cast<Core::IDataOutput*>(opaque);
    try {
        const std::size_t written = output->Write(buffer, static_cast<std::size_t>(size));
        // FFmpeg does not write the rest again after a short write, so anything less than the full
        // size is reported as an error.
        if (written == static_cast<std::size_t>(size))
            return size;
        LOG(WARNING) << "Output took " << written << " of " << size << " bytes";
        return AVERROR(ENOSPC);
    } catch (...) {
        LOG(ERROR) << "Writing to output failed: " << boost::current_exception_diagnostic_information();
        return AVERROR(EIO);
    }
}

std::int64_t FFSeekWCallback(void* opaque, std::int64_t offset, int whence)
{
    if (!opaque)
        return AVERROR(EINVAL);
    Core::IDataOutput* output = static_cast<Core::IDataOutput*>(opaque);
    // AVSEEK_FORCE is a flag added to whence; the comparisons below need the plain value.
    whence &= ~AVSEEK_FORCE;
    try {
        // FFmpeg asks for the size here and expects the position to stay. At position 100 of 500
        // bytes this goes to 500, returns to 100 and gives 500.
        if (whence == AVSEEK_SIZE) {
            const std::int64_t current = output->Seek(0, SEEK_CUR);
            if (current < 0)
                return AVERROR(ENOSYS);
            const std::int64_t size = output->Seek(0, SEEK_END);
            if (output->Seek(current, SEEK_SET) != current || size < 0)
                return AVERROR(EIO);
            return size;
        }
        if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
            return AVERROR(EINVAL);
        const std::int64_t position = output->Seek(offset, whence);
        return position < 0 ? AVERROR(EINVAL) : position;
    } catch (...) {
        LOG(ERROR) << "Seeking in output failed: " << boost::current_exception_diagnostic_information();
        return AVERROR(EIO);
    }
}

}  // namespace Proc
}  // namespace Zelbor
