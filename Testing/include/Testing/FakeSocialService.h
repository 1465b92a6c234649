#pragma once

// A fake social service on 127.0.0.1 for the tests of the sign-in and sharing code (users link
// Qt5::Network and Qt5::Gui). It plays three parts:
// - the user's browser: while it lives, every http and https address the code under test opens with
//   QDesktopServices reaches it instead of a real browser; for its own sign-in page it answers as the
//   user would (SetConsent) by sending one request to the loopback redirect the address names;
// - the OAuth 2.0 token endpoint: it hands out its token only for a code it issued, with the
//   redirect and client id of that sign-in and a verifier whose S256 hash is the challenge the
//   sign-in page was given (PKCE);
// - the API: the account (name, profile page, picture), granted permissions, albums (listing, paged,
//   and creation), photo upload (multipart) and feed posts, each only with its token.
// Any route can be made to fail (SetAnswer), to never answer (Hold) or to answer without end
// (Stream); every request is recorded.
//
// The addresses a configuration needs are given by CustomizationSection (the text of the
// customization file's "[Facebook]" section) or one by one (AuthorizeUrl, TokenUrl, ApiUrl, WebUrl,
// MediaUrl).
#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QHostAddress>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace Zelbor {
namespace Testing {

class FakeSocialService
{
public:
    struct Request
    {
        QByteArray method;
        QString path;  // without the query
        QUrlQuery query;
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };

    // One part of a multipart/form-data body.
    struct Part
    {
        QByteArray name;
        QByteArray fileName;
        QByteArray contentType;
        QByteArray data;
    };

    // An album as the service stores it ("privacy" in the service's words: "everyone", "allfriends",
    // "self").
    struct Album
    {
        QString id;
        QString name;
        QString description;
        QString privacy;
    };

    // What the user does on the sign-in page.
    enum class Consent
    {
        Approve,     // comes back with a code and the sign-in's state
        Deny,        // comes back with an error and the sign-in's state
        WrongState,  // comes back with a code and another state
        Ignore,      // never comes back
    };

    FakeSocialService()
    {
        m_listening = m_server.listen(QHostAddress(QHostAddress::LocalHost), 0);
        m_profileLink = WebUrl().toString() + QStringLiteral("profile.php?id=10001");
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QBuffer buffer(&m_picture);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_owner, [this] { OnConnection(); });
        // QDesktopServices calls the handler's method by name; a signal of a plain Qt class serves, so
        // no meta-object of our own is needed.
        QObject::connect(&m_browser, &QTextDocument::baseUrlChanged, &m_owner,
                         [this](const QUrl& url) { OnBrowse(url); });
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_browser, "baseUrlChanged");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "baseUrlChanged");
    }

    ~FakeSocialService()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    FakeSocialService(const FakeSocialService&) = delete;
    FakeSocialService& operator=(const FakeSocialService&) = delete;

    bool IsListening() const { return m_listening; }
    quint16 Port() const { return m_server.serverPort(); }
    QUrl Url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    QUrl AuthorizeUrl() const { return Url(QStringLiteral("/dialog/oauth")); }
    QUrl TokenUrl() const { return Url(QStringLiteral("/oauth/access_token")); }
    QUrl ApiUrl() const { return Url(QStringLiteral("/graph/")); }
    QUrl WebUrl() const { return Url(QStringLiteral("/web/")); }
    QUrl MediaUrl() const { return Url(QStringLiteral("/media/")); }
    static QString ClientId() { return QStringLiteral("1234567890123456"); }
    // The token the service hands out and accepts.
    QString AccessToken() const { return m_token; }
    void SetAccessToken(const QString& token) { m_token = token; }

    // The customization file's section that points the application at this service.
    QByteArray CustomizationSection(quint16 redirectPort) const
    {
        return "[Facebook]\nClientId=" + ClientId().toUtf8() +
               "\nAuthorizeUrl=" + AuthorizeUrl().toEncoded() + "\nTokenUrl=" + TokenUrl().toEncoded() +
               "\nApiUrl=" + ApiUrl().toEncoded() + "\nWebUrl=" + WebUrl().toEncoded() +
               "\nMediaUrl=" + MediaUrl().toEncoded() + "\nRedirectPort=" + QByteArray::number(redirectPort) +
               "\n";
    }

    // A port on 127.0.0.1 that was free a moment ago (for the loopback redirect).
    static quint16 FreePort()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress(QHostAddress::LocalHost), 0))
            return 0;
        const quint16 port = probe.serverPort();
        probe.close();
        return port;
    }

    // --- the browser
    void SetConsent(Consent consent) { m_consent = consent; }
    // Every address opened through QDesktopServices while the service lives.
    QList<QUrl> BrowserUrls() const { return m_browserUrls; }
    // The sign-in page's parameters of the last opening (client_id, redirect_uri, state, ...).
    QUrlQuery LastSignInQuery() const { return m_lastSignIn; }
    // The answers the loopback redirect gave the browser: full HTTP texts; a refused connection
    // counts as an empty text.
    QList<QByteArray> ListenerAnswers() const { return m_listenerAnswers; }

    // --- the token endpoint
    int TokenRequests() const { return Requests("POST", TokenUrl().path()).size(); }
    int TokensIssued() const { return m_tokensIssued; }

    // --- the API's data
    void SetUserName(const QString& name) { m_userName = name; }
    void SetProfileLink(const QString& link) { m_profileLink = link; }
    // The picture's bytes (a small PNG at first), served from the media address after a redirect
    // from the API.
    void SetPicture(const QByteArray& bytes) { m_picture = bytes; }
    void SetPermissions(const QStringList& granted) { m_permissions = granted; }
    void SetAlbums(const QList<Album>& albums) { m_albums = albums; }
    QList<Album> Albums() const { return m_albums; }
    // Albums per page of the album list (0: one page).
    void SetAlbumPageSize(int size) { m_albumPageSize = size; }

    // The route (method and path, e.g. "GET", "/graph/me/albums") answers with this status and body.
    void SetAnswer(const QByteArray& method, const QString& path, int status, const QByteArray& body,
                   const QByteArray& extraHeaders = QByteArray())
    {
        m_answers[Route(method, path)] = {status, body, extraHeaders};
    }
    // The route never answers (its connection stays open while the service lives).
    void Hold(const QByteArray& method, const QString& path) { m_held.insert(Route(method, path)); }
    void Release(const QByteArray& method, const QString& path) { m_held.remove(Route(method, path)); }
    // The route sends these bytes as they stand (status line, headers and as much body as given) and
    // then keeps its connection open while the service lives: an answer still arriving.
    void Stream(const QByteArray& method, const QString& path, const QByteArray& bytes)
    {
        m_streams[Route(method, path)] = bytes;
    }

    QList<Request> AllRequests() const { return m_requests; }
    QList<Request> Requests(const QByteArray& method, const QString& path) const
    {
        QList<Request> found;
        for (const Request& request : m_requests)
            if (request.method == method && request.path == path)
                found.append(request);
        return found;
    }
    // Requests that have been received, answered or held.
    int RequestCount() const { return m_requests.size(); }

    static QList<Part> MultipartParts(const Request& request)
    {
        QList<Part> parts;
        const QByteArray type = request.headers.value("content-type");
        const int at = type.indexOf("boundary=");
        if (at < 0)
            return parts;
        QByteArray boundary = type.mid(at + 9).trimmed();
        if (boundary.startsWith('"'))
            boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
        const QByteArray delimiter = "--" + boundary;
        const QList<QByteArray> pieces = SplitBy(request.body, delimiter);
        for (int i = 1; i < pieces.size(); ++i) {
            QByteArray piece = pieces[i];
            if (piece.startsWith("--"))
                break;
            if (piece.startsWith("\r\n"))
                piece = piece.mid(2);
            if (piece.endsWith("\r\n"))
                piece.chop(2);
            const int end = piece.indexOf("\r\n\r\n");
            if (end < 0)
                continue;
            Part part;
            part.data = piece.mid(end + 4);
            for (const QByteArray& line : piece.left(end).split('\n')) {
                const QByteArray header = line.trimmed();
                const QByteArray lower = header.toLower();
                if (lower.startsWith("content-type:"))
                    part.contentType = header.mid(13).trimmed();
                if (lower.startsWith("content-disposition:")) {
                    part.name = Parameter(header, "name");
                    part.fileName = Parameter(header, "filename");
                }
            }
            parts.append(part);
        }
        return parts;
    }

    // The S256 challenge of a verifier (RFC 7636).
    static QString Challenge(const QString& verifier)
    {
        return QString::fromLatin1(
            QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    }

private:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray extraHeaders;
    };

    struct Grant
    {
        QString clientId;
        QString redirect;
        QString challenge;
        QString method;
    };

    static QString Route(const QByteArray& method, const QString& path)
    {
        return QString::fromLatin1(method) + QLatin1Char(' ') + path;
    }

    static QList<QByteArray> SplitBy(const QByteArray& data, const QByteArray& delimiter)
    {
        QList<QByteArray> pieces;
        int from = 0;
        for (int at = data.indexOf(delimiter); at >= 0; at = data.indexOf(delimiter, from)) {
            pieces.append(data.mid(from, at - from));
            from = at + delimiter.size();
        }
        pieces.append(data.mid(from));
        return pieces;
    }

    static QByteArray Parameter(const QByteArray& header, const QByteArray& name)
    {
        const QByteArray key = "; " + name + "=\"";
        const int at = header.indexOf(key);
        if (at < 0)
            return QByteArray();
        const int start = at + key.size();
        return header.mid(start, header.indexOf('"', start) - start);
    }

    static QUrlQuery FormFields(const QByteArray& body)
    {
        // Form bodies encode blanks as "+" or "%20"; QUrlQuery decodes the latter.
        QByteArray text = body;
        text.replace('+', "%20");
        return QUrlQuery(QString::fromLatin1(text));
    }

    static QByteArray Json(const QJsonObject& object)
    {
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }

    void OnBrowse(const QUrl& url)
    {
        m_browserUrls.append(url);
        if (url.adjusted(QUrl::RemoveQuery) != AuthorizeUrl())
            return;
        const QUrlQuery query(url);
        m_lastSignIn = query;
        if (m_consent == Consent::Ignore)
            return;
        const QString code = QStringLiteral("code-%1").arg(++m_nextCode);
        const QString redirect = query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
        m_grants[code] = {query.queryItemValue(QStringLiteral("client_id"), QUrl::FullyDecoded), redirect,
                          query.queryItemValue(QStringLiteral("code_challenge"), QUrl::FullyDecoded),
                          query.queryItemValue(QStringLiteral("code_challenge_method"), QUrl::FullyDecoded)};
        QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        QUrlQuery back;
        if (m_consent == Consent::Deny) {
            back.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
        } else {
            back.addQueryItem(QStringLiteral("code"), code);
            if (m_consent == Consent::WrongState)
                state += QStringLiteral("x");
        }
        back.addQueryItem(QStringLiteral("state"), QString::fromLatin1(QUrl::toPercentEncoding(state)));
        QUrl target(redirect);
        target.setQuery(back);
        // The browser goes back once the sign-in's call to open it has returned.
        QTimer::singleShot(0, &m_owner, [this, target] { SendToListener(target); });
    }

    void SendToListener(const QUrl& target)
    {
        auto* socket = new QTcpSocket(&m_owner);
        auto answer = std::make_shared<QByteArray>();
        const int index = m_listenerAnswers.size();
        m_listenerAnswers.append(QByteArray());
        QObject::connect(socket, &QTcpSocket::connected, socket, [socket, target] {
            socket->write("GET " + target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                          " HTTP/1.1\r\nHost: " + target.authority().toUtf8() +
                          "\r\nConnection: close\r\n\r\n");
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, answer, index] {
            answer->append(socket->readAll());
            m_listenerAnswers[index] = *answer;
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->connectToHost(QHostAddress(target.host()), static_cast<quint16>(target.port()));
    }

    void OnConnection()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(&m_owner);
            auto data = std::make_shared<QByteArray>();
            auto done = std::make_shared<bool>(false);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, data, done] {
                data->append(socket->readAll());
                if (*done)
                    return;
                const int end = data->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                Request request;
                QMap<QByteArray, QByteArray> headers;
                const QList<QByteArray> lines = data->left(end).split('\n');
                const QList<QByteArray> words = lines.value(0).trimmed().split(' ');
                for (int i = 1; i < lines.size(); ++i) {
                    const int colon = lines[i].indexOf(':');
                    if (colon > 0)
                        headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
                }
                const int length = headers.value("content-length").toInt();
                if (data->size() < end + 4 + length)
                    return;
                *done = true;
                request.method = words.value(0);
                const QUrl target = QUrl::fromEncoded("http://127.0.0.1" + words.value(1));
                request.path = target.path();
                request.query = QUrlQuery(target);
                request.headers = headers;
                request.body = data->mid(end + 4, length);
                m_requests.append(request);
                if (m_held.contains(Route(request.method, request.path)))
                    return;
                const auto stream = m_streams.constFind(Route(request.method, request.path));
                if (stream != m_streams.constEnd()) {
                    socket->write(stream.value());
                    return;
                }
                const Answer answer = Handle(request);
                const QByteArray reason = answer.status < 300   ? "OK"
                                          : answer.status < 400 ? "Found"
                                          : answer.status < 500 ? "Bad Request"
                                                                : "Server Error";
                socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " " + reason +
                              "\r\nContent-Type: " +
                              (answer.body.startsWith('{') ? QByteArray("application/json")
                                                           : QByteArray("application/octet-stream")) +
                              "\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                              "\r\nConnection: close\r\n" + answer.extraHeaders + "\r\n" + answer.body);
                socket->disconnectFromHost();
            });
        }
    }

    Answer Handle(const Request& request)
    {
        const auto overridden = m_answers.find(Route(request.method, request.path));
        if (overridden != m_answers.end())
            return overridden.value();
        if (request.method == "POST" && request.path == TokenUrl().path())
            return Token(request);
        if (request.path == MediaUrl().path() + QStringLiteral("picture"))
            return {200, m_picture, QByteArray()};
        const QString api = ApiUrl().path();
        if (!request.path.startsWith(api))
            return {404, "{\"error\":\"not found\"}", QByteArray()};
        if (m_token.isEmpty() || request.headers.value("authorization") != "Bearer " + m_token.toUtf8())
            return {401,
                    "{\"error\":{\"message\":\"Invalid OAuth access token.\",\"type\":\"OAuthException\","
                    "\"code\":190}}",
                    QByteArray()};
        const QString route = request.path.mid(api.size());
        if (request.method == "GET" && route == QLatin1String("me"))
            return {200, Json({{"id", "10001"}, {"name", m_userName}, {"link", m_profileLink}}),
                    QByteArray()};
        if (request.method == "GET" && route == QLatin1String("me/picture"))
            return {302, QByteArray(), "Location: " + MediaUrl().toEncoded() + "picture\r\n"};
        if (request.method == "GET" && route == QLatin1String("me/permissions")) {
            QJsonArray data;
            for (const QString& permission : m_permissions)
                data.append(QJsonObject{{"permission", permission}, {"status", "granted"}});
            data.append(QJsonObject{{"permission", "email"}, {"status", "declined"}});
            return {200, Json({{"data", data}}), QByteArray()};
        }
        if (request.method == "GET" && route == QLatin1String("me/albums"))
            return AlbumPage(request);
        if (request.method == "POST" && route == QLatin1String("me/albums")) {
            const QUrlQuery fields = FormFields(request.body);
            Album album{QStringLiteral("%1").arg(++m_nextId + 500000),
                        fields.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded),
                        fields.queryItemValue(QStringLiteral("message"), QUrl::FullyDecoded),
                        fields.queryItemValue(QStringLiteral("privacy"), QUrl::FullyDecoded)};
            m_albums.append(album);
            return {200, Json({{"id", album.id}}), QByteArray()};
        }
        if (request.method == "POST" && route == QLatin1String("me/feed"))
            return {200, Json({{"id", QStringLiteral("10001_%1").arg(++m_nextId + 700000)}}), QByteArray()};
        if (request.method == "POST" && route.endsWith(QLatin1String("/photos"))) {
            const QString photo = QString::number(++m_nextId + 900000);
            return {200, Json({{"id", photo}, {"post_id", QStringLiteral("10001_") + photo}}), QByteArray()};
        }
        return {404, "{\"error\":\"not found\"}", QByteArray()};
    }

    Answer AlbumPage(const Request& request)
    {
        const int from = request.query.queryItemValue(QStringLiteral("after")).toInt();
        const int count = m_albumPageSize > 0 ? m_albumPageSize : m_albums.size();
        QJsonArray data;
        for (int i = from; i < from + count && i < m_albums.size(); ++i)
            data.append(QJsonObject{{"id", m_albums[i].id},
                                    {"name", m_albums[i].name},
                                    {"description", m_albums[i].description},
                                    {"privacy", m_albums[i].privacy}});
        QJsonObject page{{"data", data}};
        if (from + count < m_albums.size()) {
            QUrl next = ApiUrl().resolved(QUrl(QStringLiteral("me/albums")));
            // As the real service does, the page address repeats the token.
            next.setQuery(QStringLiteral("access_token=%1&after=%2").arg(m_token).arg(from + count));
            page.insert("paging", QJsonObject{{"next", next.toString()}});
        }
        return {200, Json(page), QByteArray()};
    }

    Answer Token(const Request& request)
    {
        const QUrlQuery fields = FormFields(request.body);
        const auto value = [&fields](const char* name) {
            return fields.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
        };
        const QString code = value("code");
        const Grant grant = m_grants.value(code);
        const bool valid =
            m_grants.contains(code) && value("grant_type") == QLatin1String("authorization_code") &&
            value("client_id") == grant.clientId && grant.clientId == ClientId() &&
            value("redirect_uri") == grant.redirect && grant.method == QLatin1String("S256") &&
            !value("code_verifier").isEmpty() && Challenge(value("code_verifier")) == grant.challenge &&
            value("client_secret").isEmpty();
        m_grants.remove(code);  // a code serves once
        if (!valid)
            return {400, "{\"error\":\"invalid_grant\"}", QByteArray()};
        ++m_tokensIssued;
        return {200, Json({{"access_token", m_token}, {"token_type", "bearer"}, {"expires_in", 3600}}),
                QByteArray()};
    }

    QTcpServer m_server;
    bool m_listening = false;
    QTextDocument m_browser;
    Consent m_consent = Consent::Approve;
    QList<QUrl> m_browserUrls;
    QUrlQuery m_lastSignIn;
    QList<QByteArray> m_listenerAnswers;
    QMap<QString, Grant> m_grants;
    int m_nextCode = 0;
    int m_tokensIssued = 0;
    QString m_token = QStringLiteral("fake-token-Zq8xW2pL5mN0vB7c");
    QString m_userName = QStringLiteral("Ada Lovelace");
    QString m_profileLink;
    QByteArray m_picture;
    QStringList m_permissions{QStringLiteral("public_profile"), QStringLiteral("user_photos"),
                              QStringLiteral("publish_actions")};
    QList<Album> m_albums;
    int m_albumPageSize = 0;
    int m_nextId = 0;
    QMap<QString, Answer> m_answers;
    QSet<QString> m_held;
    QMap<QString, QByteArray> m_streams;
    QList<Request> m_requests;
    QObject m_owner;  // the connections' sockets; goes first, while what they use is still there
};

}  // namespace Testing
}  // namespace Zelbor
