/*
 * Asks for the drop object over the object bus when it is first needed and keeps the answer.
 */
#include <TirvaneUtil/UI/DragAndDropBase/DragHandler.h>

#include "UI/DragAndDropBase/DragHandlerImpl.h"

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

namespace Zelbor {
namespace Tirvane {

DragHandlerImpl::DragHandlerImpl()
{
    setObjectName(QStringLiteral("DragHandlerImpl"));
    Util::ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::GET_DRAG, this,
                                            SIGNAL(getDrag(DragAndDropBase*&)), false);
}

DragHandler::DragHandler() : m_impl(std::make_unique<DragHandlerImpl>()) {}

DragHandler::~DragHandler() = default;

DragAndDropBase* DragHandler::GetDrag() const
{
    // The signal passes the stored pointer by reference, so a receiver has to fill it in before
    // emit returns. While it is null, each call asks again.
    if (!m_impl->drag)
        emit m_impl->getDrag(m_impl->drag);
    return m_impl->drag;
}

}  // namespace Tirvane
}  // namespace Zelbor
