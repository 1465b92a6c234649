#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <SocialUpload/Social/Ability/Albums.h>

#include <QDialog>
#include <QScopedPointer>

class Ui_AlbumDialog;

namespace Zelbor {
namespace Tirvane {

// The modal "Create new album" dialog: fills the caller's album with a name, a privacy and a message
// when the user presses Create (the album's id is left alone), and leaves it unchanged otherwise.
class TIRVANEUI_EXPORT AlbumDialog : public QDialog
{
    Q_OBJECT

public:
    AlbumDialog(Social::Ability::Albums::Album& album, QWidget* parent);
    ~AlbumDialog() override;

private:
    void OnCreate();

    QScopedPointer<Ui_AlbumDialog> m_ui;
    Social::Ability::Albums::Album& m_album;
};

}  // namespace Tirvane
}  // namespace Zelbor
