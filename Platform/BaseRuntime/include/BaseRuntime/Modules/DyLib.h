#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>
#include <BaseRuntime/Path/ioPath.h>

#include <string>

namespace Zelbor {
namespace Core {

// A shared library opened at run time; closed when the object goes, unless detached.
class BASERUNTIME_EXPORT DyLib
{
public:
    DyLib() = default;
    DyLib(const DyLib&) = delete;
    DyLib& operator=(const DyLib&) = delete;
    ~DyLib();

    // Loads the library with all its symbols bound at once and kept local. Only absolute paths are
    // taken: a relative path or a bare name is refused, so nothing is loaded from the current folder
    // or the loader's search paths. A library opened before is closed first. False (and a warning)
    // when it cannot be loaded.
    bool Open(const ioPath& path);
    // Address of an exported symbol; null when it is absent or nothing is open.
    void* GetProc(const std::string& symbol) const;
    // Forgets the library without closing it, so it stays loaded for the life of the process.
    void Detach();
    bool IsOpen() const { return m_handle != nullptr; }

private:
    void Close();

    void* m_handle = nullptr;
};

}  // namespace Core
}  // namespace Zelbor
