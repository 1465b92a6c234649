#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <SocialUpload/Social/Ability/Albums.h>
#include <SocialUpload/Social/RequestResult.h>

#include <QDialog>
#include <QList>
#include <QMap>
#include <QScopedPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <string>

class Ui_ShareDialog;

namespace Zelbor {
namespace Tirvane {

class IWorkspaceController;

// The modal dialog that publishes the open image on Facebook: the user signs in, picks an album (the
// application's own album, the feed or one of the account's), a privacy, writes a message and hashtags,
// and may keep a copy of the shared image in the pictures folder. The image is uploaded as a JPEG of at
// most 2048 pixels on its longer side, without metadata, written by the document's own engine; the
// document's save settings, name and saved state stay as they were.
//
// Every request to the service is kept until it answers; the dialog cancels what is still open when it
// goes, so no answer reaches it afterwards and nothing waits for one.
class TIRVANEUI_EXPORT ShareDialog : public QDialog
{
    Q_OBJECT

public:
    // How an error is shown: as it is, or with a link that signs in again.
    enum AuthPolicy
    {
        Plain = 0,
        Relogin = 1,
    };

    ShareDialog(std::shared_ptr<IWorkspaceController> document, QWidget* parent);
    ~ShareDialog() override;

    // Runs the dialog; true when the image was shared or a local copy was saved.
    bool Exec();

    // Writes the image (and the local copy) and starts the upload.
    void Share();
    void ShowError(const QString& message, AuthPolicy policy);
    void ResetError();
    // Disables the options while a share runs; a busy share button stays enabled (its clicks are
    // ignored).
    void SetDisabledGuiForShare(bool disabled);
    void UpdateAlbums();
    void CreateAlbum();
    void UpdatePreview();
    // Whether the feed entry of the album list is chosen.
    bool ShareToFeed() const;
    // The answer of an upload or a feed post.
    void ShareCallback(qint64 request, Social::RequestResult result, const QUrl& url);
    void TrackError(const std::string& reason);

private:
    struct Impl;

    void OnLoggedIn(bool ok);
    void OnLoggedOut();
    void OnAlbums(qint64 request, Social::RequestResult result,
                  const QList<Social::Ability::Albums::Album>& albums);
    void OnAlbumCreated(qint64 request, Social::RequestResult result, const QString& name,
                        const Social::Ability::Albums::Album& album);
    void Upload(const QString& path, const QMap<QString, QString>& fields);
    void SetShareBusy(bool busy);

    QScopedPointer<Ui_ShareDialog> m_ui;
    std::shared_ptr<IWorkspaceController> m_document;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor
