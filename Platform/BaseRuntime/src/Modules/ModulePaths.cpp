/*
 * Finds the folder that holds the application's own libraries from the running executable's
 * location, and builds library file names. A failure to read the executable link, or an unknown
 * folder value, throws an exception.
 */
#include <BaseRuntime/Modules/ModulePaths.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace Zelbor {
namespace Core {
namespace {

const char* const kSelfExecutable = "/proc/self/exe";

ioPath GetApplicationLibraries()
{
    std::error_code error;
    const fs::path executable = fs::read_symlink(kSelfExecutable, error);
    if (error) {
        BOOST_THROW_EXCEPTION(AddStack(CoreException("Cannot find the running executable: " + error.message())
                                       << TagFilename(kSelfExecutable)));
    }
    // An executable at /opt/app/bin/tool gives /opt/app/bin/../lib, which resolves to
    // /opt/app/lib.
    const fs::path folder = executable.parent_path() / ".." / "lib";
    // Canonical when the folder exists; otherwise at least absolute and free of "..".
    fs::path canonical = fs::weakly_canonical(folder, error);
    if (error)
        canonical = folder.lexically_normal();
    // A trailing slash leaves an empty filename, so parent_path drops it; the root folder has no
    // relative part and stays as it is.
    if (!canonical.has_filename() && canonical.has_relative_path())
        canonical = canonical.parent_path();
    return ioPath(canonical.u8string());
}

}  // namespace

ioPath GetLibraryPath(SysPaths which)
{
    switch (which) {
        case SysPathLibraries:
            return GetApplicationLibraries();
    }
    BOOST_THROW_EXCEPTION(AddStack(CoreException("Unknown system folder " + std::to_string(which))));
}

std::string GetPlatformModuleName(const std::string& name)
{
    return "lib" + name + ".so";
}

}  // namespace Core
}  // namespace Zelbor
