/*
 * Builds one Facebook protocol object on demand and hands the same one to later callers for as
 * long as it lives. Its sign-in settings come from the application's customization, with a fixed
 * scope and a default redirect port underneath. The object is then given a file-backed Store for
 * its values and, when there is a customization, an application name.
 */
#include <TirvaneUI/UI/Dialogs/Social/SocialIntegration.h>
#include <TirvaneUI/UI/Dialogs/Social/Store.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/ConfigFile.h>
#include <AppFrame/Customization/ICustomizationManager.h>

#include <SocialUpload/Social/FacebookProtocol.h>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace Zelbor {
namespace SocialIntegration {

const QString FACEBOOK_SCOPE = QStringLiteral("public_profile,user_photos,publish_actions");

namespace IntegrationDetail {

const char kSection[] = "Facebook/";
constexpr quint16 kDefaultRedirectPort = 31415;

// Keys are looked up under the section prefix, so "ClientId" reads "Facebook/ClientId". Trimming
// turns a value of blanks into an empty one, which the port check treats as not set.
QString Value(const App::ConfigFile& customization, const char* key)
{
    return QString::fromStdString(customization.GetValue(std::string(kSection) + key)).trimmed();
}

}  // namespace IntegrationDetail

// With a null customization the result carries only the scope and the default port.
Social::OAuth2::AuthInfo FacebookAuthInfo(const App::ConfigFile* customization)
{
    Social::OAuth2::AuthInfo info;
    info.scope = FACEBOOK_SCOPE;
    info.redirectPort = IntegrationDetail::kDefaultRedirectPort;
    if (!customization)
        return info;
    using IntegrationDetail::Value;
    info.clientId = Value(*customization, "ClientId");
    // StrictMode leaves a malformed address as an invalid QUrl instead of letting Qt repair it
    // into something the customization did not say.
    info.authorizeUrl = QUrl(Value(*customization, "AuthorizeUrl"), QUrl::StrictMode);
    info.tokenUrl = QUrl(Value(*customization, "TokenUrl"), QUrl::StrictMode);
    info.apiUrl = QUrl(Value(*customization, "ApiUrl"), QUrl::StrictMode);
    info.webUrl = QUrl(Value(*customization, "WebUrl"), QUrl::StrictMode);
    info.mediaUrl = QUrl(Value(*customization, "MediaUrl"), QUrl::StrictMode);
    const QString port = Value(*customization, "RedirectPort");
    if (!port.isEmpty()) {
        bool ok = false;
        const uint number = port.toUInt(&ok);
        // Zero and numbers beyond 16 bits are refused before the cast: 70000 parses as a uint, but
        // would wrap to 4464. The default set above then stays.
        if (ok && number > 0 && number <= 65535)
            info.redirectPort = static_cast<quint16>(number);
        else
            LOG(WARNING) << "The customization's Facebook redirect port \"" << port.toStdString()
                         << "\" is not a port; " << info.redirectPort << " is used";
    }
    return info;
}

Social::FacebookProtocol* facebookProtocol()
{
    // The application object owns the protocol as its parent. QPointer becomes null when the
    // protocol is destroyed, so a later call builds a new one instead of returning a dangling
    // pointer.
    static QPointer<Social::FacebookProtocol> protocol;
    if (protocol)
        return protocol;

    std::shared_ptr<App::ICustomizationManager> customization;
    if (App::Application* application = Tirvane::FindApplication())
        customization = application->GetCustomizationManager();
    // Holding the shared pointer here keeps the configuration alive while FacebookAuthInfo reads
    // it through a raw pointer.
    const std::shared_ptr<const App::ConfigFile> reader =
        customization ? customization->GetReader() : nullptr;
    protocol = new Social::FacebookProtocol(FacebookAuthInfo(reader.get()), QCoreApplication::instance());
    protocol->setStore(new Store(Store::DefaultPath()));
    if (customization)
        protocol->SetApplicationName(QString::fromStdString(customization->GetOrganizationName() + " " +
                                                            customization->GetProductName()));
    return protocol;
}

}  // namespace SocialIntegration
}  // namespace Zelbor
