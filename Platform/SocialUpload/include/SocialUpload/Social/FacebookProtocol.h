#pragma once

#include <SocialUpload/Social/Ability/Albums.h>
#include <SocialUpload/Social/Ability/Auth.h>
#include <SocialUpload/Social/BaseProtocol.h>
#include <SocialUpload/Social/OAuth2/AuthInfo.h>
#include <SocialUpload/SocialUploadExport.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QNetworkRequest;
class QHttpMultiPart;

namespace Zelbor {
namespace Social {

class LoopbackRedirect;

// Facebook: sign-in (OAuth 2.0 for native apps), the account's details, albums, photos and feed.
//
// Sign-in. Login opens the service's sign-in page in the user's browser (QDesktopServices) with a
// fresh random state and proof key (PKCE, S256) and listens on 127.0.0.1 at the configured port for the
// browser's return. The listener takes one request and closes, also when the sign-in is cancelled or
// times out; a second request is refused. An answer whose state differs fails the sign-in without
// asking for a token; otherwise the code and the proof key's verifier are exchanged for the access
// token, which goes into the store. A port in use, a missing configuration or a browser that cannot be
// opened fail the sign-in at once (one warning each).
//
// Requests. API requests carry the token in the Authorization header (never in an address) and follow
// no redirect, except the picture's, which follows up to three redirects under the service's
// addresses. Answers are limited in size (the picture to kMaximumPictureBytes). Addresses the service
// hands back (profile, paging) are used only when they lie under the configured ones.
//
// Nothing here logs the token, the code or the verifier.
class SOCIALUPLOAD_EXPORT FacebookProtocol : public BaseProtocol, public Ability::Auth, public Ability::Albums
{
    Q_OBJECT

public:
    // Upload and feed-post field keys.
    static const QString FIELD_ALBUM;      // the album's id (ALBUM_DEFAULT for the application's album)
    static const QString FIELD_CAPTION;    // the photo's caption
    static const QString FIELD_PRIVACY;    // one of the PRIVACY_ values
    static const QString FIELD_PUBLISHED;  // PUBLISH_TRUE or PUBLISH_FALSE (a photo for a feed post)
    static const QString FIELD_MESSAGE;    // a feed post's text
    static const QString FIELD_MEDIA;      // the id of the unpublished photo a feed post shows
    static const QString PUBLISH_TRUE;
    static const QString PUBLISH_FALSE;
    static const QString PRIVACY_ALL;
    static const QString PRIVACY_FRIENDS;
    static const QString PRIVACY_ME;
    // The id under which uploads go to the application's own album.
    static const QString ALBUM_DEFAULT;
    static const QString PERMISSION_PUBLISH_ACTIONS;
    static const QString PERMISSION_USER_PHOTOS;

    // Keys of the store.
    static const QString STORE_ACCESS_TOKEN;
    static const QString STORE_EXPIRES;

    static constexpr qint64 kMaximumAnswerBytes = 4 * 1024 * 1024;
    static constexpr qint64 kMaximumPictureBytes = 1024 * 1024;

    FacebookProtocol(const OAuth2::AuthInfo& info, QObject* parent = nullptr);
    ~FacebookProtocol() override;

    QString ServiceName() const override;
    // Whether the client id and the sign-in, token and API addresses are given and safe.
    bool IsConfigured() const;
    // The loopback address the sign-in comes back to.
    QUrl RedirectUrl() const;

    // Ability::Auth
    qint64 Login(const QMap<QString, QString>& parameters, ResultCallback done) override;
    void Logout() override;
    bool IsLoggedIn() const override;
    qint64 RequestUserPicture(TextCallback done) override;
    qint64 RequestUserName(TextCallback done) override;
    qint64 RequestProfileUrl(UrlCallback done) override;

    // Ability::Albums
    qint64 RequestGrantedPermissions(PermissionsCallback done) override;
    qint64 RequestAlbums(AlbumsCallback done) override;
    qint64 RequestCreateAlbum(const Album& album, AlbumCallback done) override;
    qint64 RequestPostToFeed(const QMap<QString, QString>& fields, UrlCallback done) override;
    qint64 RequestUploadPhoto(const QString& path, const QMap<QString, QString>& fields,
                              UrlCallback done) override;

    // PKCE (RFC 7636): the S256 challenge of a verifier.
    static QString CodeChallenge(const QString& verifier);
    // Whether url lies under base: same scheme, host and port, its path inside base's path.
    static bool IsUnder(const QUrl& url, const QUrl& base);

private:
    struct Reply;
    using ReplyHandler = std::function<void(const Reply&)>;

    // Sends an API request for the open request id; handler runs with the outcome (unless cancelled).
    void Send(qint64 id, QNetworkRequest request, const QByteArray& verb, const QByteArray& body,
              QHttpMultiPart* multipart, qint64 maximumBytes, int redirectsLeft, ReplyHandler handler);
    // Starts an API request: send issues it with the new id; not signed in or not configured, the
    // request fails at once through fail instead.
    qint64 StartApiRequest(std::function<void(qint64)> fail, std::function<void(qint64)> send);
    void Get(qint64 id, const QString& relative, ReplyHandler handler);
    void PostForm(qint64 id, const QString& relative, const QList<QPair<QString, QString>>& fields,
                  ReplyHandler handler);
    QNetworkRequest ApiRequest(const QUrl& url) const;
    QUrl ApiUrl(const QString& relative) const;
    // The request fails at once (queued) with the answer's failure values.
    qint64 FailAtOnce(std::function<void(qint64)> fail);
    void OnRedirect(qint64 id, const QString& state, const QString& verifier, bool received,
                    const QString& query, ResultCallback done);
    void ExchangeCode(qint64 id, const QString& code, const QString& verifier, ResultCallback done);
    void FetchAlbums(qint64 id, const QUrl& url, std::shared_ptr<QList<Album>> albums, int pagesLeft,
                     AlbumsCallback done);
    QString AccessToken() const;
    bool IsServiceAddress(const QUrl& url) const;

    OAuth2::AuthInfo m_info;
    QPointer<LoopbackRedirect> m_redirect;  // the running sign-in's listener
    QTemporaryDir m_pictures;               // local copies of the account's picture
};

}  // namespace Social
}  // namespace Zelbor
