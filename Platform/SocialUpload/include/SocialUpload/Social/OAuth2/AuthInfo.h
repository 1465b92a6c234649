#pragma once

#include <QString>
#include <QUrl>
#include <QtGlobal>

namespace Zelbor {
namespace Social {
namespace OAuth2 {

// What a protocol needs to sign in and to talk to its service. The program is a native app (OAuth 2.0
// for native apps): it has a client id and no secret; the sign-in runs in the user's browser with a
// proof key (PKCE, S256) and comes back to a listener on 127.0.0.1.
//
// Service addresses are https, or http on 127.0.0.1 (local test services); any other address counts as
// not configured. Without a client id or without the sign-in, token and API addresses, signing in fails
// at once.
struct AuthInfo
{
    QString clientId;              // the application registered with the service
    QString scope;                 // the permissions asked for at sign-in, comma separated
    quint16 redirectPort = 31415;  // the loopback listener: http://127.0.0.1:<port>/
    QUrl authorizeUrl;             // the sign-in page, opened in the browser
    QUrl tokenUrl;                 // where the sign-in's code is exchanged for a token
    QUrl apiUrl;                   // the base of the API requests
    QUrl webUrl;                   // the base of the profile and post pages handed out
    QUrl mediaUrl;                 // the base under which pictures may be fetched besides the API
    int loginTimeoutMs = 300000;   // how long the listener waits for the browser
};

}  // namespace OAuth2
}  // namespace Social
}  // namespace Zelbor
