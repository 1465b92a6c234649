/*
 * Shares the open image to Facebook from a dialog, with an optional copy in the pictures folder.
 * Signing in enables the controls and loads the albums; Share then writes the local copy and a
 * reduced JPEG, checks the publish permission and uploads the file, and ShareCallback ends the run
 * or follows a feed photo with its post. Requests answer through callbacks that capture the dialog
 * or its Impl, so their ids are kept in openRequests and the destructor cancels those still open.
 * Errors go through ShowError to the label and the statistics.
 */
#include <TirvaneUI/UI/Dialogs/ShareDialog.h>

#include "ui_ShareDialog.h"

#include <TirvaneUI/UI/Dialogs/AlbumDialog.h>
#include <TirvaneUI/UI/Dialogs/Social/SocialIntegration.h>
#include <TirvaneUI/UI/Dialogs/SocialAuthWidget.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/FileChoosers.h>
#include <TirvaneUtil/Utils/StyleFix.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <SocialUpload/Social/FacebookProtocol.h>

#include <EditCore/Document/IDovizIdedIOEngine.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <ImageQt/Format/FormatHelperQt.h>

#include <FormatInfo/Format/FormatHelper.h>
#include <FormatInfo/Format/JpegFormatSettings.h>

#include <MediaCore/Settings/SettingsColorspaceConverter.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <QtBridge/Strings/StringHelpers.h>

#include <BaseRuntime/Util/ScopedFunctionCall.h>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryFile>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace ShareDialogDetail {

using Stat = DovizIded::IStatisticsEventHandler;
using Formats = RudidUtil::FormatHelper;

// Translate looks messages up under this context, so it must stay equal to the one in the
// QT_TRANSLATE_NOOP marks below. MSG_LOCAL_COPY is the exception: it is handed over untranslated.
const char CONTEXT[] = "Zelbor::Tirvane::ShareDialog";
const std::string SHARE_SAVE_IN_DIR = "Sharing/saveLocal";
const QString FACEBOOK_ALBUM_DEFAULT_NAME = QStringLiteral("Zelbor Glimmora Photos");
const QString PATH_GIF = QStringLiteral(":/TirvaneUI/Background/ShareDialog/shareGif/share.gif");
const QString DEFAULT_TAGS = QStringLiteral("#zelbor #zelborglimmora");
const std::string ACTION_SHARE = "SHARE";
// The longer side of the uploaded image.
constexpr int UPLOAD_SIDE = 2048;
// FFmpeg's RGB24 and BGR24: the upload has no transparency.
constexpr int FORMAT_RGB24 = 2;
constexpr int FORMAT_BGR24 = 3;
// Marks the feed entry of the album list; it sends the default album's id like that entry.
constexpr int FEED_ROLE = Qt::UserRole + 1;

// The messages (translation sources).
const char* const MSG_TEMPORARY_FILE =
    QT_TRANSLATE_NOOP("Zelbor::Tirvane::ShareDialog", "Can't create temporary file");
const char* const MSG_SAVE_FOR_SHARE =
    QT_TRANSLATE_NOOP("Zelbor::Tirvane::ShareDialog", "Can't save file for share");
const char* const MSG_NO_UPLOAD_PERMISSION =
    QT_TRANSLATE_NOOP("Zelbor::Tirvane::ShareDialog", "Not enought permission to upload");
const char* const MSG_UPLOAD = QT_TRANSLATE_NOOP("Zelbor::Tirvane::ShareDialog", "Upload error");
const char* const MSG_ALBUMS = QT_TRANSLATE_NOOP("Zelbor::Tirvane::ShareDialog", "Can't get albums list");
const char* const MSG_NO_ALBUMS_PERMISSION =
    QT_TRANSLATE_NOOP("Zelbor::Tirvane::ShareDialog", "Not enought permission to get albums list");
const char* const MSG_NO_CREATE_PERMISSION =
    QT_TRANSLATE_NOOP("Zelbor::Tirvane::ShareDialog", "Not enought permission to create album");
const char* const MSG_CREATE_ALBUM = QT_TRANSLATE_NOOP("Zelbor::Tirvane::ShareDialog", "Can't create album");
const char* const MSG_AUTH = QT_TRANSLATE_NOOP("Zelbor::Tirvane::ShareDialog", "Auth error. Try again.");
// Shown by the success page, in its own context.
const char* const MSG_LOCAL_COPY =
    QT_TRANSLATE_NOOP("Zelbor::Tirvane::SuccessWidget", "Can't save file to directory");

// The outcome of a permission check.
enum class PermissionRequest
{
    Granted = 0,
    NotGranted = 1,
    Error = 2,
};

// Pairs a privacy value of the protocol with its statistics value. Both are references, so
// building the table does not read the constants, and their initialization order does not matter.
struct StatPrivacy
{
    const QString& privacy;
    const std::string& statistics;
};

const StatPrivacy g_statPrivacy[] = {
    {Social::FacebookProtocol::PRIVACY_ALL, Stat::KEY_SHARE_PRIVACY_ALL},
    {Social::FacebookProtocol::PRIVACY_FRIENDS, Stat::KEY_SHARE_PRIVACY_FRIENDS},
    {Social::FacebookProtocol::PRIVACY_ME, Stat::KEY_SHARE_PRIVACY_ME},
};

// Three channels out; transparent areas become white.
Proc::SettingsColorspaceConverter GetColorspaceSettings()
{
    Proc::SettingsColorspaceConverter settings({FORMAT_RGB24, FORMAT_BGR24}, true);
    settings.SetPadColor(255, 255, 255);
    return settings;
}

// The formats the engine writes, in which a local copy keeps the document's format.
bool KeepsFormatForCopy(const DovizIded::SettingsSave& settings)
{
    // The codec decides when it is set; the extension is looked up only without one.
    const Formats::FormatDescription description =
        settings.codec.empty() ? Formats::GetFormatDescriptionForExtension(settings.extension, false)
                               : Formats::GetFormatDescriptionForCodec(settings.codec, false);
    if (description.first.empty() || description.second.cannotWrite)
        return false;
    for (const std::string* format :
         {&Formats::FORMAT_JPEG, &Formats::FORMAT_PNG, &Formats::FORMAT_BMP, &Formats::FORMAT_TIFF})
        if (description.first == *format)
            return true;
    return false;
}

// JPEG of quality value 4 (about 90 %).
void SwitchToJpeg(DovizIded::SettingsSave& settings)
{
    const Formats::FormatDescription jpeg = Formats::GetFormatDescription(Formats::FORMAT_JPEG, true);
    settings.extension = jpeg.second.extensions.empty() ? std::string("jpg") : jpeg.second.extensions.front();
    settings.codec = jpeg.second.codec;
    // The document's own format settings are replaced here, and the lookup uses the extension set
    // above. The quality is set afterwards, into the new list.
    settings.formatSettings = RudidUtil::FormatHelperQt::SetSaveSettings(settings.extension, {});
    RudidUtil::FormatHelperQt::SetFormatSettingForFormat(
        settings.formatSettings, SP<RudidUtil::IFormatSettings>(new RudidUtil::JpegFormatSettings(4)),
        Formats::FORMAT_JPEG);
}

// The first free name of the local copy for this minute in the folder: fb_<date>-<hour>h<minute>, then
// with 01, 02, ... appended.
QString LocalCopyPath(const QString& folder, const QString& extension)
{
    // The # stands in for the letter h, which Qt would read as an hour field in the format string.
    // The time is taken once, so the loop below keeps the same minute.
    const QString name = QStringLiteral("fb_") + QDateTime::currentDateTime()
                                                     .toString(QStringLiteral("yyyy-MM-dd-HH#mm"))
                                                     .replace(QLatin1Char('#'), QLatin1Char('h'));
    // The folder is joined as it is and must already end with a separator. A taken name ending in
    // 14h05 is followed by 14h0501, then 14h0502.
    QString path = folder + name + QLatin1Char('.') + extension;
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = folder + name + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) + QLatin1Char('.') +
               extension;
    return path;
}

QString Translate(const char* source)
{
    return QCoreApplication::translate(CONTEXT, source);
}

// Null without an application, so callers check the result before use.
std::shared_ptr<App::ISettingsManager> ProductSettings()
{
    App::Application* application = FindApplication();
    return application ? application->GetProductSettingsManager() : nullptr;
}

}  // namespace ShareDialogDetail

using namespace ShareDialogDetail;

// State shared by the dialog's methods and the request callbacks. It has to outlive the open
// requests, which is why the destructor cancels them before it resets this.
struct ShareDialog::Impl
{
    struct FB
    {
        FB()
            : protocol(SocialIntegration::facebookProtocol()),
              auth(new SocialAuthWidget(
                  protocol ? static_cast<Social::Ability::Auth*>(protocol.data()) : nullptr, nullptr, false))
        {
            auth->setObjectName(QStringLiteral("facebookAuth"));
        }

        // Observed, not owned, and null when there is no protocol or it has been deleted, so each
        // use checks it. It is declared before auth because auth is constructed from it.
        QPointer<Social::FacebookProtocol> protocol;
        std::unique_ptr<SocialAuthWidget> auth;
        // The ids of requests that have not answered. Each callback removes its own id, and what
        // remains at the end is cancelled.
        QSet<qint64> openRequests;
    };

    // Asks the service whether the permission is granted; done runs with the answer.
    void CheckPermission(const QString& permission, std::function<void(PermissionRequest)> done);

    std::map<std::string, std::string> shareStatistics;
    std::map<std::string, std::string> errorStatistics;
    QString selectedAlbumId;
    // The feed entry was chosen when the album list was last asked for.
    bool selectedFeed = false;
    // The ids of the albums made in this dialog (names can repeat those of older albums).
    QStringList createdAlbums;
    QString localCopyPath;
    bool shared = false;
    FB fb;
    bool localCopyOk = true;
    // The signed-in account's page, for the sign-in-again link (https only).
    QUrl profileUrl;
};

void ShareDialog::Impl::CheckPermission(const QString& permission,
                                        std::function<void(PermissionRequest)> done)
{
    // Without a protocol, done runs before this method returns; otherwise it runs later from the
    // callback. Callers must cope with both.
    if (!fb.protocol) {
        done(PermissionRequest::Error);
        return;
    }
    const qint64 id = fb.protocol->RequestGrantedPermissions(
        [this, permission, done](qint64 request, Social::RequestResult result, const QStringList& granted) {
            fb.openRequests.remove(request);
            if (result != Social::RequestResult::Success)
                done(PermissionRequest::Error);
            else if (granted.contains(permission))
                done(PermissionRequest::Granted);
            else
                done(PermissionRequest::NotGranted);
        });
    // The id is known only once the request call returns, so this bookkeeping relies on the answer
    // coming later: an earlier one would remove the id before it is inserted. The other requests
    // follow the same pattern.
    fb.openRequests.insert(id);
}

ShareDialog::ShareDialog(std::shared_ptr<IWorkspaceController> document, QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_ShareDialog),
      m_document(std::move(document)),
      m_impl(new Impl)
{
    m_ui->setupUi(this);
    ResetError();

    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        // QWidget::setStyle does not take ownership, so the combo box is made the style's parent
        // and deletes it.
        style->setParent(m_ui->album);
        m_ui->album->setStyle(style);
    }
    m_ui->album->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_ui->message->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ui->tags->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    SocialAuthWidget* auth = m_impl->fb.auth.get();
    m_ui->verticalLayout_5->addWidget(auth);
    connect(auth, &SocialAuthWidget::loggedIn, this, [this](bool ok) { OnLoggedIn(ok); });
    connect(auth, &SocialAuthWidget::loggedOut, this, [this] { OnLoggedOut(); });

    // The controls start disabled and the signals are connected before login, so that its answer
    // reaches OnLoggedIn, which enables them.
    SetDisabledGuiForShare(true);
    auth->login();

    // A first entry to show until the albums arrive. It carries no id; OnAlbums replaces it with
    // one that does.
    m_ui->album->addItem(FACEBOOK_ALBUM_DEFAULT_NAME);

    connect(m_ui->albumsButton, &QToolButton::clicked, this, [this] { UpdateAlbums(); });
    connect(m_ui->createButton, &QToolButton::clicked, this, [this] { CreateAlbum(); });
    connect(
        m_ui->shareButton, &QPushButton::clicked, m_ui->shareButton,
        [this] {
            // The button stays enabled while it is busy, so a click during a share arrives here
            // and has to be ignored.
            if (m_ui->shareButton->GetState() != ButtonWithGif::Busy)
                Share();
        },
        Qt::DirectConnection);
    connect(
        m_ui->errorLabel, &QLabel::linkActivated, m_ui->errorLabel,
        [this] {
            // The address of the link is not looked at: activating it signs out and in again,
            // whichever target ShowError put there.
            m_impl->fb.auth->logout();
            m_impl->fb.auth->login();
        },
        Qt::DirectConnection);

    UpdatePreview();

    const QString folder = DefaultPicturesDirectory();
    QDir().mkpath(folder);
    const QString absolute = QDir(folder).absolutePath();
    // The two-argument arg fills both places in one pass. With chained calls, a percent escape in
    // the address, such as %20 for a space, would be taken for another place marker.
    const QString link =
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(Util::EscapeForRichText(QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded)),
                 Util::EscapeForRichText(tr("Zelbor Glimmora")));
    m_ui->directoryLabel->setText(tr("Save to directory %1").arg(link));

    const std::shared_ptr<App::ISettingsManager> settings = ProductSettings();
    // The local copy is on by default, also when there are no product settings to read.
    m_ui->saveToDirectory->setChecked(settings ? settings->GetBool(SHARE_SAVE_IN_DIR, true) : true);

    m_ui->tags->setPlainText(DEFAULT_TAGS);

    // The item data is the value sent to the service, so Share and ShareCallback do not depend on
    // the translated text.
    m_ui->privacy->addItem(tr("Privacy All"), Social::FacebookProtocol::PRIVACY_ALL);
    m_ui->privacy->addItem(tr("Privacy Friends"), Social::FacebookProtocol::PRIVACY_FRIENDS);
    m_ui->privacy->addItem(tr("Privacy Me"), Social::FacebookProtocol::PRIVACY_ME);

    // Filled after the check box has its stored state, which is read here. The values hold for a
    // dialog closed without sharing; ShareCallback and the success page replace them later.
    m_impl->shareStatistics = {
        {Stat::KEY_SHARE_SHARING_PLACE,
         m_impl->fb.protocol ? Util::QStringToUtf8(m_impl->fb.protocol->ServiceName()) : std::string()},
        {Stat::KEY_SHARE_ALBUM, Stat::VAL_SHARE_ALBUM_ZGL},
        {Stat::KEY_SHARE_PC_SAVED, m_ui->saveToDirectory->isChecked() ? Stat::VAL_YES : Stat::VAL_NO},
        {Stat::KEY_SHARE_VIEW_POST_CLICK, Stat::VAL_NO},
        {Stat::KEY_SHARE_VIEW_FOLDER_CLICK, Stat::VAL_NO},
    };

    StyleFix::Instance()->TrackOpacity(m_ui->directoryLabel, 0.5);

    m_ui->stackedWidget->setCurrentIndex(0);
    m_ui->shareButton->SetGif(PATH_GIF);
    m_ui->shareButton->SetText(QStringLiteral("share"));
}

ShareDialog::~ShareDialog()
{
    // From here on, signals of the sign-in widget must not reach a dialog that is being taken
    // down.
    disconnect(m_impl->fb.auth.get(), nullptr, this, nullptr);
    // A cancelled request never answers: nothing is waited for.
    if (m_impl->fb.protocol)
        for (const qint64 id : m_impl->fb.openRequests)
            m_impl->fb.protocol->CancelRequest(id);
    m_impl->fb.openRequests.clear();

    if (const std::shared_ptr<App::ISettingsManager> settings = ProductSettings())
        settings->SetBool(SHARE_SAVE_IN_DIR, m_ui->saveToDirectory->isChecked());

    // The success page's entries replace the initial ones of the same key, so they have to be
    // merged before the event is sent. The event goes out on each close, also when nothing was
    // shared.
    for (const auto& entry : m_ui->successDialog->GetStatParams())
        m_impl->shareStatistics[entry.first] = entry.second;
    if (DovizIded::IStatisticsEventHandler* statistics = m_document->GetStatisticsEventHandler())
        statistics->TrackEventString(Stat::NAME_FILE_SHARED, m_impl->shareStatistics);
    // Deletes the sign-in widget too, which the layout made a child of this dialog. A deleted
    // child leaves its parent's list, so the base class does not delete it again.
    m_impl.reset();
}

// Returns true after a successful upload, and also when only the local copy was written, because
// Share sets the flag for that as well.
bool ShareDialog::Exec()
{
    exec();
    return m_impl->shared;
}

void ShareDialog::OnLoggedIn(bool ok)
{
    m_ui->optionsFrame->setEnabled(ok);
    m_ui->saveToDirectory->setEnabled(ok);
    m_ui->directoryLabel->setEnabled(ok);
    if (!ok) {
        // A failed sign-in during a running share leaves the busy button enabled, so its animation
        // state is not disturbed; otherwise the button is switched off.
        m_ui->shareButton->setEnabled(m_ui->shareButton->GetState() == ButtonWithGif::Busy);
        ShowError(QString::fromLatin1(MSG_AUTH), Relogin);
        return;
    }
    m_ui->shareButton->setEnabled(true);
    ResetError();
    UpdateAlbums();
    // The address only serves the link in error messages. If the request fails, ShowError uses its
    // own target instead, so no error is reported.
    if (Social::FacebookProtocol* protocol = m_impl->fb.protocol) {
        const qint64 id = protocol->RequestProfileUrl(
            [this](qint64 request, Social::RequestResult result, const QUrl& url) {
                m_impl->fb.openRequests.remove(request);
                if (result == Social::RequestResult::Success)
                    m_impl->profileUrl = url;
            });
        m_impl->fb.openRequests.insert(id);
    }
}

void ShareDialog::OnLoggedOut()
{
    SetDisabledGuiForShare(true);
    // Otherwise an error shown for the next account could link to the page of the previous one.
    m_impl->profileUrl = QUrl();
}

void ShareDialog::ResetError()
{
    m_ui->errorLabel->setText(QString());
}

void ShareDialog::ShowError(const QString& message, AuthPolicy policy)
{
    // The statistics get the untranslated message, so the reason does not vary with the language.
    TrackError(Util::QStringToUtf8(message));
    QString text = Translate(message.toUtf8().constData());
    // Only a translation with a place marker gets the link.
    static const QRegularExpression placeMarker(QStringLiteral("%[0-9]"));
    if (policy == Relogin && text.contains(placeMarker)) {
        const QUrl& profile = m_impl->profileUrl;
        const QString target = profile.isValid() && profile.scheme() == QLatin1String("https")
                                   ? profile.toString(QUrl::FullyEncoded)
                                   : QStringLiteral("#relogin");
        const QString link = QStringLiteral("<a href=\"%1\">%2</a>")
                                 .arg(Util::EscapeForRichText(target), Util::EscapeForRichText(tr("relog")));
        // The translation is escaped before the link goes in. The other way round, the link's own
        // tags would be shown as text.
        text = Util::EscapeForRichText(text).arg(link);
    }
    m_ui->errorLabel->setText(text);
}

void ShareDialog::TrackError(const std::string& reason)
{
    // The map is kept between errors. Share adds the file's details to it, so errors after that
    // point carry them too.
    m_impl->errorStatistics.emplace(Stat::KEY_ACTION_NAME, ACTION_SHARE);
    // Each error sends its own reason.
    m_impl->errorStatistics[Stat::KEY_ERROR_REASON] = reason;
    if (DovizIded::IStatisticsEventHandler* statistics = m_document->GetStatisticsEventHandler())
        statistics->TrackEventString(Stat::NAME_PROGRAM_ERROR, m_impl->errorStatistics);
}

void ShareDialog::SetDisabledGuiForShare(bool disabled)
{
    m_ui->optionsFrame->setEnabled(!disabled);
    m_ui->saveToDirectory->setEnabled(!disabled);
    m_ui->directoryLabel->setEnabled(!disabled);
    // A busy button stays enabled although the rest is disabled; its click handler ignores clicks
    // in that state.
    m_ui->shareButton->setEnabled(!disabled || m_ui->shareButton->GetState() == ButtonWithGif::Busy);
}

void ShareDialog::SetShareBusy(bool busy)
{
    // The state has to change first, because SetDisabledGuiForShare reads it. In the other order,
    // starting a share would disable the button, since it would not count as busy yet.
    m_ui->shareButton->Show(busy ? ButtonWithGif::Busy : ButtonWithGif::Normal);
    SetDisabledGuiForShare(busy);
}

void ShareDialog::UpdateAlbums()
{
    // Remembers the choice before the request, because OnAlbums clears the box and restores the
    // selection from these two values. The feed needs its own flag, as its id equals that of the
    // default album.
    m_impl->selectedAlbumId = m_ui->album->currentData().toString();
    m_impl->selectedFeed = ShareToFeed();
    m_ui->albumsButton->setEnabled(false);
    m_ui->createButton->setEnabled(false);
    Social::FacebookProtocol* protocol = m_impl->fb.protocol;
    if (!protocol) {
        // Takes the same path as a failed request, which also switches the two buttons on again.
        // Request 0 stands for no request, and removing it from the open ones has no effect.
        OnAlbums(0, Social::RequestResult::Failure, {});
        return;
    }
    const qint64 id = protocol->RequestAlbums(
        [this](qint64 request, Social::RequestResult result,
               const QList<Social::Ability::Albums::Album>& albums) { OnAlbums(request, result, albums); });
    m_impl->fb.openRequests.insert(id);
}

void ShareDialog::OnAlbums(qint64 request, Social::RequestResult result,
                           const QList<Social::Ability::Albums::Album>& albums)
{
    using Album = Social::Ability::Albums::Album;
    m_impl->fb.openRequests.remove(request);
    if (result != Social::RequestResult::Success) {
        ShowError(QString::fromLatin1(MSG_ALBUMS), Relogin);
    } else {
        ResetError();
        // An empty list can be genuine or due to a missing permission, so the permission is
        // checked and only a clear refusal is shown. The list is rebuilt either way.
        if (albums.isEmpty())
            m_impl->CheckPermission(Social::FacebookProtocol::PERMISSION_USER_PHOTOS,
                                    [this](PermissionRequest answer) {
                                        if (answer == PermissionRequest::NotGranted)
                                            ShowError(QString::fromLatin1(MSG_NO_ALBUMS_PERMISSION), Relogin);
                                    });
        QList<Album> listed;
        for (const Album& album : albums)
            if (album.name != FACEBOOK_ALBUM_DEFAULT_NAME)
                listed.append(album);
        std::stable_sort(listed.begin(), listed.end(),
                         [](const Album& a, const Album& b) { return a.name < b.name; });

        QComboBox* box = m_ui->album;
        box->clear();
        box->addItem(FACEBOOK_ALBUM_DEFAULT_NAME, Social::FacebookProtocol::ALBUM_DEFAULT);
        box->addItem(tr("Share to feed"), Social::FacebookProtocol::ALBUM_DEFAULT);
        // Index 1 is the feed entry added just above. It must change with the order of the addItem
        // calls, as must the 1 used for selecting the feed below.
        box->setItemData(1, true, FEED_ROLE);
        for (const Album& album : listed)
            box->addItem(album.name, album.id);

        int selected = m_impl->selectedFeed ? 1 : -1;
        // The feed entry is skipped because it has the default album's id. An album that is no
        // longer listed leaves selected at -1, and the default album is chosen.
        for (int i = 0; selected < 0 && i < box->count(); ++i)
            if (!box->itemData(i, FEED_ROLE).toBool() &&
                box->itemData(i).toString() == m_impl->selectedAlbumId)
                selected = i;
        box->setCurrentIndex(selected >= 0 ? selected : box->findText(FACEBOOK_ALBUM_DEFAULT_NAME));
    }
    m_ui->album->setEnabled(true);
    m_ui->albumsButton->setEnabled(true);
    m_ui->createButton->setEnabled(true);
}

void ShareDialog::CreateAlbum()
{
    Social::Ability::Albums::Album album;
    AlbumDialog dialog(album, this);
    dialog.setObjectName(QStringLiteral("albumDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    Social::FacebookProtocol* protocol = m_impl->fb.protocol;
    if (!protocol) {
        OnAlbumCreated(0, Social::RequestResult::Failure, album.name, album);
        return;
    }
    // The typed name is kept for the callback: the new entry shows it, and only the id is taken
    // from the service's answer.
    const QString name = album.name;
    const qint64 id =
        protocol->RequestCreateAlbum(album, [this, name](qint64 request, Social::RequestResult result,
                                                         const Social::Ability::Albums::Album& created) {
            OnAlbumCreated(request, result, name, created);
        });
    m_impl->fb.openRequests.insert(id);
}

void ShareDialog::OnAlbumCreated(qint64 request, Social::RequestResult result, const QString& name,
                                 const Social::Ability::Albums::Album& album)
{
    m_impl->fb.openRequests.remove(request);
    if (result != Social::RequestResult::Success) {
        // The failure alone does not tell the reason, so the permission is asked for first.
        // Anything but a clear refusal gives the general message.
        m_impl->CheckPermission(
            Social::FacebookProtocol::PERMISSION_USER_PHOTOS, [this](PermissionRequest answer) {
                ShowError(
                    QString::fromLatin1(answer == PermissionRequest::NotGranted ? MSG_NO_CREATE_PERMISSION
                                                                                : MSG_CREATE_ALBUM),
                    Relogin);
            });
        return;
    }
    ResetError();
    if (!album.id.isEmpty())
        m_impl->createdAlbums.append(album.id);
    // The new entry itself: an album, the feed or the default album listed under the same text stays
    // where it is.
    m_ui->album->addItem(name, album.id);
    m_ui->album->setCurrentIndex(m_ui->album->count() - 1);
}

// Without a drawer or a frame the label keeps what it shows.
void ShareDialog::UpdatePreview()
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = m_document->GetTirvaneDrawer();
    if (!drawer)
        return;
    // What is uploaded: the image with what lies over it.
    const SP<const Proc::IDataVideo> frame = drawer->GetFlattenedFrame();
    if (frame)
        m_ui->previewLabel->UpdatePreview(frame, false);
}

bool ShareDialog::ShareToFeed() const
{
    return m_ui->album->currentData(FEED_ROLE).toBool();
}

// Writes the files and starts the upload, then returns while the requests are still running. The
// local copy comes first, because the steps after it shrink the image, switch to JPEG and clear
// the metadata for the upload alone.
void ShareDialog::Share()
{
    ResetError();
    // Belongs to the dialog rather than to this call, because the upload reads the file after
    // Share has returned. It is removed when the dialog is destroyed.
    auto* temporary = new QTemporaryFile(this);
    if (!temporary->open()) {
        delete temporary;
        ShowError(QString::fromLatin1(MSG_TEMPORARY_FILE), Plain);
        return;
    }

    const SP<DovizIded::IDovizIdedDrawer> drawer = m_document->GetTirvaneDrawer();
    // Without a drawer both sizes stay 0, and no resizing is added below.
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (drawer)
        drawer->GetImageSize(-1, width, height);

    DovizIded::IDovizIdedIOEngine& engine = m_document->GetIOEngine();
    const DovizIded::SettingsSave saved = engine.GetSettingsSave();
    // Puts the engine's settings back on leaving the method, whichever return is taken. The copy
    // in saved is needed because the saves below use changed settings.
    const Core::ScopedFunctionCall restore([] {}, [&engine, saved] { engine.SetSettingsSave(saved); });

    const QFileInfo documentFile(m_document->GetFileName());
    const QString temporaryPath = temporary->fileName();
    m_impl->localCopyPath.clear();

    // emplace keeps existing entries, so a second attempt leaves the details of the first in
    // place.
    std::map<std::string, std::string>& errors = m_impl->errorStatistics;
    errors.emplace(Stat::KEY_FILE_NAME, Util::QStringToUtf8(documentFile.absoluteFilePath()));
    errors.emplace(Stat::KEY_SIZE, Util::QStringToUtf8(Util::FormatFileSize(
                                       static_cast<std::uint64_t>(documentFile.size()), 1, 0, 1000)));
    errors.emplace(Stat::KEY_FILE_EXTENSION, Util::QStringToUtf8(documentFile.suffix()));
    errors.emplace(Stat::KEY_WIDTH, std::to_string(width));
    errors.emplace(Stat::KEY_HEIGHT, std::to_string(height));

    // Copies that are not the document's: its name and saved state stay.
    DovizIded::SettingsSave working = saved;
    working.metadata = engine.GetMetadataSettings();
    working.rememberTarget = false;
    working.processing.push_back(
        std::make_shared<Proc::SettingsColorspaceConverter>(GetColorspaceSettings()));

    // True only after a switch to JPEG for the local copy. A JPEG document keeps its own settings
    // for the copy and leaves this false, so the upload still gets the fixed quality.
    bool isJpeg = false;
    if (m_ui->saveToDirectory->isChecked()) {
        if (!KeepsFormatForCopy(working)) {
            SwitchToJpeg(working);
            isJpeg = true;
        }
        // Built after a possible switch to JPEG, so that the name gets the extension actually
        // written.
        const QString path =
            LocalCopyPath(DefaultPicturesDirectory(), QString::fromStdString(working.extension));
        working.path = Util::QStringToUtf8(path);
        // A failed copy does not stop the share: localCopyOk is kept until ShareCallback, which
        // hands the message to the success page.
        m_impl->localCopyOk = engine.Save(working) == DovizIded::IDovizIdedIOEngine::SAVE_OK;
        if (m_impl->localCopyOk) {
            m_impl->localCopyPath = path;
            m_impl->shared = true;
        }
    } else {
        m_impl->localCopyOk = true;
    }

    working.path = Util::QStringToUtf8(temporaryPath);
    // Only larger images are reduced: 4096 x 3072 goes down to 2048 x 1536, while 2048 x 2048 gets
    // no resizer.
    if (std::max(width, height) > UPLOAD_SIDE) {
        auto resizer = std::make_shared<Proc::SettingsResizer>();
        resizer->Mode = Proc::SettingsResizer::MODE_SIZE;
        resizer->Fit = Proc::SettingsResizer::FIT_INSIDE_SHRINK;
        resizer->Width = UPLOAD_SIDE;
        resizer->Height = UPLOAD_SIDE;
        resizer->AspectNum = 1;
        resizer->AspectDen = 1;
        resizer->ExactWidth = true;
        resizer->ExactHeight = true;
        resizer->Method = Proc::SettingsResizer::METHOD_BICUBIC;
        working.processing.push_back(resizer);
    }
    if (!isJpeg)
        SwitchToJpeg(working);
    // The local copy has already been written with the document's metadata; only the upload goes
    // without it.
    DovizIded::MetadataSettings withoutMetadata = working.metadata;
    withoutMetadata.ClearMetadata({});
    working.metadata = withoutMetadata;

    if (engine.Save(working) != DovizIded::IDovizIdedIOEngine::SAVE_OK) {
        ShowError(QString::fromLatin1(MSG_SAVE_FOR_SHARE), Plain);
        return;
    }

    // The fields are collected before the permission check and captured by value, so the upload
    // sends what was set at the click.
    QMap<QString, QString> fields;
    fields[Social::FacebookProtocol::FIELD_ALBUM] = m_ui->album->currentData().toString();
    fields[Social::FacebookProtocol::FIELD_CAPTION] =
        m_ui->message->toPlainText() + QLatin1Char('\n') + m_ui->tags->toPlainText();
    fields[Social::FacebookProtocol::FIELD_PRIVACY] = m_ui->privacy->currentData().toString();
    // A photo for the feed is uploaded unpublished; the post that ShareCallback sends afterwards
    // makes it visible.
    fields[Social::FacebookProtocol::FIELD_PUBLISHED] =
        ShareToFeed() ? Social::FacebookProtocol::PUBLISH_FALSE : Social::FacebookProtocol::PUBLISH_TRUE;

    // Busy from the permission check until the last answer, so a second click shares nothing twice.
    SetShareBusy(true);
    m_impl->CheckPermission(Social::FacebookProtocol::PERMISSION_PUBLISH_ACTIONS,
                            [this, temporaryPath, fields](PermissionRequest answer) {
                                switch (answer) {
                                    case PermissionRequest::Granted:
                                        // The dialog stays busy here, because ShareCallback ends
                                        // that state when the upload answers. The other two cases
                                        // end it themselves or through ShareCallback.
                                        Upload(temporaryPath, fields);
                                        break;
                                    case PermissionRequest::NotGranted:
                                        ShowError(QString::fromLatin1(MSG_NO_UPLOAD_PERMISSION), Relogin);
                                        SetShareBusy(false);
                                        break;
                                    case PermissionRequest::Error:
                                        ShareCallback(0, Social::RequestResult::Failure, QUrl());
                                        break;
                                }
                            });
}

void ShareDialog::Upload(const QString& path, const QMap<QString, QString>& fields)
{
    Social::FacebookProtocol* protocol = m_impl->fb.protocol;
    // Checked again because the protocol is only observed and may have gone since the permission
    // was requested.
    if (!protocol) {
        ShareCallback(0, Social::RequestResult::Failure, QUrl());
        return;
    }
    const qint64 id = protocol->RequestUploadPhoto(
        path, fields, [this](qint64 request, Social::RequestResult result, const QUrl& url) {
            ShareCallback(request, result, url);
        });
    m_impl->fb.openRequests.insert(id);
}

// Receives the answers to both the photo upload and the feed post, as well as failures from before
// an upload. A result that is neither Failure nor Success shows no message and only ends the busy
// state.
void ShareDialog::ShareCallback(qint64 request, Social::RequestResult result, const QUrl& url)
{
    m_impl->fb.openRequests.remove(request);
    if (result == Social::RequestResult::Failure) {
        ShowError(QString::fromLatin1(MSG_UPLOAD), Relogin);
    } else if (result == Social::RequestResult::Success) {
        const QUrlQuery query(url);
        const QString photo = query.queryItemValue(QStringLiteral("fbid"), QUrl::FullyDecoded);
        Social::FacebookProtocol* protocol = m_impl->fb.protocol;
        // An address with fbid=123 makes a post with photo 123. The post's answer comes back to
        // this method and has to lack that item, or another post would follow.
        if (query.hasQueryItem(QStringLiteral("fbid")) && protocol) {
            // A photo uploaded for the feed: the post follows, and the dialog stays busy until it answers.
            QMap<QString, QString> fields;
            fields[Social::FacebookProtocol::FIELD_MESSAGE] =
                m_ui->message->toPlainText() + QLatin1Char('\n') + m_ui->tags->toPlainText();
            fields[Social::FacebookProtocol::FIELD_MEDIA] = photo;
            const qint64 id = protocol->RequestPostToFeed(
                fields, [this](qint64 post, Social::RequestResult answer, const QUrl& address) {
                    ShareCallback(post, answer, address);
                });
            m_impl->fb.openRequests.insert(id);
            return;
        }
        ResetError();
        m_ui->successDialog->SetParams(url, m_impl->localCopyPath,
                                       m_impl->localCopyOk ? QString() : QString::fromLatin1(MSG_LOCAL_COPY));
        m_ui->stackedWidget->setCurrentIndex(1);
        m_impl->shared = true;

        std::map<std::string, std::string>& statistics = m_impl->shareStatistics;
        // Read again, since the box may have changed after the constructor recorded it.
        statistics[Stat::KEY_SHARE_PC_SAVED] =
            m_ui->saveToDirectory->isChecked() ? Stat::VAL_YES : Stat::VAL_NO;
        // Stays empty when no row matches the chosen privacy.
        std::string privacy;
        const QString chosen = m_ui->privacy->currentData().toString();
        for (const StatPrivacy& row : g_statPrivacy)
            if (row.privacy == chosen) {
                privacy = row.statistics;
                break;
            }
        statistics[Stat::KEY_SHARE_PRIVACY] = privacy;
        const QString album = m_ui->album->currentText();
        // Albums made in this dialog are recognized by id, since their name may equal that of the
        // default album. The default album itself matches none of the branches and keeps the value
        // set in the constructor.
        if (!ShareToFeed() && m_impl->createdAlbums.contains(m_ui->album->currentData().toString()))
            statistics[Stat::KEY_SHARE_ALBUM] = Stat::VAL_TYPE_NEW;
        else if (ShareToFeed())
            statistics[Stat::KEY_SHARE_ALBUM] = Stat::VAL_NO;
        else if (album != FACEBOOK_ALBUM_DEFAULT_NAME)
            statistics[Stat::KEY_SHARE_ALBUM] = Stat::VAL_SHARE_ALBUM_USER;
    }
    // Reached on every path except the one that waits for the feed post, whose own answer brings
    // the call back here.
    SetShareBusy(false);
}

}  // namespace Tirvane
}  // namespace Zelbor
