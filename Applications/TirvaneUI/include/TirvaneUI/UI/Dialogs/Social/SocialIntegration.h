#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <SocialUpload/Social/OAuth2/AuthInfo.h>

namespace Zelbor {
namespace App {
class ConfigFile;
}  // namespace App

namespace Social {
class FacebookProtocol;
}  // namespace Social

namespace SocialIntegration {

// The permissions the sign-in asks for.
TIRVANEUI_EXPORT extern const QString FACEBOOK_SCOPE;  // "public_profile,user_photos,publish_actions"

// The Facebook application data of the edition, from its customization file's "[Facebook]" section:
// "ClientId", "AuthorizeUrl", "TokenUrl", "ApiUrl", "WebUrl", "MediaUrl" and "RedirectPort" (31415 when
// absent). No client secret: the program signs in as a native app. Without a file, or with the shipped
// one, whose values are empty, sharing is not configured and signing in fails.
TIRVANEUI_EXPORT Social::OAuth2::AuthInfo FacebookAuthInfo(const App::ConfigFile* customization);

// The one Facebook protocol of the process, made on first demand and again after it was destroyed: a
// child of the application object, with the running customization's application data, a token Store
// at Store::DefaultPath() and the application's name ("<organization> <product>"). Interface thread
// only.
TIRVANEUI_EXPORT Social::FacebookProtocol* facebookProtocol();

}  // namespace SocialIntegration
}  // namespace Zelbor
