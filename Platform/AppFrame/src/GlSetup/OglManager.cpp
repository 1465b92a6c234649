/*
 * Finds out whether an OpenGL context can be created and made current, and remembers its version.
 * Initialize makes the attempt and keeps the context, GetOglVersion reports the result, and
 * Deinitialize drops both so that a later Initialize tries again. A single shared instance holds
 * this state behind a mutex.
 */
#include <AppFrame/GlSetup/OglManager.h>

#include <glog/logging.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurface>

namespace Zelbor {
namespace Ogl {

OglManager& OglManager::GetInstance()
{
    static OglManager manager;
    return manager;
}

OglManager::OglManager() = default;

// Runs at process exit, after the application object is gone: a context still held then can no
// longer be released safely and is left to the exit.
OglManager::~OglManager()
{
    if (!QCoreApplication::instance()) {
        m_context.release();
        m_surface.release();
    }
}

bool OglManager::Initialize(QSurface* surface)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The flag is set before the attempt, so a failure is remembered too: further calls answer
    // from the stored version until Deinitialize clears the flag.
    if (m_initialized)
        return m_version.Major() > 0;
    m_initialized = true;
    m_version = Core::Version();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        LOG(WARNING) << "OpenGL needs the application object";
        return false;
    }

    auto context = std::make_unique<QOpenGLContext>();
    if (!context->create()) {
        LOG(WARNING) << "OpenGL is not available";
        return false;
    }
    std::unique_ptr<QOffscreenSurface> ownSurface;
    // Without a surface from the caller an offscreen one is made, in the format the context really
    // got, because makeCurrent needs the two to be compatible.
    if (!surface) {
        ownSurface = std::make_unique<QOffscreenSurface>();
        ownSurface->setFormat(context->format());
        ownSurface->create();
        surface = ownSurface.get();
    }
    if (!surface->supportsOpenGL() || !context->makeCurrent(surface)) {
        LOG(WARNING) << "Cannot use the OpenGL context";
        return false;
    }
    const QSurfaceFormat format = context->format();
    m_version = Core::Version(format.majorVersion(), format.minorVersion());
    // The check is over, so the context is not left current on the calling thread.
    context->doneCurrent();
    m_context = std::move(context);
    m_surface = std::move(ownSurface);
    VLOG(30) << "OpenGL " << m_version.Major() << "." << m_version.Minor();
    return true;
}

Core::Version OglManager::GetOglVersion() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_version;
}

void OglManager::Deinitialize() noexcept
{
    try {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_context.reset();
        m_surface.reset();
        m_version = Core::Version();
        m_initialized = false;
    } catch (...) {
        LOG(ERROR) << "Releasing OpenGL failed";
    }
}

}  // namespace Ogl
}  // namespace Zelbor
