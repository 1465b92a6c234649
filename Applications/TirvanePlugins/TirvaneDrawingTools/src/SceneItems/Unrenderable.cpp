/*
 * Takes a graphics item off the scene for as long as a rendering lasts, driven by a bus message
 * that carries true at the start and false at the end.
 */
#include <TirvaneDrawingTools/SceneItems/Unrenderable.h>

#include "UnrenderableImpl.h"

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsItem>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

namespace detail {

// The item is held by plain pointer and not owned, so it must stay alive while messages can
// arrive.
UnrenderableImpl::UnrenderableImpl(QGraphicsItem* item) : QObject(nullptr), m_item(item)
{
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::RENDERING_STARTED, this,
                                             "1OnRenderingStarted(bool)", false);
}

void UnrenderableImpl::OnRenderingStarted(bool started)
{
    if (started) {
        // Noted before hiding, so an item that was already hidden is not shown at the end.
        m_wasVisible = m_item->isVisible();
        if (m_wasVisible)
            m_item->hide();
    } else if (m_wasVisible) {
        m_item->show();
    }
}

}  // namespace detail

Unrenderable::Unrenderable(QGraphicsItem* item) : m_impl(std::make_unique<detail::UnrenderableImpl>(item)) {}

Unrenderable::~Unrenderable() = default;

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
