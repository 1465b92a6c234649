#pragma once

#include <SocialUpload/Social/Ability/Base.h>
#include <SocialUpload/Social/RequestResult.h>
#include <SocialUpload/SocialUploadExport.h>

#include <QMap>
#include <QString>
#include <QUrl>

#include <functional>

namespace Zelbor {
namespace Social {
namespace Ability {

// Signing in and out, and the signed-in account's details.
class SOCIALUPLOAD_EXPORT Auth : public virtual Base
{
public:
    using ResultCallback = std::function<void(qint64 id, RequestResult result)>;
    using TextCallback = std::function<void(qint64 id, RequestResult result, const QString& text)>;

    ~Auth() override;

    // Signs in (the parameters are for the service; callers pass none). Succeeds at once when already
    // signed in.
    virtual qint64 Login(const QMap<QString, QString>& parameters, ResultCallback done) = 0;
    // Signs out at once: the stored token is forgotten.
    virtual void Logout() = 0;
    virtual bool IsLoggedIn() const = 0;

    // The account's picture: the path of a local copy (the service's answer, of limited size).
    virtual qint64 RequestUserPicture(TextCallback done) = 0;
    // The account's name as the service gives it (plain text: escape it before rich text).
    virtual qint64 RequestUserName(TextCallback done) = 0;
    // The account's profile page; only an address under the service's web address is handed out.
    virtual qint64 RequestProfileUrl(UrlCallback done) = 0;
};

}  // namespace Ability
}  // namespace Social
}  // namespace Zelbor
