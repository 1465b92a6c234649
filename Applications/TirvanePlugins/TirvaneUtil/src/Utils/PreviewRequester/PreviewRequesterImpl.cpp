/*
 * Announces the two preview signals to the application-wide connector under their ids as soon as
 * the emitter is constructed.
 */
#include <TirvaneUtil/Utils/PreviewRequester/PreviewRequesterImpl.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

namespace Zelbor {
namespace Tirvane {

PreviewRequesterImpl::PreviewRequesterImpl(QObject* parent) : QObject(parent)
{
    using namespace TirvaneInt;
    // SIGNAL turns the signature into text, so the compiler does not notice a mismatch: a
    // parameter type changed in the signal's declaration must be changed here too.
    Util::ObjectsConnector::registerEmitter(
        IObjectsConnectorID::REGISTER_PREVIEW_REQUEST, this,
        SIGNAL(
            registerPreviewRequest(RudidUtil::IPreviewRequester*, const QString&, const ioPath&, int, int)),
        false);
    Util::ObjectsConnector::registerEmitter(IObjectsConnectorID::UNREGISTER_PREVIEW_REQUEST, this,
                                            SIGNAL(unregisterPreviewRequest(RudidUtil::IPreviewRequester*)),
                                            false);
}

}  // namespace Tirvane
}  // namespace Zelbor
