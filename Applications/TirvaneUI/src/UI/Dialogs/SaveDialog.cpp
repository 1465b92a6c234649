/*
 * Runs the modal save dialog, in which the user picks a format, a target path and metadata options
 * while an estimated file size and a preview are shown. Each change of choice ends in
 * UpdateFileInfo, which builds a key from the choice and either shows a cached result or asks the
 * document's engine for a trial encoding. The answer comes back through Saved and SavedInternal,
 * which match it to its request, cache it and show it if that choice is still selected. The
 * document's own metadata is written in OnAccepted, after the path has been checked and any
 * overwrite confirmed. Callers enter through the static Run and read an empty file name as a
 * cancelled dialog.
 */
#include <TirvaneUI/UI/Dialogs/SaveDialog.h>

#include "ui_SaveDialog.h"

#include <TirvaneUI/UI/Dialogs/FileInfoCache.h>
#include <TirvaneUI/UI/Dialogs/FormatDelegate.h>
#include <TirvaneUI/UI/Dialogs/SaveFormatList.h>
#include <TirvaneUI/UI/Dialogs/SaveOptions/IFormatOptionsWidget.h>
#include <TirvaneUI/UI/Dialogs/SaveOptions/JpegOptions.h>
#include <TirvaneUI/UI/Dialogs/SaveOptions/TiffOptions.h>
#include <TirvaneUI/UI/Dialogs/SaveTargetNames.h>

#include <TirvaneUtil/UI/Controls/GifLabel.h>
#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/PlatformUtils.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceMetadata.h>

#include <ImageQt/Format/FormatHelperQt.h>
#include <ImageQt/ImageTools/ImageUtils.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/AlertBox.h>
#include <QtBridge/Files/FileHelpers.h>
#include <QtBridge/Strings/StringHelpers.h>
#include <QtBridge/Widgets/Validators.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/ICustomizationManager.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <FormatInfo/Format/FormatHelper.h>

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Document/IDovizIdedIOEngine.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Packages/SettingsCore.h>

#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/DataIO/DataOutputFile.h>
#include <BaseRuntime/Exceptions/AddStack.h>

#include <glog/logging.h>

#include <QAbstractItemView>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMovie>
#include <QPointer>
#include <QRegExpValidator>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {

namespace SaveDialogDetail {

const std::string OPEN_IN_FOLDER = "OpenInFolder";
const char* const PATH_SIZE_GIF = ":/TirvaneUI/Background/SaveDialog/size/size.gif";
const char* const PATH_PREVIEW_GIF = ":/TirvaneUI/Background/SaveDialog/preview/preview.gif";
const char* const CONTEXT = "Zelbor::Tirvane::SaveDialog";
// The application id of the companion application.
constexpr int COMPANION_APPLICATION = 1;

// Data of the format list's items.
enum FormatRole : int
{
    // The roles start above Qt::UserRole, so they don't collide with the roles Qt itself uses for
    // text, font or size. The rest of the dialog reads a format's properties from these roles and
    // not from the displayed text, which is translated.
    ROLE_KEY = Qt::UserRole + 1,
    ROLE_EXTENSIONS = Qt::UserRole + 2,
    ROLE_TRANSPARENCY = Qt::UserRole + 3,
    ROLE_METADATA = Qt::UserRole + 4,
    ROLE_PARAMETERS = Qt::UserRole + 5,
};

using OptionsCreator =
    std::function<QPointer<SaveOptions::IFormatOptionsWidget>(RudidUtil::IFormatSettings::List&, QWidget*)>;

// Looks the format key up in a table of creators and returns a null pointer for a format without
// an options panel, which callers must test for. A new panel needs an entry here, and the format
// must also have parameters, or OnFormatChanged keeps the frame around the panel hidden.
QPointer<SaveOptions::IFormatOptionsWidget> CreateSettingsWidget(const std::string& format,
                                                                 RudidUtil::IFormatSettings::List& settings,
                                                                 QWidget* parent)
{
    // Built on the first call and shared by later ones; the creators hold no state of a particular
    // dialog.
    static const std::map<std::string, OptionsCreator> s_optionsCreators = {
        {RudidUtil::FormatHelper::FORMAT_JPEG, &SaveOptions::JpegOptions::Create},
        {RudidUtil::FormatHelper::FORMAT_TIFF, &SaveOptions::TiffOptions::Create}};
    const auto creator = s_optionsCreators.find(format);
    return creator == s_optionsCreators.end() ? nullptr : creator->second(settings, parent);
}

// Looks the text up under the dialog's own context. Qt returns the source text when it finds no
// translation, so the result can be shown in either case.
QString Translate(const char* text)
{
    return QCoreApplication::translate(CONTEXT, text);
}

// The folders of a ";"-separated list, empty parts left out.
QStringList SplitFolders(const QString& folders)
{
    return folders.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

}  // namespace SaveDialogDetail

using SaveDialogDetail::FormatRole;

// Holds the form and the state behind it. The dialog's methods and the signal handlers work on
// this one object, so the fields are meant for the interface thread; Saved, which may be called
// from other threads, doesn't touch them directly.
class SaveDialog::Impl
{
public:
    using Key = FileInfoCache::Key;
    using Value = FileInfoCache::Value;

    Impl(SaveDialog& owner, IWorkspaceController& document, const QString& imageFolderList,
         const QString& projectFolderList);

    void SetupUiImpl();
    void BuildFormatList();
    void UpdateFileInfo(bool showPreviewLoading);
    QString UpdateFilename(DovizIded::SettingsSave* settings) const;
    // The codec and the extension of the file the document was read from (empty for a new picture).
    std::string SourceCodecId() const;
    QString SourceExtension() const;
    void SetMetadataSettings(WorkspaceMetadata& metadata) const;
    void ShowMessage(const QString& text, QWidget* widget) const;
    void UpdateOnModeChanged();
    void SetCheckBoxTexts();

    std::string CurrentFormat() const;
    bool CurrentKeepsTransparency() const;
    void ShowValue(const Value& value);
    void ShowPlainPreview();
    void StartSizeAnimation();
    void StopSizeAnimation();

    SaveDialog& dialog;
    Ui_SaveDialog form;
    IWorkspaceController& controller;
    // The dialog is the Qt parent and deletes this object; the QPointer merely observes it. The
    // same holds for sizeAnimation.
    QPointer<QTimer> timer;
    QString fileName;
    QString imageFolders;
    QString projectFolders;
    QPointer<SaveOptions::IFormatOptionsWidget> optionsWidget;
    QPointer<QMovie> sizeAnimation;
    QPointer<GifLabel> previewLoadLabel;
    // The dialog's own clone of the document's format settings. Option panels write into it, and
    // the document receives it in OnAccepted, so cancelling leaves the document's settings alone.
    RudidUtil::IFormatSettings::List formatSettings;
    // The flattened picture taken once when the dialog opens. Estimates and plain previews work on
    // this frame, and the constructor guarantees it is not null.
    SP<Proc::IDataVideo> frame;
    // Results by choice, kept as long as the dialog lives, so going back to a choice already
    // estimated needs no second encoding. Failed estimates are not entered.
    std::map<Key, Value> cache;
    // The metadata the latest estimate was prepared with; it is part of the cache key.
    DovizIded::MetadataSettings metadata;
    IPCMode mode = IPCModeNone;
    // True while the project format is selected. It decides which remembered folders are proposed,
    // switches estimates off and makes IsEncodeMode false.
    bool projectMode = false;
    // Fixed at construction. When true, the path box holds just a folder and the file name has its
    // own field; otherwise the path box holds folder and name together. Code that reads the target
    // must handle both forms.
    bool appStoreLayout = false;

    // Estimates asked for and not answered yet, with the choice each was made for.
    std::vector<std::pair<SP<const DovizIded::IEncodeRequest>, Key>> pending;
    // The choice shown now; none for the project format.
    std::unique_ptr<Key> currentKey;
};

// Takes the frame before building any widget, so a document without an image ends the construction
// early with an exception. Formats and settings must be in place before SetupUiImpl, which reads
// the controller and fills the form.
SaveDialog::Impl::Impl(SaveDialog& owner, IWorkspaceController& document, const QString& imageFolderList,
                       const QString& projectFolderList)
    : dialog(owner), controller(document), imageFolders(imageFolderList), projectFolders(projectFolderList)
{
    timer = new QTimer(&dialog);
    // Single shot with a one-second delay: restarting it on each edit puts the estimate off until
    // typing pauses.
    timer->setInterval(1000);
    timer->setSingleShot(true);
    sizeAnimation = new QMovie(&dialog);
    appStoreLayout = IsAppStoreApplication();

    // What is saved is the picture with what lies over it (text, pasted items), not the plain frame.
    const SP<DovizIded::IDovizIdedDrawer> drawer = controller.GetTirvaneDrawer();
    if (drawer)
        frame = drawer->GetFlattenedFrame();
    if (!frame)
        BOOST_THROW_EXCEPTION(AddStack(DovizIded::DovizIdedException("The document has no image to save"))
                              << DovizIded::TagDovizIdedErrorCode(DovizIded::NotEnoughMemory)
                              << DovizIded::TagLevelID(DovizIded::MessageLevelInformation));
    formatSettings =
        RudidUtil::IFormatSettings::CloneSettings(controller.GetMetadataSettings().GetFormatSettings());

    form.setupUi(&dialog);
    Util::RemoveMacFocusBorder(form.authorLineEdit);
    Util::RemoveMacFocusBorder(form.commentsLineEdit);
    Util::RemoveMacFocusBorder(form.fileNameLineEdit);
    SetupUiImpl();
}

// Fills the widgets made by setupUi and connects the metadata link. It starts no estimate; the
// dialog's constructor does that through its first call of OnFormatChanged, once a format has been
// selected.
void SaveDialog::Impl::SetupUiImpl()
{
    sizeAnimation->setFileName(QString::fromLatin1(SaveDialogDetail::PATH_SIZE_GIF));
    previewLoadLabel = new GifLabel(form.previewLabel);
    previewLoadLabel->setObjectName(QStringLiteral("previewLoadLabel"));
    previewLoadLabel->hide();
    previewLoadLabel->Init(QString::fromLatin1(SaveDialogDetail::PATH_PREVIEW_GIF), false);
    previewLoadLabel->setAlignment(Qt::AlignCenter);
    previewLoadLabel->setGeometry(form.previewLabel->rect());

    // The pattern asks for at least one character, so an empty path is not an acceptable input.
    // Whether the folder exists is left to CheckValid.
    form.pathComboBox->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral(".+"), Qt::CaseSensitive), &dialog));
    // No inline completion from the proposals: typing "photo" where "photo_1" is listed would silently
    // target photo_1 instead of the typed name (and its overwrite question).
    form.pathComboBox->setCompleter(nullptr);
    form.fileNameLineEdit->setValidator(Util::GetFilenameValidator(&dialog));

    // In this layout the folder can't be typed, so the browse button is the way to change it, and
    // the name is edited in its own frame.
    form.pathComboBox->setEnabled(!appStoreLayout);
    form.fileNameFrame->setVisible(appStoreLayout);

    form.authorLineEdit->setText(
        WorkspaceMetadata::GetAuthor(controller.GetIOEngine().GetMetadataSettings()));
    form.commentsLineEdit->setText(
        WorkspaceMetadata::GetComment(controller.GetIOEngine().GetMetadataSettings()));

    BuildFormatList();

    SetCheckBoxTexts();
    for (CheckBoxEmu* box : {form.openFolderCheckbox, form.removeGPSCheckbox, form.removeMetadataCheckbox})
        box->SetAligment(Qt::AlignVCenter);
    form.removeMetadataCheckbox->SetLabelClickable(false);
    QObject::connect(form.removeMetadataCheckbox, &CheckBoxEmu::linkActivated, &dialog, [this] {
        ShowMessage(
            QStringLiteral("Metada is some special data that\n stores different information. From your \n "
                           "camera details to GPS information, date\n and time when photo was taken, etc."),
            form.removeMetadataCheckbox);
    });
    form.moreFrame->hide();
}

void SaveDialog::Impl::SetCheckBoxTexts()
{
    form.openFolderCheckbox->setText(SaveDialogDetail::Translate("Open in folder"));
    form.removeGPSCheckbox->setText(SaveDialogDetail::Translate("Remove GPS data"));
    form.removeMetadataCheckbox->setText(
        SaveDialogDetail::Translate("<html>Remove all <a href=\"#\">metadata</a></html>"));
}

// Adds one row per offered format and stores its properties in the row's data, measuring the
// widest text on the way so that the list can show it in full.
void SaveDialog::Impl::BuildFormatList()
{
    QComboBox* combo = form.formatComboBox;
    const QFontMetrics metrics(combo->view()->font());
    int widest = 0;
    for (const RudidUtil::FormatHelper::FormatDescription& format :
         SaveFormatList::OfferedFormats(RudidUtil::FormatHelper::Formats())) {
        const QString key = QString::fromStdString(format.first);
        const QString extensions = RudidUtil::FormatHelperQt::GetSupportedFormatExtensionsForGroup(
            format.first, QStringLiteral(";"));
        // The visible name is translated and can change with the language, while ROLE_KEY keeps
        // the untranslated key for lookups.
        combo->addItem(QCoreApplication::translate("SaveDialog", format.first.c_str()));
        const int row = combo->count() - 1;
        combo->setItemData(row, key, FormatRole::ROLE_KEY);
        combo->setItemData(row, extensions, FormatRole::ROLE_EXTENSIONS);
        combo->setItemData(row, format.second.transparency, FormatRole::ROLE_TRANSPARENCY);
        combo->setItemData(row, format.second.metadata, FormatRole::ROLE_METADATA);
        combo->setItemData(row, !format.second.parameters.empty(), FormatRole::ROLE_PARAMETERS);
        widest = std::max(widest, metrics.horizontalAdvance(FormatDelegate::GetDisplayText(key, extensions)));
    }
    // The separator takes up a row of its own, so rows behind it are one higher than the format's
    // position in the offered list. Find a format by its ROLE_KEY data, not by counting.
    combo->insertSeparator(SaveFormatList::POPULAR_COUNT);
    combo->setItemDelegate(new FormatDelegate(&dialog));
    combo->view()->setMinimumWidth(widest + 10);
    combo->view()->setMaximumWidth(widest + 10);
    // The list opens under the box, as a drop-down, wherever the dialog stands.
    Util::OpenListBelow(combo);
}

std::string SaveDialog::Impl::CurrentFormat() const
{
    return form.formatComboBox->currentData(FormatRole::ROLE_KEY).toString().toStdString();
}

bool SaveDialog::Impl::CurrentKeepsTransparency() const
{
    return form.formatComboBox->currentData(FormatRole::ROLE_TRANSPARENCY).toBool();
}

// The movie is set again at each start because clearing or setting text on a QLabel drops the
// movie it was showing.
void SaveDialog::Impl::StartSizeAnimation()
{
    form.fileSizeLabel->clear();
    form.fileSizeLabel->setMovie(sizeAnimation);
    sizeAnimation->start();
}

void SaveDialog::Impl::StopSizeAnimation()
{
    sizeAnimation->stop();
    form.fileSizeLabel->clear();
}

// Shows the frame itself instead of a re-read encoding, still prepared according to whether the
// current format keeps transparency.
void SaveDialog::Impl::ShowPlainPreview()
{
    const bool transparency = CurrentKeepsTransparency();
    form.previewLabel->SetPreview(form.previewLabel->GeneratePreview(frame, transparency), transparency);
}

// Puts a finished estimate on screen. It reads the transparency of the format selected now, so it
// must be called just for a value that belongs to the current choice; both callers make sure of
// that.
void SaveDialog::Impl::ShowValue(const Value& value)
{
    StopSizeAnimation();
    form.fileSizeLabel->setText(Util::FormatFileSize(value.size, 2, 1, 1000));
    if (previewLoadLabel->isVisible())
        previewLoadLabel->hide();
    // An estimate whose file could not be read back shows the image as it is.
    if (value.preview)
        form.previewLabel->SetPreview(value.preview, CurrentKeepsTransparency());
    else
        ShowPlainPreview();
}

// Copies the dialog's entries into the given metadata. It serves both the trial copy in
// UpdateFileInfo and the document itself in OnAccepted, so an estimate and the real save get the
// same choices.
void SaveDialog::Impl::SetMetadataSettings(WorkspaceMetadata& target) const
{
    target.SetFormatReplaceSettings(formatSettings);
    target.SetAuthor(form.authorLineEdit->text().trimmed());
    target.SetComment(form.commentsLineEdit->text().trimmed());
    // A disabled box doesn't count even if it is still checked. UpdateFileInfo repeats this test
    // for the cache key, and the two must stay alike, or results of different choices would share
    // a key.
    target.SetRemoveMetadata(form.removeMetadataCheckbox->isChecked() &&
                             form.removeMetadataCheckbox->isEnabled());
    target.SetRemoveGPS(form.removeGPSCheckbox->isChecked() && form.removeGPSCheckbox->isEnabled());
    // The software entry is written for a changed document and left alone for one that was merely
    // opened and saved again.
    if (controller.HasChanged())
        target.WriteZelborSoftware();
}

// Shows a tooltip at the widget's top left corner. The text is looked up in the translations here,
// so callers can pass source text; text that is already translated normally has no entry of its
// own and comes out unchanged.
void SaveDialog::Impl::ShowMessage(const QString& text, QWidget* widget) const
{
    QToolTip::showText(widget->mapToGlobal(QPoint(0, 0)),
                       QCoreApplication::translate(SaveDialogDetail::CONTEXT, text.toUtf8().constData()),
                       widget);
}

std::string SaveDialog::Impl::SourceCodecId() const
{
    const SP<const Conf::IFormatCodecVideo> codec = controller.GetIOEngine().GetSourceCodec();
    return codec ? codec->GetCodecId() : std::string();
}

QString SaveDialog::Impl::SourceExtension() const
{
    return QFileInfo(controller.GetIOEngine().GetSourcePath().innerTo<QString>()).suffix();
}

// Builds the full target path from the form and the selected format and returns it. With settings
// given, it also fills in path, extension, codec and format settings for an encoding; with null it
// just computes the path, as OnAccepted needs.
QString SaveDialog::Impl::UpdateFilename(DovizIded::SettingsSave* settings) const
{
    QString path = form.pathComboBox->currentText();
    // The folder and the separate name field are joined here. For the folder "/pics" and the name
    // "photo" the path becomes "/pics/photo", which is then completed like a typed path.
    if (appStoreLayout)
        path = QDir(path).absoluteFilePath(form.fileNameLineEdit->text());

    const RudidUtil::FormatHelper::FormatDescription format =
        RudidUtil::FormatHelper::GetFormatDescription(CurrentFormat(), true);
    path = SaveTargetNames::CompleteTargetPath(path, format, SourceCodecId(), SourceExtension());
    if (settings) {
        settings->path = path.toStdString();
        // Taken from the completed path and not from the format, so it matches the file really
        // named. The suffix comes without the dot: "photo.jpg" gives "jpg".
        settings->extension = QFileInfo(path).suffix().toStdString();
        settings->codec = format.second.codec;
        // Cloned because option panels go on writing into formatSettings while an encoding may
        // still be running with these settings.
        settings->formatSettings = RudidUtil::IFormatSettings::CloneSettings(formatSettings);
    }
    return path;
}

// Brings size and preview in line with the current choice. It tries the cache first, then looks
// for a pending request with the same key, and asks for a new encoding when both fail. The flag
// covers the preview with a loading animation; callers that change only metadata pass false, so
// the picture stays visible while the size is worked out.
void SaveDialog::Impl::UpdateFileInfo(bool showPreviewLoading)
{
    if (projectMode) {
        // A project is no encoded image: there is no size to tell, and the preview is the image itself.
        currentKey.reset();
        StopSizeAnimation();
        previewLoadLabel->hide();
        ShowPlainPreview();
        return;
    }

    DovizIded::IDovizIdedIOEngine& engine = controller.GetIOEngine();
    DovizIded::SettingsSave settings = engine.GetSettingsSave();
    settings.reportErrors = false;
    UpdateFilename(&settings);

    // The estimate works on a copy: the document's metadata changes only when the dialog is accepted.
    DovizIded::MetadataSettings estimated = engine.GetMetadataSettings();
    if (const SP<DovizIded::IDovizIdedDrawer> drawer = controller.GetTirvaneDrawer())
        drawer->GetSettingsCore(-1).GetPassThroughSettings().FillMetadataSettings(
            *estimated.GetImageMetadata());
    // The order matters: the pass-through data is filled in first and the dialog's entries are
    // applied after it, so that what the user typed or removed is what counts.
    WorkspaceMetadata choices(estimated);
    SetMetadataSettings(choices);
    choices.FillSaveSettings(settings);
    metadata = settings.metadata;

    const bool removeMetadata =
        form.removeMetadataCheckbox->isChecked() && form.removeMetadataCheckbox->isEnabled();
    const bool removeGPS = form.removeGPSCheckbox->isChecked() && form.removeGPSCheckbox->isEnabled();
    // The key must contain whatever can change the encoded result. A new option that is left out
    // of it would make the cache return the size and preview of another choice.
    currentKey = std::make_unique<Key>(
        FileInfoCache::MakeKey(CurrentFormat(), formatSettings, metadata, removeMetadata, removeGPS));

    const auto cached = cache.find(*currentKey);
    if (cached != cache.end()) {
        ShowValue(cached->second);
        return;
    }
    StartSizeAnimation();
    if (showPreviewLoading) {
        // The loading label is placed by hand over the preview, which may have been resized since
        // the label was set up.
        previewLoadLabel->setGeometry(form.previewLabel->rect());
        previewLoadLabel->show();
        previewLoadLabel->raise();
    }
    // Prevents encoding the same choice twice. If the user turns the GPS box on, off and on again
    // quickly, the third change finds the first request still pending and waits for its answer;
    // the animation already runs.
    const bool asked = std::any_of(pending.begin(), pending.end(),
                                   [&](const auto& request) { return request.second == *currentKey; });
    if (asked)
        return;

    // For a format that can't hold transparency, the encoding gets an extra processing step that
    // pads with white. The step is added when the frame has alpha and its level differs from 255;
    // at 255 the frame is encoded as it is.
    if (!CurrentKeepsTransparency()) {
        const SP<DovizIded::IDovizIdedDrawer> drawer = controller.GetTirvaneDrawer();
        // The cast gives null for a missing drawer as well as for one of another type, and then
        // the frame is encoded without the padding step.
        const auto* document = dynamic_cast<const DovizIded::IDovizIded*>(drawer.get());
        if (document) {
            const DovizIded::IDovizIded::AlphaInfo alpha = document->GetAlphaInfo(frame);
            if (alpha.hasAlpha && alpha.level != 255) {
                auto converter =
                    std::make_shared<Proc::SettingsColorspaceConverter>(std::vector<int>{3, 2}, true);
                converter->SetPadColor(255, 255, 255);
                settings.processing.push_back(converter);
            }
        }
    }
    // The returned request serves as the identity of the answer: SavedInternal compares it with
    // the request in the event. The key is copied, since currentKey may have moved on by then.
    pending.emplace_back(engine.Encode(frame, settings), *currentKey);
}

// Replaces the proposed path with the document's own. For "/pics/photo.v2.png" the box gets
// "/pics/photo.v2", since completeBaseName cuts just the last suffix.
void SaveDialog::Impl::UpdateOnModeChanged()
{
    // The companion exports over the document's own file: its folder and base name, without extension.
    const QFileInfo file(controller.GetFileName());
    form.pathComboBox->setEditText(
        QDir::fromNativeSeparators(file.dir().path() + QDir::separator() + file.completeBaseName()));
}

namespace {
// A local static is created on first use, so a hook can be set from any point of the start-up. It
// begins as an empty function, which Run takes as no hook.
SaveDialog::Hook& SaveDialogHook()
{
    static SaveDialog::Hook hook;
    return hook;
}
}  // namespace

// Installs a replacement for the dialog that Run calls instead of opening a window. Passing an
// empty function brings the dialog back.
void SaveDialog::SetHook(Hook hook)
{
    SaveDialogHook() = std::move(hook);
}

// Opens the dialog and blocks until it closes, or lets an installed hook answer. The request's
// document is dereferenced without a test, so it must be set whenever the dialog is opened.
SaveDialog::Answer SaveDialog::Run(const Request& request)
{
    if (SaveDialogHook()) {
        Answer answer = SaveDialogHook()(request);
        // Only images go to the companion application, as the dialog itself answers.
        answer.assistantProcess = answer.assistantProcess && answer.encodeMode;
        return answer;
    }
    SaveDialog dialog(*request.document, request.lastImageFolder, request.lastProjectFolder, request.parent);
    // The result of exec is not needed: a rejected dialog clears its file name, so callers should
    // test fileName before they use the other fields, which are filled in either way.
    dialog.exec();
    Answer answer;
    answer.fileName = dialog.FileName();
    answer.openInFolder = dialog.NeedToOpenInFolder();
    answer.removeGPSInfo = dialog.NeedToRemoveGPSInfo();
    answer.assistantProcess = dialog.NeedToAssistantProcess();
    answer.encodeMode = dialog.IsEncodeMode();
    return answer;
}

// The order matters here: Impl comes first because everything else uses its form, then the event
// handler is registered, then the initial format is applied, and the companion's state is asked
// for last since it may replace the proposed path.
SaveDialog::SaveDialog(IWorkspaceController& document, const QString& lastImageFolder,
                       const QString& lastProjectFolder, QWidget* parent)
    : QDialog(parent)
{
    m_impl = std::make_unique<Impl>(*this, document, lastImageFolder, lastProjectFolder);
    // Registered after Impl was built: its constructor may throw, and then the destructor that
    // unregisters the handler would not run.
    document.RegisterCoreEventHandler(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    LoadSettings();

    Ui_SaveDialog& form = m_impl->form;
    // Each keystroke shows the animation at once and restarts the timer. With keys at 0, 400 and
    // 900 ms the estimate starts at about 1900 ms, once, and not three times. The textEdited
    // signal is sent for user edits and not for setText, so filling the fields starts nothing.
    const auto typed = [this] {
        m_impl->StartSizeAnimation();
        m_impl->timer->start();
    };
    connect(form.authorLineEdit, &QLineEdit::textEdited, this, typed);
    connect(form.commentsLineEdit, &QLineEdit::textEdited, this, typed);

    const std::string suffix = QFileInfo(document.GetFileName()).suffix().toStdString();
    const RudidUtil::FormatHelper::FormatDescription own =
        RudidUtil::FormatHelper::GetFormatDescriptionForExtension(suffix, false);
    // The document's own format is preselected if it is known and offered in the list. In the
    // other cases the index is -1 and the selection falls back to JPEG.
    int initial = own.first.empty()
                      ? -1
                      : form.formatComboBox->findData(QString::fromStdString(own.first), FormatRole::ROLE_KEY,
                                                      Qt::MatchFixedString);
    if (initial < 0)
        initial = form.formatComboBox->findData(QString::fromStdString(RudidUtil::FormatHelper::FORMAT_JPEG),
                                                FormatRole::ROLE_KEY, Qt::MatchFixedString);
    {
        const QSignalBlocker blocker(form.formatComboBox);
        form.formatComboBox->setCurrentIndex(initial);
    }
    // Called directly because the connection is made just below, and because the combo box would
    // send no signal anyway if the initial row were already current. This call creates the options
    // panel, the path proposals and the first estimate.
    OnFormatChanged(initial);
    connect(form.formatComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SaveDialog::OnFormatChanged);

    connect(form.removeMetadataCheckbox, &CheckBoxEmu::toggled, this,
            [this] { m_impl->UpdateFileInfo(false); });
    connect(form.removeGPSCheckbox, &CheckBoxEmu::toggled, this, [this] { m_impl->UpdateFileInfo(false); });
    connect(form.browseButton, &QToolButton::clicked, this, [this] {
        if (m_impl->appStoreLayout)
            OnBrowseFolder();
        else
            OnBrowseFile();
    });
    connect(m_impl->timer, &QTimer::timeout, this, [this] { m_impl->UpdateFileInfo(false); });
    connect(form.cancelButton, &QToolButton::clicked, this, &QDialog::reject);
    // The dialog closes only if OnAccepted returns true; on false it stays open with the entries
    // unchanged for correction.
    connect(form.saveButton, &QToolButton::clicked, this, [this] {
        if (OnAccepted())
            accept();
    });
    // Covers the cancel button as well as closing by Escape, so the empty name reliably stands for
    // a cancelled dialog.
    connect(this, &QDialog::rejected, this, [this] { m_impl->fileName.clear(); });
    connect(form.moreButton, &QToolButton::toggled, this, [this](bool checked) {
        m_impl->form.moreFrame->setVisible(checked);
        adjustSize();
    });

    // The leading digits are Qt's markers in signature strings: "2" for a signal and "1" for a
    // slot, as the SIGNAL and SLOT macros produce them. The signatures must match the declarations
    // exactly, as the compiler does not check them.
    Util::ObjectsConnector::registerEmitter(IPC::IObjectsConnectorID::CHECK_CONNECTION, this,
                                            "2checkIPCConnection(int, bool&)", false);
    Util::ObjectsConnector::registerReceiver(IPC::IObjectsConnectorID::CONNECTION_CHANGED, this,
                                             "1OnChangeIPCConnection(int, bool)", false);
    // The receiver writes its answer through the reference, so the value stays false if nobody is
    // listening.
    bool connected = false;
    emit checkIPCConnection(SaveDialogDetail::COMPANION_APPLICATION, connected);
    if (connected) {
        m_impl->mode = IPCModeConnected;
        // Must follow OnFormatChanged, which has filled the path box with its own proposals; this
        // overwrites the text shown there.
        m_impl->UpdateOnModeChanged();
    }
    adjustSize();
}

// Unregistering comes first, so that the document stops reporting to a dialog being torn down.
// SaveSettings reads a check box through m_impl and therefore has to run before the reset. The
// setting is stored after a cancel too.
SaveDialog::~SaveDialog()
{
    m_impl->controller.UnregisterCoreEventHandler(this);
    SaveSettings();
    m_impl.reset();
}

QString SaveDialog::FileName() const
{
    return m_impl->fileName;
}

bool SaveDialog::NeedToOpenInFolder() const
{
    return m_impl->form.openFolderCheckbox->isChecked();
}

bool SaveDialog::NeedToRemoveGPSInfo() const
{
    return m_impl->form.removeGPSCheckbox->isChecked();
}

// True only for an image format while the companion is connected; a project is not handed over.
bool SaveDialog::NeedToAssistantProcess() const
{
    return !m_impl->projectMode && m_impl->mode == IPCModeConnected;
}

bool SaveDialog::IsEncodeMode() const
{
    return !m_impl->projectMode;
}

// The box is checked by default when no value has been stored yet. SaveSettings must use the same
// name parts, or the choice would not be found again.
void SaveDialog::LoadSettings()
{
    m_impl->form.openFolderCheckbox->setChecked(m_settingsManager->GetBool(
        RudidUtil::Settings::Name(SaveDialogDetail::OPEN_IN_FOLDER, IRestorable::VALUE, className(this)),
        true));
}

void SaveDialog::SaveSettings() const
{
    m_settingsManager->SetBool(
        RudidUtil::Settings::Name(SaveDialogDetail::OPEN_IN_FOLDER, IRestorable::VALUE, className(this)),
        m_impl->form.openFolderCheckbox->isChecked());
}

// This event and Wait are ignored: the estimates depend on Saved alone, which also reports a
// failed encoding.
void SaveDialog::Throw(const ThrowEvent& /*event*/) {}

void SaveDialog::Wait(bool /*busy*/) {}

void SaveDialog::Saved(const SavedEvent& event)
{
    // Any thread: the event is copied and handled on the interface thread, never after the dialog ends.
    Post([this, event] { SavedInternal(event); });
}

// Takes the answer to an estimate out of the pending list, turns the data into a size and a
// preview, and stores both under the key the request was made for. The screen changes only if that
// key is still the current choice.
void SaveDialog::SavedInternal(const SavedEvent& event)
{
    auto& pending = m_impl->pending;
    const auto request = std::find_if(pending.begin(), pending.end(),
                                      [&](const auto& entry) { return entry.first == event.request; });
    // Encodings that others asked the document for are not ours.
    if (request == pending.end())
        return;
    // Copied before the erase, which invalidates the iterator.
    const Impl::Key key = request->second;
    pending.erase(request);
    // An answer may be late. If the user went from JPEG to TIFF, the JPEG result arriving now is
    // cached for later, while the display keeps waiting for TIFF.
    const bool current = m_impl->currentKey && *m_impl->currentKey == key;

    if (!event.data || !event.succeeded) {
        // No number to show: the animation ends and the size stays empty.
        if (current) {
            m_impl->StopSizeAnimation();
            m_impl->previewLoadLabel->hide();
        }
        // Nothing is cached and the pending entry is gone, so choosing the same options again
        // starts a new attempt.
        return;
    }

    const DovizIded::SettingsSave& settings = event.request->GetSettingsSave();
    // The format comes from the request's codec and not from the combo box, which may show another
    // format by now.
    const RudidUtil::FormatHelper::FormatDescription format =
        RudidUtil::FormatHelper::GetFormatDescriptionForCodec(settings.codec, true);
    Impl::Value value;
    value.size = event.data->GetSize();
    // The encoded bytes are written to a temporary file and decoded again, so the preview shows
    // the picture as it looks after compression.
    if (settings.IsEncodeMode()) {
        const ioPath temporary(m_impl->controller.GenerateTemporaryFilePath().utf8string() + "." +
                               settings.extension);
        // Stays 0 if creating or writing the file throws. Comparing it with the data size keeps a
        // partly written file from being decoded as a preview.
        std::size_t written = 0;
        try {
            // The handle goes out of scope with the try block, before the file is read back and
            // removed.
            const SP<Core::IDataOutput> file = Core::DataOutputFile::Create(temporary);
            written = file->Write(event.data->GetData(), event.data->GetSize());
        } catch (const std::exception& error) {
            LOG(WARNING) << "Cannot write the estimate's preview file: " << error.what();
        }
        if (written == event.data->GetSize()) {
            const SP<Proc::IDataVideo> decoded =
                RudidUtil::ImageUtils::LoadFrame(temporary.innerTo<QString>());
            if (decoded)
                value.preview =
                    m_impl->form.previewLabel->GeneratePreview(decoded, format.second.transparency);
        }
        // Removed after the decoding and also after a failed write, so that estimates don't pile
        // up files.
        Util::RemoveFile(temporary);
    } else {
        value.preview = m_impl->form.previewLabel->GeneratePreview(m_impl->frame, format.second.transparency);
    }
    // Stored even without a preview: the size is still right, and ShowValue then falls back to the
    // plain picture.
    m_impl->cache[key] = value;
    if (current)
        m_impl->ShowValue(value);
}

// Checks the name first and the folder after it, and stops at the first problem with a tooltip at
// the field concerned. It changes nothing in the form or the document.
bool SaveDialog::CheckValid() const
{
    const Ui_SaveDialog& form = m_impl->form;
    if (m_impl->appStoreLayout && form.fileNameLineEdit->text().isEmpty()) {
        m_impl->ShowMessage(QStringLiteral("File name must not be empty."), form.fileNameLineEdit);
        return false;
    }
    // A folder alone in the path box would be written as a hidden file named after the extension.
    if (!m_impl->appStoreLayout && QFileInfo(form.pathComboBox->currentText()).fileName().isEmpty()) {
        m_impl->ShowMessage(QStringLiteral("File name must not be empty."), form.pathComboBox->lineEdit());
        return false;
    }
    // In the combined layout the folder is the part before the name: "/pics/photo" gives "/pics",
    // and a bare "photo" gives ".", the current directory.
    const QString folder = m_impl->appStoreLayout ? form.pathComboBox->currentText()
                                                  : QFileInfo(form.pathComboBox->currentText()).path();
    QString error;
    if (!Util::IsThisPathValid(folder, &error)) {
        m_impl->ShowMessage(error, form.pathComboBox->lineEdit());
        return false;
    }
    // Nothing makes a missing folder on the way: the save would fail and blame the disk space.
    if (!QFileInfo(folder).isDir()) {
        m_impl->ShowMessage(SaveDialogDetail::Translate("The folder %1 does not exist.")
                                .arg(QDir::toNativeSeparators(QDir::cleanPath(folder))),
                            form.pathComboBox->lineEdit());
        return false;
    }
    return true;
}

// Does the final checks and hands the choices to the document. Both ways to return false lie
// before the first write to the document's metadata, and new checks should be placed there as
// well. The file itself is not written here; the caller gets the target through FileName.
bool SaveDialog::OnAccepted()
{
    if (!CheckValid())
        return false;
    Ui_SaveDialog& form = m_impl->form;
    if (!m_impl->appStoreLayout) {
        // Text typed into an editable combo box is not one of its items, so it is inserted at the
        // top and selected. Signals are blocked meanwhile, and the former state is restored
        // instead of simply unblocking.
        const bool blocked = form.pathComboBox->blockSignals(true);
        form.pathComboBox->insertItem(0, form.pathComboBox->currentText());
        form.pathComboBox->setCurrentIndex(0);
        form.pathComboBox->blockSignals(blocked);
    }

    // The completed path is tested, not the typed one: the question has to be about the file with
    // its extension, the one that would be overwritten.
    const QString target = m_impl->UpdateFilename(nullptr);
    if (QFileInfo::exists(target)) {
        Util::AlertBox box(Util::AlertBox::Question, SaveDialogDetail::Translate("Attention"),
                           SaveDialogDetail::Translate("Overwrite existing file?"),
                           QMessageBox::Yes | QMessageBox::No, this,
                           Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        const auto run = StyleAlertBox(box, {}, QMessageBox::NoButton);
        // Declining keeps the dialog open and the document as it was.
        if (run() != QMessageBox::Yes)
            return false;
    }

    std::map<std::string, std::string> parameters;
    if (m_impl->optionsWidget) {
        // The panel's values are read one last time before SetMetadataSettings passes
        // formatSettings on to the document; in the reverse order the document could receive older
        // values.
        m_impl->optionsWidget->SaveToReplaceSettings(m_impl->formatSettings);
        m_impl->optionsWidget->UpdateStatisticsParameters(parameters);
    }
    WorkspaceMetadata& documentMetadata = m_impl->controller.MetadataSettings();
    documentMetadata.SetStatisticsParameters(parameters);
    m_impl->SetMetadataSettings(documentMetadata);
    // Set last, since a filled name is what tells the caller that the save was confirmed.
    m_impl->fileName = target;
    return true;
}

// Adapts the dialog to the format in the given row: it switches the frames, exchanges the options
// panel, makes sure the path box holds a usable proposal and finally asks for an estimate. The
// estimate must come last because it reads the panel's settings, the path and projectMode.
void SaveDialog::OnFormatChanged(int index)
{
    Impl& impl = *m_impl;
    Ui_SaveDialog& form = impl.form;
    QComboBox* formats = form.formatComboBox;

    const bool hasParameters = formats->itemData(index, FormatRole::ROLE_PARAMETERS).toBool();
    const bool hasMetadata = formats->itemData(index, FormatRole::ROLE_METADATA).toBool();
    form.formatSettingsFrame->setVisible(hasParameters);
    // Unchecking the button sends the signal that hides the extra fields. Disabling it alone would
    // leave the frame open for a format that stores no metadata.
    if (!hasMetadata && form.moreButton->isChecked())
        form.moreButton->toggle();
    form.moreButton->setEnabled(hasMetadata);

    const std::string key = formats->itemData(index, FormatRole::ROLE_KEY).toString().toStdString();
    const RudidUtil::FormatHelper::FormatDescription format =
        RudidUtil::FormatHelper::GetFormatDescription(key, true);
    // The extension the target will get, so that a free name is free under it.
    const QString extension =
        SaveTargetNames::AppendedExtension(format, impl.SourceCodecId(), impl.SourceExtension());
    const bool unique = impl.controller.GetIOEngine().GetSettingsSave().uniqueName;

    if (impl.optionsWidget) {
        // Out of the dialog at once: only the new panel speaks for the format from here on.
        impl.optionsWidget->disconnect(this);
        impl.optionsWidget->hide();
        impl.optionsWidget->setParent(nullptr);
        impl.optionsWidget->deleteLater();
    }
    impl.optionsWidget = SaveDialogDetail::CreateSettingsWidget(key, impl.formatSettings, this);
    if (impl.optionsWidget) {
        // The layout is created with the first panel and reused by later ones, as a widget can
        // have just one layout.
        if (!form.formatSettingsFrame->layout()) {
            auto* layout = new QVBoxLayout(form.formatSettingsFrame);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        form.formatSettingsFrame->layout()->addWidget(impl.optionsWidget);
        // A new panel's starting values go into formatSettings at once, so the estimate below
        // already uses them without waiting for the user to change something.
        impl.optionsWidget->SaveToReplaceSettings(impl.formatSettings);
        connect(impl.optionsWidget.data(), &SaveOptions::IFormatOptionsWidget::settingsChanged, this, [this] {
            if (m_impl->optionsWidget)
                m_impl->optionsWidget->SaveToReplaceSettings(m_impl->formatSettings);
            m_impl->UpdateFileInfo(true);
        });
    }

    const QFileInfo document(impl.controller.GetFileName());
    // Adds a target made of the folder and the document's base name, adjusted by UniqueTargetPath
    // for the coming extension. Depending on the layout the result goes into the path box alone or
    // is divided between folder and name field.
    const auto propose = [&](const QString& folder) {
        const QString candidate =
            QDir::fromNativeSeparators(folder + QDir::separator() + document.completeBaseName());
        const QString path = SaveTargetNames::UniqueTargetPath(candidate, extension, unique);
        if (impl.appStoreLayout) {
            form.pathComboBox->addItem(QFileInfo(path).path());
            form.fileNameLineEdit->setText(QFileInfo(path).completeBaseName());
        } else {
            form.pathComboBox->addItem(path);
        }
    };

    const bool project = key == RudidUtil::FormatHelper::FORMAT_PROJECT;
    // Going from one image format to another keeps the path in the box. The list is rebuilt when
    // the selection moves between image and project formats, which have separate remembered
    // folders, or when the box is empty, as on the first call.
    if (project != impl.projectMode || form.pathComboBox->currentText().isEmpty()) {
        impl.projectMode = project;
        form.pathComboBox->clear();
        for (const QString& folder :
             SaveDialogDetail::SplitFolders(project ? impl.projectFolders : impl.imageFolders))
            propose(folder);
    }
    // Reached when no remembered folder gave a proposal; a default folder is chosen by the kind of
    // format and by where the document lies.
    if (form.pathComboBox->count() == 0 || form.pathComboBox->currentText().isEmpty()) {
        QString folder;
        if (project) {
            folder = GetDefaultSaveProjectFolder();
        } else if (impl.appStoreLayout || document.path() == QLatin1String(".")) {
            App::Application& application = GetApplication();
            const auto customization = application.GetCustomizationManager();
            // The four values are inserted in one pass, so a "%1" occurring in a folder name is
            // not taken for a placeholder. With the pictures folder "/home/me/Pictures",
            // application "App" and organization "Org", the result is "/home/me/Pictures/App Org".
            folder = QStringLiteral("%1%2%3 %4")
                         .arg(GetStandardWritablePath(QStandardPaths::PicturesLocation),
                              QString(QDir::separator()), application.ApplicationName(),
                              customization ? QString::fromStdString(customization->GetOrganizationName())
                                            : QString());
        } else {
            folder = GetDefaultSaveFolder(impl.controller.GetFileName());
        }
        // A failure is logged and the folder proposed all the same. CheckValid then refuses the
        // save with a message if the folder is still missing.
        if (!QDir(folder).exists() && !QDir().mkpath(folder))
            LOG(ERROR) << "Cannot create folder \"" << folder.toStdString() << "\"";
        propose(folder);
        form.pathComboBox->setCurrentIndex(0);
    } else {
        const QString current =
            impl.appStoreLayout
                ? QDir(form.pathComboBox->currentText()).filePath(form.fileNameLineEdit->text())
                : form.pathComboBox->currentText();
        // The box holds the target without its extension, so the extension is added for the test.
        // With "/pics/photo" and a switch to "tif" the file looked for is "/pics/photo.tif"; if it
        // exists, a new proposal is placed on top and selected, and the former entry stays below
        // it.
        if (QFileInfo::exists(current + "." + extension)) {
            const QFileInfo existing(current);
            const QString path = SaveTargetNames::UniqueTargetPath(
                QDir::fromNativeSeparators(existing.path() + QDir::separator() + existing.completeBaseName()),
                extension, unique);
            if (impl.appStoreLayout) {
                form.pathComboBox->insertItem(0, QFileInfo(path).path());
                form.fileNameLineEdit->setText(QFileInfo(path).completeBaseName());
            } else {
                form.pathComboBox->insertItem(0, path);
            }
            form.pathComboBox->setCurrentIndex(0);
        }
    }
    impl.UpdateFileInfo(true);
    update();
}

// Reacts only to a real change of state for the companion, so a repeated "connected" message
// doesn't overwrite a path the user has edited since. Losing the connection leaves the path as it
// is.
void SaveDialog::OnChangeIPCConnection(int application, bool connected)
{
    if (application != SaveDialogDetail::COMPANION_APPLICATION)
        return;
    if (connected && m_impl->mode == IPCModeNone) {
        m_impl->mode = IPCModeConnected;
        m_impl->UpdateOnModeChanged();
    } else if (!connected && m_impl->mode == IPCModeConnected) {
        m_impl->mode = IPCModeNone;
    }
}

// Lets the user choose the file, stores its path without the last suffix, and switches the format
// to fit that suffix. Cancelling the file dialog changes nothing.
void SaveDialog::OnBrowseFile()
{
    Ui_SaveDialog& form = m_impl->form;
    QString filter = RudidUtil::FormatHelperQt::GetExtFilterForSaveDialog();
    const QString chosen = QFileDialog::getSaveFileName(
        this, SaveDialogDetail::Translate("Choose destination file"),
        form.pathComboBox->currentText() + "." + QString::fromStdString(m_impl->CurrentFormat()), filter,
        &filter, QFileDialog::HideNameFilterDetails);
    if (chosen.isEmpty())
        return;
    const QFileInfo file(chosen);
    // The box is filled before the format is changed, because the change runs OnFormatChanged,
    // which reads the path from it.
    form.pathComboBox->clear();
    form.pathComboBox->addItem(
        QDir::fromNativeSeparators(file.absolutePath() + QDir::separator() + file.completeBaseName()));
    if (!file.suffix().isEmpty()) {
        const QString name = QString::fromStdString(
            RudidUtil::FormatHelper::GetFormatNameForExtension(file.suffix().toStdString()));
        const int found = form.formatComboBox->findText(name, Qt::MatchFixedString);
        // An unknown or missing suffix leaves the selected format as it was.
        if (found >= 0)
            form.formatComboBox->setCurrentIndex(found);
    }
}

// Used in the layout with separate fields: it replaces the folder and leaves the file name
// untouched.
void SaveDialog::OnBrowseFolder()
{
    Ui_SaveDialog& form = m_impl->form;
    const QString folder =
        QFileDialog::getExistingDirectory(this, SaveDialogDetail::Translate("Choose destination directory"),
                                          form.pathComboBox->currentText(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    form.pathComboBox->clear();
    form.pathComboBox->addItem(QDir::fromNativeSeparators(folder));
}

void SaveDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // A change event can arrive while Impl is still being built and the pointer is null, hence the
    // test.
    if (event->type() == QEvent::LanguageChange && m_impl) {
        m_impl->form.retranslateUi(this);
        // These texts are set by code and not by the form, so they have to be set again after
        // retranslateUi.
        m_impl->SetCheckBoxTexts();
    }
}

// Enter presses the save button visibly for 100 ms and so goes through the same checks as a mouse
// click. The event is then passed on, since QDialog handles keys such as Escape, which rejects the
// dialog.
void SaveDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_impl->form.saveButton->animateClick(100);
    QDialog::keyPressEvent(event);
}

}  // namespace Tirvane
}  // namespace Zelbor
