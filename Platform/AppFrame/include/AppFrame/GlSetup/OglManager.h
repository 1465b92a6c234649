#pragma once

#include <AppFrame/AppFrameExport.h>

#include <BaseRuntime/Util/Version.h>

#include <memory>
#include <mutex>

class QOffscreenSurface;
class QOpenGLContext;
class QSurface;

namespace Zelbor {
namespace Ogl {

// The process's OpenGL set-up: one context, made current once to learn the version the system
// offers. A system without OpenGL is no error: the version is then 0.0, and everything that does not
// need OpenGL goes on. Used on the interface thread, with the application object alive.
class APPFRAME_EXPORT OglManager
{
public:
    static OglManager& GetInstance();

    OglManager(const OglManager&) = delete;
    OglManager& operator=(const OglManager&) = delete;

    // Makes the context on the surface, or on a surface of its own when none is given, and returns
    // whether OpenGL is available. A second call without Deinitialize changes nothing.
    bool Initialize(QSurface* surface);
    // The OpenGL version (major, minor); 0.0 before Initialize, after Deinitialize and without OpenGL.
    Core::Version GetOglVersion() const;
    // Releases the context and its surface. Never throws; does nothing when nothing is held.
    void Deinitialize() noexcept;

private:
    OglManager();
    ~OglManager();

    mutable std::mutex m_mutex;
    bool m_initialized = false;
    Core::Version m_version;
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOffscreenSurface> m_surface;
};

}  // namespace Ogl
}  // namespace Zelbor
