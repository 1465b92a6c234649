// libFuzzer target: arbitrary bytes handed to the project reader as a project file held in memory. Every
// input must end in the content of a project or an OpenExceptionTirvane (memory shortages aside); any
// other exception, a crash or a sanitizer report is a fault.
//
// Built with clang when GLIMMORA_BUILD_FUZZERS is on (CXX=clang++ cmake -DGLIMMORA_BUILD_FUZZERS=ON …);
// its seed projects (small files saved by the editor) are in fuzz/corpus/ProjectReaderFuzz/.

#include "Document/SessionArchive.h"

#include <EditCore/Exceptions/OpenExceptionTirvane.h>

#include <BaseRuntime/Exceptions/MemoryException.h>

#include <Testing/FuzzTarget.h>

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <new>

using namespace Zelbor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The frames the reader makes come from the runtime's frame factory; no effects are needed.
    Testing::StartRuntime();
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        __builtin_trap();
    try {
        DovizIded::SessionArchive::ReadProject(buffer, "fuzz.glimmora");
    } catch (const DovizIded::OpenExceptionTirvane&) {
        // Refusing the data is the answer expected.
    } catch (const Core::MemoryException&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
