#include <BaseRuntime/Modules/DyLib.h>

#include <glog/logging.h>

#include <dlfcn.h>

namespace Zelbor {
namespace Core {

DyLib::~DyLib()
{
    Close();
}

bool DyLib::Open(const ioPath& path)
{
    Close();
    if (path.empty() || !path.is_absolute()) {
        LOG(WARNING) << "Refusing to load a library from a path that is not absolute: '" << path.utf8string()
                     << "'";
        return false;
    }
    // Functions are bound at their first call, as for the libraries the program links: binding every one
    // of a plug-in and of the libraries it brings in before it runs cost the start a good part of its
    // loading time. Data (tables of virtual functions, type information, variables) is still bound here, so
    // a library missing one fails to load; a missing function fails when it is called.
    m_handle = ::dlopen(path.utf8string().c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!m_handle) {
        const char* error = ::dlerror();
        LOG(WARNING) << "Cannot load " << path.utf8string() << ": " << (error ? error : "unknown error");
        return false;
    }
    VLOG(30) << "Loaded " << path.utf8string();
    return true;
}

void* DyLib::GetProc(const std::string& symbol) const
{
    if (!m_handle)
        return nullptr;
    return ::dlsym(m_handle, symbol.c_str());
}

void DyLib::Detach()
{
    m_handle = nullptr;
}

void DyLib::Close()
{
    if (!m_handle)
        return;
    if (::dlclose(m_handle) != 0) {
        const char* error = ::dlerror();
        LOG(WARNING) << "Cannot unload a library: " << (error ? error : "unknown error");
    }
    m_handle = nullptr;
}

}  // namespace Core
}  // namespace Zelbor
