/*
 * Turns sign-in, account, album, photo and feed requests into HTTP exchanges that share one path
 * for sending and checking. Login gets a code through the browser and a loopback listener,
 * OnRedirect checks it, and ExchangeCode trades it for the token that is then stored. The other
 * requests need that token and a configured service first; they reach Send, which limits size and
 * time, judges redirects and hands a Reply to the request's handler. Handlers read the JSON and
 * finish through Answer. A request keeps its id across several sends, so one cancel covers them
 * all.
 */
#include <SocialUpload/Social/FacebookProtocol.h>

#include "Social/LoopbackRedirect.h"

#include <glog/logging.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>

#include <utility>
#include <vector>

namespace Zelbor {
namespace Social {

const QString FacebookProtocol::FIELD_ALBUM = QStringLiteral("album");
const QString FacebookProtocol::FIELD_CAPTION = QStringLiteral("caption");
const QString FacebookProtocol::FIELD_PRIVACY = QStringLiteral("privacy");
const QString FacebookProtocol::FIELD_PUBLISHED = QStringLiteral("published");
const QString FacebookProtocol::FIELD_MESSAGE = QStringLiteral("message");
const QString FacebookProtocol::FIELD_MEDIA = QStringLiteral("object_attachment");
const QString FacebookProtocol::PUBLISH_TRUE = QStringLiteral("true");
const QString FacebookProtocol::PUBLISH_FALSE = QStringLiteral("false");
const QString FacebookProtocol::PRIVACY_ALL = QStringLiteral("{\"value\":\"EVERYONE\"}");
const QString FacebookProtocol::PRIVACY_FRIENDS = QStringLiteral("{\"value\":\"ALL_FRIENDS\"}");
const QString FacebookProtocol::PRIVACY_ME = QStringLiteral("{\"value\":\"SELF\"}");
const QString FacebookProtocol::ALBUM_DEFAULT = QStringLiteral("me");
const QString FacebookProtocol::PERMISSION_PUBLISH_ACTIONS = QStringLiteral("publish_actions");
const QString FacebookProtocol::PERMISSION_USER_PHOTOS = QStringLiteral("user_photos");
const QString FacebookProtocol::STORE_ACCESS_TOKEN = QStringLiteral("facebook/accessToken");
const QString FacebookProtocol::STORE_EXPIRES = QStringLiteral("facebook/expires");

namespace FacebookDetail {

constexpr int kTransferTimeoutMs = 60000;
constexpr int kMaximumPictureRedirects = 3;
// With 100 albums asked for on each page, this ends the listing after at most 5000 requested
// albums, even if the service keeps naming a next page.
constexpr int kMaximumAlbumPages = 50;

// Random text for the state and the verifier: base64url of bytes from the system's secure source.
QString RandomText(int bytes)
{
    // Rounds up to whole 32-bit words, as the generator fills words: 16 bytes take 4 words and 17
    // would take 5. Only the requested bytes are encoded, so 16 bytes give 22 characters and 32
    // give 43, the shortest verifier PKCE accepts.
    std::vector<quint32> words(static_cast<size_t>((bytes + 3) / 4));
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    const QByteArray raw(reinterpret_cast<const char*>(words.data()), bytes);
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// An application/x-www-form-urlencoded body.
QByteArray FormBody(const QList<QPair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& field : fields) {
        if (!body.isEmpty())
            body += '&';
        // Names and values are both escaped, so "&" and "=" inside them cannot split a field: the
        // pair "a b", "c&d" becomes "a%20b=c%26d". Login relies on this for its query too.
        body += QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
    }
    return body;
}

// A base that ends in "/", so relative addresses resolve under it.
QUrl AsFolder(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty())
        return QUrl();
    QUrl folder = url;
    // Resolving replaces whatever follows the last "/": "me/albums" against the path "/v1" gives
    // "/me/albums", while against "/v1/" it gives "/v1/me/albums".
    if (!folder.path().endsWith(QLatin1Char('/')))
        folder.setPath(folder.path() + QLatin1Char('/'));
    return folder;
}

// Ids the service gives to albums, photos and posts: digits, letters and "_" only, so one never
// changes which address a request goes to.
bool IsPlainId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]{1,128}$"));
    return pattern.match(id).hasMatch();
}

Ability::Albums::Privacy PrivacyFromService(const QString& value)
{
    const QString lower = value.toLower();
    if (lower == QLatin1String("everyone"))
        return Ability::Albums::All;
    if (lower == QLatin1String("allfriends") || lower == QLatin1String("friends") ||
        lower == QLatin1String("friends-of-friends") || lower == QLatin1String("friends_of_friends"))
        return Ability::Albums::Friends;
    // An empty, missing or unknown value falls to the narrowest audience, so an album is not
    // presented as open without a value that says so.
    return Ability::Albums::Me;
}

QString PrivacyToService(Ability::Albums::Privacy privacy)
{
    switch (privacy) {
        case Ability::Albums::All:
            return FacebookProtocol::PRIVACY_ALL;
        case Ability::Albums::Friends:
            return FacebookProtocol::PRIVACY_FRIENDS;
        default:
            return FacebookProtocol::PRIVACY_ME;
    }
}

// The address for a log line: no query, which may carry service data.
std::string LogText(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toDisplayString()
        .toStdString();
}

// The answer of a request: done with the id, the result and the payload.
template <typename Callback, typename Payload>
std::function<void()> Call(Callback done, qint64 id, bool ok, Payload payload)
{
    return
        [done, id, ok, payload] { done(id, ok ? RequestResult::Success : RequestResult::Failure, payload); };
}

// The failure of a request whose answer carries a Payload.
template <typename Payload, typename Callback>
std::function<void(qint64)> Failure(Callback done)
{
    return [done](qint64 id) { done(id, RequestResult::Failure, Payload()); };
}

}  // namespace FacebookDetail

// The defaults already describe a failure: Send hands over a Reply holding only the status for an
// oversized answer or a refused redirect, so handlers test ok and need not tell the cases apart. A
// body that is no JSON object leaves json empty, and looking up a key in it gives empty text.
struct FacebookProtocol::Reply
{
    bool ok = false;  // a 2xx answer within the size limit
    int status = 0;
    QByteArray body;
    QJsonObject json;  // the body as a JSON object, when it is one
};

FacebookProtocol::FacebookProtocol(const OAuth2::AuthInfo& info, QObject* parent)
    : BaseProtocol(parent), m_info(info)
{
    m_info.apiUrl = FacebookDetail::AsFolder(m_info.apiUrl);
    m_info.webUrl = FacebookDetail::AsFolder(m_info.webUrl);
    m_info.mediaUrl = FacebookDetail::AsFolder(m_info.mediaUrl);
}

FacebookProtocol::~FacebookProtocol()
{
    // Must come before the members go: a running sign-in's stop function writes m_redirect. The
    // base destructor cancels as well, but only after this class's members are destroyed.
    CancelAllRequests();
    if (m_redirect)
        m_redirect->Stop();
}

QString FacebookProtocol::ServiceName() const
{
    return QStringLiteral("Facebook");
}

bool FacebookProtocol::IsServiceAddress(const QUrl& url) const
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") ||
           (scheme == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1"));
}

bool FacebookProtocol::IsConfigured() const
{
    // The web and media bases are not required here: without the web base only the requests that
    // hand out a page fail, and without the media base a picture redirect can go only to the API
    // or web addresses.
    return !m_info.clientId.isEmpty() && IsServiceAddress(m_info.authorizeUrl) &&
           IsServiceAddress(m_info.tokenUrl) && IsServiceAddress(m_info.apiUrl);
}

QUrl FacebookProtocol::RedirectUrl() const
{
    // The sign-in page and the token request both get this same text, as OAuth requires the two to
    // match.
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_info.redirectPort));
}

QString FacebookProtocol::CodeChallenge(const QString& verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool FacebookProtocol::IsUnder(const QUrl& url, const QUrl& base)
{
    if (!url.isValid() || !base.isValid() || base.isEmpty() || !url.userInfo().isEmpty())
        return false;
    // Dot segments are resolved before comparing, so "/v1/../x" is judged as "/x" and does not
    // pass for a base of "/v1/".
    const QUrl clean = url.adjusted(QUrl::NormalizePathSegments);
    // Scheme and host ignore case. The port must be written the same way on both sides: an
    // explicit 443 differs from no port on https.
    if (clean.scheme().compare(base.scheme(), Qt::CaseInsensitive) != 0 ||
        clean.host().compare(base.host(), Qt::CaseInsensitive) != 0 || clean.port(-1) != base.port(-1))
        return false;
    const QString path = clean.path(QUrl::FullyEncoded);
    if (path.contains(QLatin1String("/../")) || path.endsWith(QLatin1String("/..")))
        return false;
    QString folder = base.path(QUrl::FullyEncoded);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The folder's closing "/" makes the match end at a whole segment: for "/v1/" the path
    // "/v1/me" passes and "/v10/me" does not. The second test lets in the base itself written
    // without its slash, "/v1".
    return path.startsWith(folder) || path + QLatin1Char('/') == folder;
}

// IsLoggedIn and ApiRequest both read the token through here, so an expired one stops counting by
// itself. It stays in the store until Logout removes it or the next sign-in replaces it.
QString FacebookProtocol::AccessToken() const
{
    const QString token = StoredValue(STORE_ACCESS_TOKEN);
    if (token.isEmpty())
        return QString();
    const QString expires = StoredValue(STORE_EXPIRES);
    // Without a stored expiry the token is used with no end; an expiry that cannot be read, or has
    // just been reached, counts as expired.
    if (!expires.isEmpty()) {
        const QDateTime end = QDateTime::fromString(expires, Qt::ISODate);
        if (!end.isValid() || end <= QDateTime::currentDateTimeUtc())
            return QString();
    }
    return token;
}

bool FacebookProtocol::IsLoggedIn() const
{
    return !AccessToken().isEmpty();
}

void FacebookProtocol::Logout()
{
    SetStoredValue(STORE_ACCESS_TOKEN, QString());
    SetStoredValue(STORE_EXPIRES, QString());
    VLOG(30) << "Signed out of Facebook";
}

// Opens an id only to fail it through the same queue as a real answer, so the caller holds the
// returned id before its callback runs with it.
qint64 FacebookProtocol::FailAtOnce(std::function<void(qint64)> fail)
{
    const qint64 id = StartRequest();
    Answer(id, [id, fail = std::move(fail)] { fail(id); });
    return id;
}

qint64 FacebookProtocol::Login(const QMap<QString, QString>&, ResultCallback done)
{
    if (IsLoggedIn()) {
        const qint64 id = StartRequest();
        Answer(id, [id, done] { done(id, RequestResult::Success); });
        return id;
    }
    const auto fail = [done](qint64 id) { done(id, RequestResult::Failure); };
    if (!IsConfigured()) {
        LOG(WARNING) << "Facebook sharing is not configured: the customization gives no client id or no "
                        "safe service address";
        return FailAtOnce(fail);
    }
    if (m_redirect) {
        LOG(WARNING) << "A Facebook sign-in is already running";
        return FailAtOnce(fail);
    }

    auto* redirect = new LoopbackRedirect(ApplicationName(), this);
    // Listening starts before the browser opens, so its return finds the port ready, and before an
    // id exists, so a failure here has no request to cancel.
    if (!redirect->Listen(m_info.redirectPort)) {
        LOG(WARNING) << "The Facebook sign-in cannot listen on 127.0.0.1 port " << m_info.redirectPort
                     << " (in use?)";
        delete redirect;
        return FailAtOnce(fail);
    }
    m_redirect = redirect;

    // The state ties the browser's return to this sign-in. The verifier stays in the closure and
    // only its hash goes into the address. Their 22 and 43 characters come from 16 and 32 random
    // bytes.
    const QString state = FacebookDetail::RandomText(16);
    const QString verifier = FacebookDetail::RandomText(32);
    const qint64 id = StartRequest();
    // Both the listener's callback and a cancel may run release, one after the other. The guard
    // turns null once the listener is deleted, and m_redirect is cleared only if it still names
    // this listener, so a late call does not touch a newer sign-in's.
    QPointer<LoopbackRedirect> guard(redirect);
    // The listener goes with the sign-in: once the browser came back, or when it is cancelled.
    const auto release = [this, guard] {
        if (m_redirect == guard)
            m_redirect = nullptr;
        if (guard) {
            guard->Stop();
            // Deleted later, not now, because release can run inside the listener's own callback.
            guard->deleteLater();
        }
    };
    SetStop(id, release);
    redirect->Start(m_info.loginTimeoutMs,
                    [this, id, state, verifier, done, release](bool received, const QString& query) {
                        release();
                        OnRedirect(id, state, verifier, received, query, done);
                    });

    QUrl url = m_info.authorizeUrl;
    url.setQuery(QString::fromLatin1(FacebookDetail::FormBody(
                     {{QStringLiteral("client_id"), m_info.clientId},
                      {QStringLiteral("redirect_uri"), RedirectUrl().toString()},
                      {QStringLiteral("response_type"), QStringLiteral("code")},
                      {QStringLiteral("scope"), m_info.scope},
                      {QStringLiteral("state"), state},
                      {QStringLiteral("code_challenge"), CodeChallenge(verifier)},
                      {QStringLiteral("code_challenge_method"), QStringLiteral("S256")}})),
                 QUrl::TolerantMode);
    VLOG(30) << "Facebook sign-in opens " << FacebookDetail::LogText(url) << " in the browser";
    if (!QDesktopServices::openUrl(url)) {
        LOG(WARNING) << "The browser could not be opened for the Facebook sign-in";
        // Cancelling closes the listener and the first id without calling done; the failure is
        // then reported under a new id, the only one the caller gets to see.
        CancelRequest(id);
        return FailAtOnce(fail);
    }
    return id;
}

void FacebookProtocol::OnRedirect(qint64 id, const QString& state, const QString& verifier, bool received,
                                  const QString& query, ResultCallback done)
{
    const auto fail = [this, id, done] { Answer(id, [id, done] { done(id, RequestResult::Failure); }); };
    if (!IsOpen(id))
        return;
    if (!received) {
        fail();
        return;
    }
    const QUrlQuery items(query);
    // The state is compared before the rest of the query counts for anything, so neither an error
    // nor a code from another sign-in is acted on. A missing state reads as empty text and differs
    // too.
    if (items.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != state) {
        LOG(WARNING) << "The Facebook sign-in came back with a state of another sign-in; refused";
        fail();
        return;
    }
    if (items.hasQueryItem(QStringLiteral("error"))) {
        LOG(WARNING) << "The Facebook sign-in was not granted";
        fail();
        return;
    }
    const QString code = items.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    if (code.isEmpty()) {
        LOG(WARNING) << "The Facebook sign-in came back without a code";
        fail();
        return;
    }
    ExchangeCode(id, code, verifier, done);
}

void FacebookProtocol::ExchangeCode(qint64 id, const QString& code, const QString& verifier,
                                    ResultCallback done)
{
    // Built without ApiRequest, since there is no new token yet to put in the header; the client
    // id and the verifier show who is asking.
    QNetworkRequest request(m_info.tokenUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    const QByteArray body =
        FacebookDetail::FormBody({{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                                  {QStringLiteral("code"), code},
                                  {QStringLiteral("redirect_uri"), RedirectUrl().toString()},
                                  {QStringLiteral("client_id"), m_info.clientId},
                                  {QStringLiteral("code_verifier"), verifier}});
    Send(id, request, "POST", body, nullptr, kMaximumAnswerBytes, 0, [this, id, done](const Reply& reply) {
        const QString token = reply.json.value(QStringLiteral("access_token")).toString();
        if (!reply.ok || token.isEmpty()) {
            LOG(WARNING) << "Facebook gave no access token for the sign-in (status " << reply.status << ")";
            Answer(id, [id, done] { done(id, RequestResult::Failure); });
            return;
        }
        // Stored before the answer is queued, so the callback can start API requests at once.
        SetStoredValue(STORE_ACCESS_TOKEN, token);
        // A missing, zero or non-numeric lifetime clears the stored expiry; otherwise one left
        // from an earlier sign-in could make the new token look expired. With 3600, a sign-in at
        // 12:00:00 UTC is stored as ending at 13:00:00.
        const int seconds = reply.json.value(QStringLiteral("expires_in")).toInt(0);
        SetStoredValue(
            STORE_EXPIRES,
            seconds > 0 ? QDateTime::currentDateTimeUtc().addSecs(seconds).toString(Qt::ISODate) : QString());
        VLOG(30) << "Signed in to Facebook";
        Answer(id, [id, done] { done(id, RequestResult::Success); });
    });
}

QUrl FacebookProtocol::ApiUrl(const QString& relative) const
{
    // The relative address must not start with "/", or it would replace the base's path: under
    // "/v1/", "me/feed" gives "/v1/me/feed" but "/me/feed" stays "/me/feed".
    return m_info.apiUrl.resolved(QUrl(relative));
}

QNetworkRequest FacebookProtocol::ApiRequest(const QUrl& url) const
{
    QNetworkRequest request(url);
    // The token is read anew for each request and attached whatever the address, so callers pass
    // only addresses built by ApiUrl or checked with IsUnder against the API base.
    request.setRawHeader("Authorization", "Bearer " + AccessToken().toUtf8());
    return request;
}

// The HTTP requests of this class all go through here. A multipart is taken over and posted in
// place of verb and body. The handler runs at most once; a followed redirect passes it on to a new
// Send under the same id.
void FacebookProtocol::Send(qint64 id, QNetworkRequest request, const QByteArray& verb,
                            const QByteArray& body, QHttpMultiPart* multipart, qint64 maximumBytes,
                            int redirectsLeft, ReplyHandler handler)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(FacebookDetail::kTransferTimeoutMs);
    if (!ApplicationName().isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, ApplicationName());
    QNetworkReply* reply =
        multipart ? Network()->post(request, multipart) : Network()->sendCustomRequest(request, verb, body);
    // The multipart, and the file inside it, must last as long as the upload reads from them; the
    // reply then deletes them with itself.
    if (multipart)
        multipart->setParent(reply);
    QPointer<QNetworkReply> guard(reply);
    // Disconnecting first keeps abort from reaching the finished handler. As that handler then
    // cannot delete the reply, it is done here.
    SetStop(id, [guard] {
        if (guard) {
            guard->disconnect();
            guard->abort();
            guard->deleteLater();
        }
    });
    // Shared by the size checks and the finished handler. It is set before abort because abort
    // emits finished at once, and the handler must already see why; it also keeps abort from being
    // called twice.
    auto tooLarge = std::make_shared<bool>(false);
    const auto check = [reply, maximumBytes, tooLarge](qint64 received) {
        if (received > maximumBytes && !*tooLarge) {
            *tooLarge = true;
            reply->abort();
        }
    };
    // Refuses by the announced length before the body has arrived. Without that header the value
    // is 0, so the count of received bytes decides.
    connect(reply, &QNetworkReply::metaDataChanged, this,
            [reply, check] { check(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()); });
    // Nothing is read before the end, so what is waiting is all that came; readyRead follows every
    // arrival (downloadProgress is held back when data comes fast, and may not come again).
    connect(reply, &QNetworkReply::readyRead, this, [reply, check] { check(reply->bytesAvailable()); });
    connect(reply, &QNetworkReply::finished, this,
            [this, id, reply, verb, maximumBytes, redirectsLeft, tooLarge, handler = std::move(handler)] {
                reply->deleteLater();
                if (!IsOpen(id))
                    return;
                Reply answer;
                answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                const QUrl url = reply->url();
                if (*tooLarge) {
                    LOG(WARNING) << "Facebook's answer from " << FacebookDetail::LogText(url)
                                 << " is larger than " << maximumBytes << " bytes; refused";
                    handler(answer);
                    return;
                }
                const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
                // With no redirects left the code falls through, and the 3xx status makes the
                // answer a failure. A start value of 3 thus follows three redirects and fails on a
                // fourth.
                if (answer.status >= 300 && answer.status < 400 && target.isValid() && redirectsLeft > 0) {
                    const QUrl next = url.resolved(target);
                    const bool allowed = IsServiceAddress(next) &&
                                         (IsUnder(next, m_info.apiUrl) || IsUnder(next, m_info.webUrl) ||
                                          IsUnder(next, m_info.mediaUrl));
                    if (!allowed) {
                        LOG(WARNING) << "Facebook redirects to " << FacebookDetail::LogText(next)
                                     << ", outside the service's addresses; not followed";
                        handler(answer);
                        return;
                    }
                    // The token goes only to the API's own addresses.
                    const QNetworkRequest request =
                        IsUnder(next, m_info.apiUrl) ? ApiRequest(next) : QNetworkRequest(next);
                    // The new send replaces the stop function, so a cancel now reaches the new
                    // reply. The body is not sent again; only the picture's GET asks for
                    // redirects.
                    Send(id, request, verb, QByteArray(), nullptr, maximumBytes, redirectsLeft - 1, handler);
                    return;
                }
                answer.body = reply->readAll();
                answer.ok = reply->error() == QNetworkReply::NoError && answer.status >= 200 &&
                            answer.status < 300 && answer.body.size() <= maximumBytes;
                answer.json = QJsonDocument::fromJson(answer.body).object();
                if (!answer.ok)
                    LOG(WARNING) << "Facebook request " << FacebookDetail::LogText(url) << " failed (status "
                                 << answer.status << ", network error " << reply->error() << ")";
                handler(answer);
            });
}

qint64 FacebookProtocol::StartApiRequest(std::function<void(qint64)> fail, std::function<void(qint64)> send)
{
    if (!IsLoggedIn() || !IsConfigured())
        return FailAtOnce(std::move(fail));
    const qint64 id = StartRequest();
    // send runs before the id is returned to the caller, so it must report through Answer and not
    // call the callback itself.
    send(id);
    return id;
}

void FacebookProtocol::Get(qint64 id, const QString& relative, ReplyHandler handler)
{
    Send(id, ApiRequest(ApiUrl(relative)), "GET", QByteArray(), nullptr, kMaximumAnswerBytes, 0,
         std::move(handler));
}

qint64 FacebookProtocol::RequestUserPicture(TextCallback done)
{
    if (!m_pictures.isValid())
        return FailAtOnce(FacebookDetail::Failure<QString>(done));
    return StartApiRequest(FacebookDetail::Failure<QString>(done), [this, done](qint64 id) {
        Send(id, ApiRequest(ApiUrl(QStringLiteral("me/picture?type=large"))), "GET", QByteArray(), nullptr,
             kMaximumPictureBytes, FacebookDetail::kMaximumPictureRedirects,
             [this, id, done](const Reply& reply) {
                 QString path;
                 if (reply.ok && !reply.body.isEmpty()) {
                     // The id in the name gives each request its own file, so a path handed out
                     // earlier is not overwritten. The files go when m_pictures is destroyed with
                     // the protocol, which bounds how long a path may be used.
                     path = QDir(m_pictures.path()).filePath(QStringLiteral("picture-%1").arg(id));
                     QFile file(path);
                     if (!file.open(QIODevice::WriteOnly) || file.write(reply.body) != reply.body.size())
                         path.clear();
                 }
                 Answer(id, FacebookDetail::Call(done, id, !path.isEmpty(), path));
             });
    });
}

qint64 FacebookProtocol::RequestUserName(TextCallback done)
{
    return StartApiRequest(FacebookDetail::Failure<QString>(done), [this, done](qint64 id) {
        Get(id, QStringLiteral("me?fields=name"), [this, id, done](const Reply& reply) {
            const QString name = reply.json.value(QStringLiteral("name")).toString();
            Answer(id, FacebookDetail::Call(done, id, reply.ok && !name.isEmpty(), name));
        });
    });
}

qint64 FacebookProtocol::RequestProfileUrl(UrlCallback done)
{
    return StartApiRequest(FacebookDetail::Failure<QUrl>(done), [this, done](qint64 id) {
        Get(id, QStringLiteral("me?fields=link"), [this, id, done](const Reply& reply) {
            const QUrl link(reply.json.value(QStringLiteral("link")).toString(), QUrl::StrictMode);
            const bool safe = reply.ok && IsServiceAddress(link) && IsUnder(link, m_info.webUrl);
            if (reply.ok && !safe)
                LOG(WARNING) << "Facebook gave a profile address outside the service's web address; not used";
            Answer(id, FacebookDetail::Call(done, id, safe, safe ? link : QUrl()));
        });
    });
}

qint64 FacebookProtocol::RequestGrantedPermissions(PermissionsCallback done)
{
    return StartApiRequest(FacebookDetail::Failure<QStringList>(done), [this, done](qint64 id) {
        Get(id, QStringLiteral("me/permissions"), [this, id, done](const Reply& reply) {
            QStringList granted;
            for (const QJsonValue& item : reply.json.value(QStringLiteral("data")).toArray()) {
                const QJsonObject permission = item.toObject();
                // Entries with another status are left out; a good answer without entries succeeds
                // with an empty list.
                if (permission.value(QStringLiteral("status")).toString() == QLatin1String("granted"))
                    granted.append(permission.value(QStringLiteral("permission")).toString());
            }
            Answer(id, FacebookDetail::Call(done, id, reply.ok, granted));
        });
    });
}

qint64 FacebookProtocol::RequestAlbums(AlbumsCallback done)
{
    return StartApiRequest(FacebookDetail::Failure<QList<Album>>(done), [this, done](qint64 id) {
        FetchAlbums(id, ApiUrl(QStringLiteral("me/albums?fields=id,name,description,privacy&limit=100")),
                    std::make_shared<QList<Album>>(), FacebookDetail::kMaximumAlbumPages, done);
    });
}

// Fetches one page, then calls itself for the next with the same id and the shared list, and
// answers once after the last page. Starting with 50 pages left, the fiftieth call has pagesLeft 1
// and follows no further address. A page that fails fails the whole request and drops the albums
// gathered so far.
void FacebookProtocol::FetchAlbums(qint64 id, const QUrl& url, std::shared_ptr<QList<Album>> albums,
                                   int pagesLeft, AlbumsCallback done)
{
    Send(id, ApiRequest(url), "GET", QByteArray(), nullptr, kMaximumAnswerBytes, 0,
         [this, id, albums, pagesLeft, done](const Reply& reply) {
             if (!reply.ok) {
                 Answer(id, FacebookDetail::Call(done, id, false, QList<Album>()));
                 return;
             }
             for (const QJsonValue& item : reply.json.value(QStringLiteral("data")).toArray()) {
                 const QJsonObject object = item.toObject();
                 Album album;
                 album.id = object.value(QStringLiteral("id")).toString();
                 album.name = object.value(QStringLiteral("name")).toString();
                 album.message = object.value(QStringLiteral("description")).toString();
                 album.privacy =
                     FacebookDetail::PrivacyFromService(object.value(QStringLiteral("privacy")).toString());
                 // Album ids later become part of an upload address, so an album whose id could
                 // not be used there is not listed.
                 if (FacebookDetail::IsPlainId(album.id))
                     albums->append(album);
             }
             const QUrl next(reply.json.value(QStringLiteral("paging"))
                                 .toObject()
                                 .value(QStringLiteral("next"))
                                 .toString(),
                             QUrl::StrictMode);
             if (!next.isEmpty() && pagesLeft > 1) {
                 // The next address comes from the answer and would get the token, so it must lie
                 // under the API base. If not, the listing ends and the albums so far are answered
                 // as a success.
                 if (IsServiceAddress(next) && IsUnder(next, m_info.apiUrl)) {
                     // The service may repeat the token in its page addresses; it goes in the header only.
                     QUrl page = next;
                     QUrlQuery query(page);
                     query.removeAllQueryItems(QStringLiteral("access_token"));
                     page.setQuery(query);
                     FetchAlbums(id, page, albums, pagesLeft - 1, done);
                     return;
                 }
                 LOG(WARNING)
                     << "Facebook's next album page lies outside the service's API address; not followed";
             }
             const QList<Album> list = *albums;
             Answer(id, FacebookDetail::Call(done, id, true, list));
         });
}

void FacebookProtocol::PostForm(qint64 id, const QString& relative,
                                const QList<QPair<QString, QString>>& fields, ReplyHandler handler)
{
    QNetworkRequest request = ApiRequest(ApiUrl(relative));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    Send(id, request, "POST", FacebookDetail::FormBody(fields), nullptr, kMaximumAnswerBytes, 0,
         std::move(handler));
}

qint64 FacebookProtocol::RequestCreateAlbum(const Album& album, AlbumCallback done)
{
    return StartApiRequest(FacebookDetail::Failure<Album>(done), [this, album, done](qint64 id) {
        PostForm(id, QStringLiteral("me/albums"),
                 {{QStringLiteral("name"), album.name},
                  {QStringLiteral("message"), album.message},
                  {QStringLiteral("privacy"), FacebookDetail::PrivacyToService(album.privacy)}},
                 [this, id, album, done](const Reply& reply) {
                     Album created = album;
                     created.id = reply.json.value(QStringLiteral("id")).toString();
                     const bool ok = reply.ok && FacebookDetail::IsPlainId(created.id);
                     Answer(id, FacebookDetail::Call(done, id, ok, ok ? created : Album()));
                 });
    });
}

qint64 FacebookProtocol::RequestPostToFeed(const QMap<QString, QString>& fields, UrlCallback done)
{
    QList<QPair<QString, QString>> pairs;
    for (auto field = fields.begin(); field != fields.end(); ++field)
        pairs.append({field.key(), field.value()});
    return StartApiRequest(FacebookDetail::Failure<QUrl>(done), [this, pairs, done](qint64 id) {
        PostForm(id, QStringLiteral("me/feed"), pairs, [this, id, done](const Reply& reply) {
            const QString post = reply.json.value(QStringLiteral("id")).toString();
            const bool ok = reply.ok && FacebookDetail::IsPlainId(post) && m_info.webUrl.isValid();
            // A plain id holds no "/" or ":", so it resolves to a page directly under the web
            // base: "12_34" under "/" becomes "/12_34".
            Answer(id, FacebookDetail::Call(done, id, ok, ok ? m_info.webUrl.resolved(QUrl(post)) : QUrl()));
        });
    });
}

qint64 FacebookProtocol::RequestUploadPhoto(const QString& path, const QMap<QString, QString>& fields,
                                            UrlCallback done)
{
    const auto fail = FacebookDetail::Failure<QUrl>(done);
    if (!IsLoggedIn() || !IsConfigured())
        return FailAtOnce(fail);
    const QString album = fields.value(FIELD_ALBUM, ALBUM_DEFAULT);
    if (!FacebookDetail::IsPlainId(album)) {
        LOG(WARNING) << "Upload refused: the album id is not one the service gives";
        return FailAtOnce(fail);
    }
    auto* file = new QFile(path);
    if (!file->open(QIODevice::ReadOnly)) {
        LOG(WARNING) << "Upload refused: cannot read " << path.toStdString();
        delete file;
        return FailAtOnce(fail);
    }
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        QHttpPart part;
        QString name = field.key();
        // The key is put between quotes in a header line, so quotes and line breaks are removed
        // from it; the value goes in the part's body instead.
        name.remove(QLatin1Char('"')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(field.value().toUtf8());
        multipart->append(part);
    }
    QHttpPart source;
    source.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/jpeg"));
    source.setHeader(QNetworkRequest::ContentDispositionHeader,
                     QStringLiteral("form-data; name=\"source\"; filename=\"photo.jpg\""));
    source.setBodyDevice(file);
    // QHttpPart does not own its device. As a child of the multipart the file stays open until the
    // reply deletes both, and is read while the upload runs.
    file->setParent(multipart);
    multipart->append(source);

    // Only the exact text "false" counts as unpublished; a missing field or other text means
    // published.
    const bool published = fields.value(FIELD_PUBLISHED, PUBLISH_TRUE) != PUBLISH_FALSE;
    const qint64 id = StartRequest();
    Send(id, ApiRequest(ApiUrl(album + QStringLiteral("/photos"))), "POST", QByteArray(), multipart,
         kMaximumAnswerBytes, 0, [this, id, done, published](const Reply& reply) {
             const QString photo = reply.json.value(QStringLiteral("id")).toString();
             const QString post = reply.json.value(QStringLiteral("post_id")).toString();
             QUrl url;
             if (reply.ok && FacebookDetail::IsPlainId(photo) && m_info.webUrl.isValid()) {
                 // The id of an unpublished photo travels in the query: photo "123" gives
                 // "photo.php?fbid=123", from which a caller can take the value for FIELD_MEDIA.
                 if (!published) {
                     url = m_info.webUrl.resolved(QUrl(QStringLiteral("photo.php")));
                     url.setQuery(QUrlQuery({{QStringLiteral("fbid"), photo}}));
                 } else {
                     url = m_info.webUrl.resolved(QUrl(FacebookDetail::IsPlainId(post) ? post : photo));
                 }
             }
             Answer(id, FacebookDetail::Call(done, id, url.isValid(), url));
         });
    return id;
}

}  // namespace Social
}  // namespace Zelbor
