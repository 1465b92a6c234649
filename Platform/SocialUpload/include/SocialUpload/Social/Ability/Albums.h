#pragma once

#include <SocialUpload/Social/Ability/Base.h>
#include <SocialUpload/Social/RequestResult.h>
#include <SocialUpload/SocialUploadExport.h>

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace Zelbor {
namespace Social {
namespace Ability {

// The account's albums, photos and feed.
class SOCIALUPLOAD_EXPORT Albums : public virtual Base
{
public:
    // Who sees an album.
    enum Privacy : int
    {
        Me = 0,
        Friends = 1,
        All = 3,
    };

    struct Album
    {
        QString id;
        QString name;
        QString message;
        Privacy privacy = Me;
    };

    using PermissionsCallback =
        std::function<void(qint64 id, RequestResult result, const QStringList& granted)>;
    using AlbumsCallback = std::function<void(qint64 id, RequestResult result, const QList<Album>& albums)>;
    using AlbumCallback = std::function<void(qint64 id, RequestResult result, const Album& album)>;

    ~Albums() override;

    // The names of the permissions the account has granted.
    virtual qint64 RequestGrantedPermissions(PermissionsCallback done) = 0;
    // Every album of the account.
    virtual qint64 RequestAlbums(AlbumsCallback done) = 0;
    // Creates the album; the answer is the album with its new id.
    virtual qint64 RequestCreateAlbum(const Album& album, AlbumCallback done) = 0;
    // Posts to the account's feed; the answer is the post's page.
    virtual qint64 RequestPostToFeed(const QMap<QString, QString>& fields, UrlCallback done) = 0;
    // Uploads the JPEG file with the fields (the album's id among them); the answer is the photo's or
    // post's page. A photo uploaded unpublished (for a feed post) answers a page whose query holds
    // "fbid", the photo's id.
    virtual qint64 RequestUploadPhoto(const QString& path, const QMap<QString, QString>& fields,
                                      UrlCallback done) = 0;
};

}  // namespace Ability
}  // namespace Social
}  // namespace Zelbor

// Album privacy travels in item data of the dialogs' lists.
Q_DECLARE_METATYPE(Zelbor::Social::Ability::Albums::Privacy)
