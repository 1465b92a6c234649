// The save dialog over a real document: its format list, the names it proposes, the size estimates and
// their cache, the checks before it accepts, and the files the document then writes with its choices.
#include "SaveDialogTestSupport.h"

#include <TirvaneUI/UI/Dialogs/FormatDelegate.h>
#include <TirvaneUI/UI/Dialogs/SaveDialog.h>
#include <TirvaneUI/UI/Dialogs/SaveFormatList.h>
#include <TirvaneUI/UI/Dialogs/SaveTargetNames.h>

#include <TirvanePluginsInt/IScene.h>
#include <TirvaneUtil/UI/Controls/CheckBoxEmu.h>
#include <TirvaneUtil/UI/Controls/GifLabel.h>
#include <TirvaneUtil/UI/Controls/PreviewLabel.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>
#include <TirvaneUtil/Workspace/WorkspaceMetadata.h>

#include <ImageQt/Images/ImageUtils.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Files/FileHelpers.h>
#include <QtBridge/Strings/StringHelpers.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <FormatInfo/Format/FormatHelper.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Shapes/ShapeInfo.h>
#include <EditCore/Shapes/TextInfo.h>

#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <boost/exception/get_error_info.hpp>

#include <gtest/gtest.h>

#include <tiffio.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsRectItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMovie>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <memory>
#include <thread>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

using Formats = RudidUtil::FormatHelper;
using Zelbor::Testing::WaitFor;

// Exercises choosing a format, target name and parameters for a save, against real documents
// opened from a temporary folder, and then the files written with those choices. The fixture opens
// a document, wraps it in a CountingDocument that counts encodings, and builds the dialog on the
// wrapper; the tests then set widgets and click buttons as a user would. Estimates are answered on
// another thread, so a test waits with Settle or WaitForSize before it reads a size. The wrapper
// and its counts outlive a dialog, and a test that opens another document has to drop both first.
// On acceptance the dialog leaves its choices in the document, so saving needs just the path.
constexpr int KEY_ROLE = Qt::UserRole + 1;

// A home folder of the test's own while it lives, so that the Pictures folder lies inside it.
class ScopedHome
{
public:
    // The old value is copied in the initializer list, before the body overwrites it, and m_home
    // already exists by then, so its path can be used.
    ScopedHome() : m_previous(qgetenv("HOME")) { qputenv("HOME", m_home.path().toUtf8()); }
    // The destructor body runs before the members are destroyed, so HOME points elsewhere again by
    // the time the temporary folder is removed.
    ~ScopedHome() { qputenv("HOME", m_previous); }
    QString Path() const { return m_home.path(); }
    // The folder proposed for pictures that have none.
    static QString PicturesFolder()
    {
        // The location is looked up at the moment of the call, so ask for it while the ScopedHome
        // lives; a call made earlier or later gives a folder in the real home.
        return GetStandardWritablePath(QStandardPaths::PicturesLocation) + "/" +
               GetApplication().ApplicationName() + " Zelbor";
    }

private:
    QTemporaryDir m_home;
    QByteArray m_previous;
};

// Answers the companion-link question of the dialog.
class CompanionLink : public QObject
{
    Q_OBJECT

public:
    explicit CompanionLink(bool connected) : m_connected(connected)
    {
        // The slot is named by text and looked up through Qt's meta-object at run time: renaming
        // OnCheck or changing its parameters still compiles unless this string is changed too. The
        // meta-object code comes from the .moc include at the end.
        Util::ObjectsConnector::registerReceiver(IPC::IObjectsConnectorID::CHECK_CONNECTION, this,
                                                 SLOT(OnCheck(int, bool&)));
    }

public slots:
    void OnCheck(int application, bool& connected)
    {
        // The answer goes back through the reference. For an application other than 1 the flag
        // keeps what the caller put there, so the class speaks for one application and leaves the
        // others open.
        if (application == 1)
            connected = m_connected;
    }

private:
    bool m_connected;
};

// Checks the list twice: with the formats the core really reports, and with an invented list that
// holds cases the real one may lack.
TEST(SaveFormatListTest, OffersWhatTheCoreWritesPopularFirst)
{
    std::vector<std::string> keys;
    for (const auto& format : SaveFormatList::OfferedFormats(Formats::Formats()))
        keys.push_back(format.first);
    EXPECT_EQ(keys, (std::vector<std::string>{Formats::FORMAT_JPEG, Formats::FORMAT_PNG, Formats::FORMAT_BMP,
                                              Formats::FORMAT_PROJECT, Formats::FORMAT_TIFF}));

    // A list without BMP, with others in any order, a duplicate and read-only formats.
    const auto record = [](bool writable) {
        Formats::FormatRecord result;
        result.cannotWrite = !writable;
        return result;
    };
    // JPEG, PNG, project and TIFF come first in their fixed order wherever they stand here, and
    // the absent BMP leaves no gap. The rest follow by name: A, AB, ZZZ. WEBP drops out as
    // read-only, and ZZZ, listed once as writable and once as read-only, appears a single time.
    const Formats::FormatList list = {{"ZZZ", record(true)},   {Formats::FORMAT_TIFF, record(true)},
                                      {"WEBP", record(false)}, {Formats::FORMAT_JPEG, record(true)},
                                      {"AB", record(true)},    {Formats::FORMAT_PROJECT, record(true)},
                                      {"A", record(true)},     {Formats::FORMAT_PNG, record(true)},
                                      {"ZZZ", record(false)}};
    keys.clear();
    for (const auto& format : SaveFormatList::OfferedFormats(list))
        keys.push_back(format.first);
    EXPECT_EQ(keys,
              (std::vector<std::string>{Formats::FORMAT_JPEG, Formats::FORMAT_PNG, Formats::FORMAT_PROJECT,
                                        Formats::FORMAT_TIFF, "A", "AB", "ZZZ"}));
}

class SaveTargetNamesTest : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return m_folder.filePath(name); }
    void Touch(const QString& name) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTemporaryDir m_folder;
};

// The name is tested for being free under the extension given, and comes back without that
// extension.
TEST_F(SaveTargetNamesTest, UniqueNamesCountUp)
{
    struct Row
    {
        const char* name;
        std::vector<const char*> existing;
        const char* expected;
        bool unique;
    };
    // A trailing underscore with up to five digits counts as a counter and goes up by one, keeping
    // its leading zeros: 007 becomes 008 and 99999 becomes 100000. Six digits are taken as part of
    // the name, so 123456 gets a new _1. In a.b the part after the dot is dropped before counting,
    // giving a_1. The file free.png does not block free, since the target is a jpg. With unique
    // false an existing file is ignored.
    const std::vector<Row> rows = {
        {"rudid", {"rudid.jpg"}, "rudid_1", true},
        {"rudid", {"rudid.jpg", "rudid_1.jpg"}, "rudid_2", true},
        {"rudid_7", {"rudid_7.jpg"}, "rudid_8", true},
        {"rudid_007", {"rudid_007.jpg"}, "rudid_008", true},
        {"rudid_99999", {"rudid_99999.jpg"}, "rudid_100000", true},
        {"rudid_123456", {"rudid_123456.jpg"}, "rudid_123456_1", true},
        {"a.b", {"a.b.jpg"}, "a_1", true},
        {"free", {"free.png"}, "free", true},
        {"rudid", {"rudid.jpg"}, "rudid", false},
    };
    for (const Row& row : rows) {
        // A folder for each row keeps the rows independent: a rudid_1.jpg left by one row would
        // change the number another row expects, and reordering the table would break it.
        QTemporaryDir folder;
        for (const char* name : row.existing) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(SaveTargetNames::UniqueTargetPath(folder.filePath(row.name), "jpg", row.unique),
                  folder.filePath(row.expected))
            << row.name;
    }
}

// Covers when a typed path already carries an extension of the format, and which extension is
// added when it does not.
TEST_F(SaveTargetNamesTest, MissingExtensionsAreAppended)
{
    const Formats::FormatDescription jpeg = Formats::GetFormatDescription(Formats::FORMAT_JPEG, true);
    struct Row
    {
        const char* path;
        const char* sourceCodec;
        const char* sourceExtension;
        const char* expected;
    };
    // The comparison is case-sensitive: .jpg and .jpeg are kept, while .JPG is not recognized and
    // gets another extension. Which one depends on the source: when its codec is that of the
    // target, its own extension is reused, so holiday becomes holiday.jpeg; with another codec, or
    // with no source extension, the format's first one is used. An unknown ending such as .b stays
    // part of the name.
    for (const Row& row :
         {Row{"/p/rudid.jpg", "png", "png", "/p/rudid.jpg"},
          Row{"/p/rudid.jpeg", "png", "png", "/p/rudid.jpeg"},
          Row{"/p/rudid.JPG", "png", "png", "/p/rudid.JPG.jpg"},
          Row{"/p/rudid.JPG", "mjpeg", "JPG", "/p/rudid.JPG.JPG"},
          Row{"/p/holiday", "mjpeg", "jpeg", "/p/holiday.jpeg"},
          Row{"/p/holiday", "mjpeg", "", "/p/holiday.jpg"}, Row{"/p/a.b", "", "", "/p/a.b.jpg"}})
        EXPECT_EQ(SaveTargetNames::CompleteTargetPath(row.path, jpeg, row.sourceCodec, row.sourceExtension),
                  QString(row.expected))
            << row.path;
}

// Gives each test a temporary folder with "images" for the opened files and "out" for targets, and
// the chain provider, document, counting wrapper, dialog. Each link refers to the one before it,
// so they are built in that order and released in reverse.
class SaveDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        Zelbor::Testing::StartRuntime();
        ASSERT_TRUE(Zelbor::Testing::UseDocumentSettings(m_folder.path()));
        ASSERT_TRUE(QDir().mkpath(Folder("images")));
        ASSERT_TRUE(QDir().mkpath(Folder("out")));
        // Later documents are created with a reference to this provider, which therefore has to
        // exist before OpenFile or OpenPicture is called.
        m_provider = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
        // Saved projects carry the version of the program that wrote them.
        m_version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("3.1.4"));
    }
    void TearDown() override
    {
        // The dialog goes first because it works on the wrapper, then the wrapper because it works
        // on the document, and then the document before its provider.
        m_dialog.reset();
        m_counting.reset();
        m_document.reset();
        m_provider.reset();
        Zelbor::Testing::ResetDocumentSettings();
        // The version belongs to the whole process, so it is put back for tests that run
        // afterwards.
        QCoreApplication::setApplicationVersion(m_version);
    }

    QString Folder(const QString& name) const { return m_folder.filePath(name); }

    // A 64 x 48 picture with a gradient; the left half transparent when asked.
    static QImage Picture(bool transparent = false)
    {
        QImage image(64, 48, QImage::Format_ARGB32);
        // Red reaches 4 * 63 = 252 and green 5 * 47 = 235, so both stay within a byte; x * y can
        // reach 2961 and needs the modulo. The pixel at (10, 10) is (40, 50, 100), which matters
        // to the test that paints over it.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y,
                                    QColor(4 * x, 5 * y, (x * y) % 256, transparent && x < 32 ? 0 : 255));
        return image;
    }
    void OpenFile(const QString& name, bool transparent = false)
    {
        const QString path = Folder("images/" + name);
        // QImage picks the file format from the extension, so the name passed in decides which
        // kind of document the test opens.
        ASSERT_TRUE(Picture(transparent).save(path));
        m_document = WorkspaceController::Create(*m_provider, ioPath(path.toStdString()), std::string());
        ASSERT_TRUE(m_document);
    }
    // Makes a document from pixels alone, with no file behind it, for the cases where the dialog
    // has no source folder or source extension to go by.
    void OpenPicture()
    {
        m_document = WorkspaceController::Create(*m_provider, QPixmap::fromImage(Picture()),
                                                 DovizIded::ImageSourcePaste);
        ASSERT_TRUE(m_document);
    }
    // Builds a new dialog and destroys the previous one, so a reference returned earlier must not
    // be used after another call. An existing wrapper is kept, which lets counts add up over
    // several dialogs and lets a test prepare the wrapper beforehand. For the same reason
    // failEncodes has an effect only when this call creates the wrapper.
    SaveDialog& Dialog(const QString& imageFolders = QString(), const QString& projectFolders = QString(),
                       bool failEncodes = false)
    {
        m_dialog.reset();
        if (!m_counting) {
            m_counting = std::make_unique<CountingDocument>(*m_document);
            m_counting->engine.failEncodes = failEncodes;
        }
        m_dialog = std::make_unique<SaveDialog>(*m_counting, imageFolders, projectFolders, nullptr);
        return *m_dialog;
    }
    template <class T>
    T* Child(const char* name) const
    {
        // Looks children up by object name at any depth; a wrong name or a type that does not
        // match gives a null pointer, and so does a widget renamed in the dialog.
        return m_dialog->findChild<T*>(QString::fromLatin1(name));
    }
    QComboBox* FormatBox() const { return Child<QComboBox>("formatComboBox"); }
    QComboBox* PathBox() const { return Child<QComboBox>("pathComboBox"); }
    QLabel* SizeLabel() const { return Child<QLabel>("fileSizeLabel"); }
    int Encodes() const { return m_counting->engine.encodes; }
    std::string CurrentFormat() const { return FormatBox()->currentData(KEY_ROLE).toString().toStdString(); }
    void SelectFormat(const std::string& key) const
    {
        // A key that is not in the list makes findData return -1, which clears the selection
        // instead of keeping the old format.
        FormatBox()->setCurrentIndex(FormatBox()->findData(QString::fromStdString(key), KEY_ROLE));
    }
    // A QLabel shows either a movie or a text, so a movie on the size label means that an estimate
    // is still awaited.
    bool Animating() const { return SizeLabel()->movie() != nullptr; }
    // Every encoding asked for has answered and the dialog has handled the answers.
    void Settle()
    {
        // Both numbers run over the life of the wrapper, not of one dialog, so this also waits for
        // estimates asked for by a dialog that is already gone.
        ASSERT_TRUE(WaitFor([&] { return m_counting->sizes.Events() >= Encodes(); }));
        // The document answers on its own thread and may be counted before the dialog has handled
        // the answer here; the second pass picks up events that the first one left or caused.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    void WaitForSize()
    {
        // Suits only a choice that ends in a size: for the project format or a failed estimate the
        // text stays empty and the wait fails. A size already shown ends it at once.
        ASSERT_TRUE(WaitFor([&] { return !SizeLabel()->text().isEmpty(); }));
    }
    QString Author() const { return m_document->GetMetadataSettings().GetAuthor(); }

    // Runs answer on the next message box the dialog shows; the box's title and text are kept.
    void AnswerNextBox(QMessageBox::StandardButton answer)
    {
        // Has to be called before the click that opens the box, because the click does not return
        // while the box is open. The box's own event loop keeps the timer firing every 10 ms until
        // a tick finds the box on top. The timer stays armed until some message box appears, so
        // call this only where one is expected.
        auto* poll = new QTimer();
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [this, poll, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll->stop();
            // The timer cannot be deleted directly here, since this code runs inside its own
            // timeout signal.
            poll->deleteLater();
            // Title and text are copied before the box is closed, because its owner may destroy it
            // as soon as its loop ends.
            m_boxTitle = box->windowTitle();
            m_boxText = box->text();
            box->done(answer);
        });
        poll->start();
    }

    // Members are destroyed in reverse order of declaration, so the folder outlasts the document
    // and dialog that use files in it.
    QTemporaryDir m_folder;
    QString m_version;
    std::unique_ptr<WorkspaceControllerProvider> m_provider;
    std::shared_ptr<IWorkspaceController> m_document;
    std::unique_ptr<CountingDocument> m_counting;
    std::unique_ptr<SaveDialog> m_dialog;
    // Filled by AnswerNextBox; both strings stay as they were until a box has been answered.
    QString m_boxTitle;
    QString m_boxText;
};

TEST_F(SaveDialogTest, LayoutAndFormatList)
{
    OpenFile("photo.png");
    SaveDialog& dialog = Dialog();
    EXPECT_EQ(dialog.windowTitle(), "Save Rudid");
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.width(), 344);

    // Rows are addressed by position in the checks below, so a change in the offered order has to
    // be carried over to them.
    QComboBox* formats = FormatBox();
    ASSERT_EQ(formats->count(), SaveFormatList::POPULAR_COUNT + 1);
    const std::vector<std::string> keys = {Formats::FORMAT_JPEG, Formats::FORMAT_PNG, Formats::FORMAT_BMP,
                                           Formats::FORMAT_PROJECT, Formats::FORMAT_TIFF};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(formats->itemData(row, KEY_ROLE).toString().toStdString(), keys[row]);
    // The two animations are our own small looping GIFs, and so is the share button's.
    for (const char* path : {":/TirvaneUI/Background/SaveDialog/size/size.gif",
                             ":/TirvaneUI/Background/SaveDialog/preview/preview.gif",
                             ":/TirvaneUI/Background/ShareDialog/shareGif/share.gif"}) {
        QMovie movie(QString::fromLatin1(path));
        EXPECT_TRUE(movie.isValid()) << path;
        EXPECT_EQ(movie.frameCount(), 8) << path;
        // QMovie reports -1 for an animation that repeats without end.
        EXPECT_EQ(movie.loopCount(), -1) << path;
    }
    auto* loading = Child<GifLabel>("previewLoadLabel");
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->Movie() && loading->Movie()->isValid());

    const auto* model = formats->model();
    // Row 5 comes after the five formats and must not be open to selection as if it were a format.
    EXPECT_FALSE(model->flags(model->index(5, 0)) & Qt::ItemIsSelectable);
    EXPECT_NE(qobject_cast<FormatDelegate*>(formats->itemDelegate()), nullptr);
    // The text shown is put together from the item's name and the file patterns stored under the
    // second user role.
    EXPECT_EQ(FormatDelegate::GetDisplayText(formats->itemText(0),
                                             formats->itemData(0, Qt::UserRole + 2).toString()),
              "JPEG (*.jpg;*.jpeg;*.jpe;*.jfif)");
    // Transparency, metadata and parameters of JPEG, PNG and BMP.
    struct Row
    {
        int row;
        bool transparency, metadata, parameters;
    };
    // Row 3, the project format, is left out. BMP has none of the three abilities, which is why
    // other tests use it to see the extra settings close.
    for (const Row& row : {Row{0, false, true, true}, Row{1, true, true, false}, Row{2, false, false, false},
                           Row{4, true, true, true}}) {
        EXPECT_EQ(formats->itemData(row.row, Qt::UserRole + 3).toBool(), row.transparency) << row.row;
        EXPECT_EQ(formats->itemData(row.row, Qt::UserRole + 4).toBool(), row.metadata) << row.row;
        EXPECT_EQ(formats->itemData(row.row, Qt::UserRole + 5).toBool(), row.parameters) << row.row;
    }
}

// The format preselected follows the kind of file opened, and falls back to JPEG for a picture
// without a file.
TEST_F(SaveDialogTest, InitialFormatFollowsTheDocument)
{
    struct Row
    {
        const char* file;  // nullptr: a pasted picture
        std::string format;
    };
    for (const Row& row : {Row{"photo.png", Formats::FORMAT_PNG}, Row{"photo.bmp", Formats::FORMAT_BMP},
                           Row{"photo.tif", Formats::FORMAT_TIFF}, Row{"photo.jpeg", Formats::FORMAT_JPEG},
                           Row{nullptr, Formats::FORMAT_JPEG}}) {
        // Dialog() would otherwise reuse the wrapper around the previous row's document, and the
        // format would be judged by the wrong file.
        m_dialog.reset();
        m_counting.reset();
        if (row.file)
            OpenFile(row.file);
        else
            OpenPicture();
        Dialog();
        EXPECT_EQ(CurrentFormat(), row.format) << (row.file ? row.file : "picture");
        // Lets the estimate started by the constructor finish before the next row replaces the
        // document.
        Settle();
    }
}

TEST_F(SaveDialogTest, FormatsWithoutMetadataCloseAndDisableMore)
{
    OpenFile("photo.png");
    Dialog();
    auto* more = Child<QToolButton>("moreButton");
    auto* frame = Child<QFrame>("moreFrame");
    more->setChecked(true);
    // The dialog is never shown in this test, so isVisible would be false for every child;
    // isHidden tells whether the frame itself was hidden.
    EXPECT_FALSE(frame->isHidden());

    SelectFormat(Formats::FORMAT_BMP);
    EXPECT_FALSE(more->isChecked());
    EXPECT_FALSE(more->isEnabled());
    EXPECT_TRUE(frame->isHidden());
    EXPECT_TRUE(Child<QFrame>("formatSettingsFrame")->isHidden());

    // Coming back to a format with metadata enables the button again but does not reopen the frame
    // that BMP closed.
    SelectFormat(Formats::FORMAT_JPEG);
    EXPECT_TRUE(more->isEnabled());
    EXPECT_FALSE(more->isChecked());
    EXPECT_TRUE(frame->isHidden());
    EXPECT_FALSE(Child<QFrame>("formatSettingsFrame")->isHidden());
    Settle();
}

TEST_F(SaveDialogTest, WithoutImageTheDialogIsNotBuilt)
{
    OpenPicture();
    // The wrapper is made by hand so that the flag is set before the constructor looks for the
    // image.
    m_counting = std::make_unique<CountingDocument>(*m_document);
    m_counting->withoutImage = true;
    try {
        SaveDialog dialog(*m_counting, QString(), QString(), nullptr);
        ADD_FAILURE() << "built without an image";
    } catch (const DovizIded::DovizIdedException& error) {
        // The code travels as extra data attached to the exception, which is why the test catches
        // it rather than only expecting a throw; the pointer is null when no code was attached.
        const DovizIded::DovizIdedError* code =
            boost::get_error_info<DovizIded::TagDovizIdedErrorCode>(error);
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(*code, 9);
    }
}

TEST_F(SaveDialogTest, NamesForTypedPaths)
{
    struct Row
    {
        const char* document;
        std::string format;
        const char* typed;
        const char* expected;
    };
    // The same naming rules as in MissingExtensionsAreAppended, now with the source taken from the
    // open document: a JPEG source lends its .jpeg, while a PNG source saved as JPEG gives .jpg.
    // The typed .jpe is one of JPEG's extensions and stays.
    for (const Row& row : {Row{"holiday.jpeg", Formats::FORMAT_JPEG, "out/holiday2", "out/holiday2.jpeg"},
                           Row{"photo.png", Formats::FORMAT_JPEG, "out/rudid.JPG", "out/rudid.JPG.jpg"},
                           Row{"photo.png", Formats::FORMAT_JPEG, "out/rudid.jpe", "out/rudid.jpe"},
                           Row{"photo.png", Formats::FORMAT_TIFF, "out/scan", "out/scan.tif"}}) {
        m_dialog.reset();
        m_counting.reset();
        OpenFile(row.document);
        SaveDialog& dialog = Dialog();
        SelectFormat(row.format);
        PathBox()->setEditText(Folder(row.typed));
        // None of these targets exists yet, so no overwrite question opens and the click returns
        // with the dialog already accepted.
        Child<QToolButton>("saveButton")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << row.typed;
        EXPECT_EQ(dialog.FileName(), Folder(row.expected));
        EXPECT_TRUE(dialog.IsEncodeMode());
        Settle();
    }
}

TEST_F(SaveDialogTest, ProposedNamesAreUniqueInTheRememberedFolders)
{
    OpenFile("photo.png");
    ASSERT_TRUE(QDir().mkpath(Folder("last")));
    ASSERT_TRUE(Picture().save(Folder("last/photo.png")));
    // Remembered folders are separated by semicolons, and the empty entry between the two is
    // skipped, so two proposals remain. The folder "last" holds photo.png and gives photo_1;
    // "other" does not exist and gives plain photo.
    Dialog(Folder("last") + ";;" + Folder("other"));
    ASSERT_EQ(PathBox()->count(), 2);
    EXPECT_EQ(PathBox()->itemText(0), Folder("last/photo_1"));
    EXPECT_EQ(PathBox()->itemText(1), Folder("other/photo"));
    EXPECT_EQ(PathBox()->currentIndex(), 0);
    Settle();
}

// A picture whose own extension is not the format's first: the proposal is free under the extension the
// target will get, so it never names the picture itself.
TEST_F(SaveDialogTest, ProposedNameIsFreeUnderTheSourcesOwnExtension)
{
    OpenFile("holiday.jpeg");
    Dialog(Folder("images"));
    SelectFormat(Formats::FORMAT_JPEG);
    // Tested under .jpg the name holiday would look free, and completing it with the source's
    // .jpeg would then hit the opened file. Tested under .jpeg it is taken, and the number is
    // added.
    EXPECT_EQ(PathBox()->currentText(), Folder("images/holiday_1"));
    Child<QToolButton>("saveButton")->click();
    EXPECT_EQ(m_dialog->FileName(), Folder("images/holiday_1.jpeg"));
    Settle();
}

TEST_F(SaveDialogTest, NewPictureGoesToAFolderOfItsOwnInPictures)
{
    // Set up before the document and the dialog exist, so that neither of them looks into the real
    // home folder.
    const ScopedHome home;
    OpenPicture();
    Dialog();
    const QString folder = ScopedHome::PicturesFolder();
    const QString proposed = PathBox()->itemText(0);
    Settle();
    m_dialog.reset();

    EXPECT_TRUE(folder.startsWith(home.Path())) << folder.toStdString();
    EXPECT_EQ(QFileInfo(proposed).path(), folder);
    EXPECT_EQ(QFileInfo(proposed).fileName(), QFileInfo(m_document->GetFileName()).completeBaseName());
    // The home folder is new and empty, so this folder exists only because it was made in the
    // course of the test.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(SaveDialogTest, ProjectFormatRefillsThePathBoxImageFormatsKeepIt)
{
    OpenFile("photo.png");
    Dialog(QString(), Folder("projects1") + ";" + Folder("projects2"));
    // A typed path survives a change between image formats, but going to the project format
    // replaces it with the project folders, and coming back fills the box from the document's
    // folder; the typed text does not return.
    PathBox()->setEditText(Folder("typed/name"));
    SelectFormat(Formats::FORMAT_JPEG);
    EXPECT_EQ(PathBox()->currentText(), Folder("typed/name"));

    SelectFormat(Formats::FORMAT_PROJECT);
    EXPECT_FALSE(m_dialog->IsEncodeMode());
    ASSERT_EQ(PathBox()->count(), 2);
    EXPECT_EQ(PathBox()->itemText(0), Folder("projects1/photo"));
    EXPECT_EQ(PathBox()->itemText(1), Folder("projects2/photo"));

    SelectFormat(Formats::FORMAT_TIFF);
    EXPECT_TRUE(m_dialog->IsEncodeMode());
    // No number is added: images holds photo.png, but the target is now a TIFF and photo.tif is
    // free.
    EXPECT_EQ(PathBox()->currentText(), Folder("images/photo"));
    Settle();

    // Without project folders: the default project folder.
    Dialog();
    SelectFormat(Formats::FORMAT_PROJECT);
    EXPECT_EQ(PathBox()->currentText(), GetDefaultSaveProjectFolder() + "/photo");
    Settle();
}

TEST_F(SaveDialogTest, CompanionModeTargetsTheDocumentsOwnFile)
{
    OpenFile("photo.png");
    {
        // The link needs to live only while the dialog is built; later changes of the connection
        // reach the dialog through OnChangeIPCConnection.
        CompanionLink link(true);
        Dialog();
    }
    // The file photo.png exists in that folder, yet the proposal has no number, because in this
    // mode the target is the document's own file.
    EXPECT_EQ(PathBox()->currentText(), Folder("images/photo"));
    EXPECT_TRUE(m_dialog->NeedToAssistantProcess());
    SelectFormat(Formats::FORMAT_PROJECT);
    EXPECT_FALSE(m_dialog->NeedToAssistantProcess());
    SelectFormat(Formats::FORMAT_PNG);
    // News about application 2 must change nothing; only application 1 decides the mode.
    m_dialog->OnChangeIPCConnection(2, false);
    EXPECT_TRUE(m_dialog->NeedToAssistantProcess());
    m_dialog->OnChangeIPCConnection(1, false);
    EXPECT_FALSE(m_dialog->NeedToAssistantProcess());
    Settle();

    // Connected later: the same target; accepting it asks before overwriting the document's file.
    Dialog();
    EXPECT_FALSE(m_dialog->NeedToAssistantProcess());
    m_dialog->OnChangeIPCConnection(1, true);
    EXPECT_TRUE(m_dialog->NeedToAssistantProcess());
    EXPECT_EQ(PathBox()->currentText(), Folder("images/photo"));
    // The target photo.png is the opened file itself, so the click is bound to ask and would block
    // without an answer prepared.
    AnswerNextBox(QMessageBox::Yes);
    Child<QToolButton>("saveButton")->click();
    EXPECT_EQ(m_dialog->FileName(), Folder("images/photo.png"));
    Settle();
}

TEST_F(SaveDialogTest, ShownSizeIsTheSizeOfTheSavedFile)
{
    struct Row
    {
        std::string format;
        int compression;  // TIFF item, -1 for others
        const char* codec;
        const char* file;
    };
    OpenFile("photo.png");
    for (const Row& row : {Row{Formats::FORMAT_JPEG, -1, "mjpeg", "out/a.jpg"},
                           Row{Formats::FORMAT_PNG, -1, "png", "out/a.png"},
                           Row{Formats::FORMAT_TIFF, 2, "tiff", "out/a.tif"}}) {
        Dialog();
        SelectFormat(row.format);
        // The compression box exists for TIFF; choosing another item there is a new choice with an
        // estimate of its own, which the following Settle waits for.
        if (row.compression >= 0)
            Child<QComboBox>("comboBoxCompressionAlgorithm")->setCurrentIndex(row.compression);
        Settle();
        const std::size_t estimate = m_counting->EstimateOf(row.codec);
        ASSERT_GT(estimate, 0u) << row.codec;
        EXPECT_EQ(SizeLabel()->text(), Util::FormatFileSize(estimate, 2, 1, 1000));
        EXPECT_FALSE(Animating());

        PathBox()->setEditText(Folder("out/a"));
        Child<QToolButton>("saveButton")->click();
        ASSERT_EQ(m_dialog->FileName(), Folder(row.file));
        // Nothing but the path is set, so format and parameters must come from what the dialog
        // stored in the document when it was accepted.
        IWorkspaceController::SaveSettings settings;
        settings.path = m_dialog->FileName();
        ASSERT_EQ(m_document->Save(settings), IWorkspaceController::SAVE_WRITTEN);
        // Equality to the byte holds only if the estimate and the save encode the same picture
        // with the same settings.
        EXPECT_EQ(static_cast<std::size_t>(QFileInfo(settings.path).size()), estimate) << row.codec;
    }
}

TEST_F(SaveDialogTest, EstimateEncodesWhatLiesOverThePicture)
{
    OpenFile("photo.png");
    DovizIded::ShapeInfo text(DovizIded::ShapeInfo::CreateRecord(DovizIded::TextInfo::CLASS_ID));
    DovizIded::ShapeInfoBase::Ptr stored;
    m_document->GetTirvaneDrawer()->StoreShape(text, stored);
    // The rectangle covers 4 to 20 in both directions and so includes the pixel (10, 10), which is
    // (40, 50, 100) in the picture below it. The high z value keeps it on top, and the scene takes
    // ownership of it.
    auto* item = new QGraphicsRectItem(4, 4, 16, 16);
    item->setBrush(QColor(255, 0, 0));
    item->setPen(Qt::NoPen);
    item->setZValue(1000);
    m_document->GetScene()->addItem(item);

    Dialog();
    Settle();
    ASSERT_TRUE(m_counting->engine.lastFrame);
    // Looks at the frame given to the encoder, before a file exists; PNG is lossless, so the same
    // exact colour can be asked of the saved file further down.
    EXPECT_EQ(Util::ImageUtils::FrameToImage(m_counting->engine.lastFrame).pixelColor(10, 10),
              QColor(255, 0, 0));
    const std::size_t estimate = m_counting->EstimateOf("png");
    PathBox()->setEditText(Folder("out/flat"));
    Child<QToolButton>("saveButton")->click();
    IWorkspaceController::SaveSettings settings;
    settings.path = m_dialog->FileName();
    ASSERT_EQ(m_document->Save(settings), IWorkspaceController::SAVE_WRITTEN);
    EXPECT_EQ(static_cast<std::size_t>(QFileInfo(settings.path).size()), estimate);
    EXPECT_EQ(QImage(settings.path).pixelColor(10, 10), QColor(255, 0, 0));
}

TEST_F(SaveDialogTest, EstimateThatCannotBeReadBackShowsThePictureItself)
{
    OpenFile("photo.png");
    m_counting = std::make_unique<CountingDocument>(*m_document);
    // Must be set before Dialog(), because the constructor starts the first estimate; Dialog()
    // then keeps this wrapper.
    m_counting->noTemporaryFolder = true;
    Dialog();
    WaitForSize();
    EXPECT_EQ(SizeLabel()->text(), Util::FormatFileSize(m_counting->EstimateOf("png"), 2, 1, 1000));
    EXPECT_FALSE(Child<PreviewLabel>("previewLabel")->pixmap(Qt::ReturnByValue).isNull());
    // Shown again from the cache.
    SelectFormat(Formats::FORMAT_BMP);
    Settle();
    SelectFormat(Formats::FORMAT_PNG);
    // No wait is needed after the selection: a cached choice fills the label within the call.
    EXPECT_EQ(SizeLabel()->text(), Util::FormatFileSize(m_counting->EstimateOf("png"), 2, 1, 1000));
    EXPECT_FALSE(Child<PreviewLabel>("previewLabel")->pixmap(Qt::ReturnByValue).isNull());
}

TEST_F(SaveDialogTest, FailedEstimateShowsNoSize)
{
    OpenFile("photo.png");
    Dialog(QString(), QString(), true);
    EXPECT_TRUE(Animating());
    // WaitForSize would time out here, as a failed estimate leaves the text empty; the wait is for
    // the answer itself.
    Settle();
    EXPECT_FALSE(Animating());
    EXPECT_TRUE(SizeLabel()->text().isEmpty());
    EXPECT_FALSE(Child<QLabel>("previewLoadLabel")->isVisible());
}

TEST_F(SaveDialogTest, EachChoiceIsEncodedOnce)
{
    OpenFile("photo.png");
    Dialog();
    WaitForSize();
    const QString pngSize = SizeLabel()->text();

    SelectFormat(Formats::FORMAT_JPEG);
    EXPECT_TRUE(Animating());
    WaitForSize();
    const QString jpegSize = SizeLabel()->text();
    // One encoding for the PNG that the dialog starts with and one for JPEG.
    EXPECT_EQ(Encodes(), 2);

    // Back to earlier choices: their sizes at once.
    SelectFormat(Formats::FORMAT_PNG);
    EXPECT_FALSE(Animating());
    EXPECT_EQ(SizeLabel()->text(), pngSize);
    SelectFormat(Formats::FORMAT_JPEG);
    EXPECT_EQ(SizeLabel()->text(), jpegSize);
    EXPECT_EQ(Encodes(), 2);

    // The removal choices are choices of their own even when the picture has no metadata to remove.
    m_dialog->findChild<CheckBoxEmu*>("removeGPSCheckbox")->setChecked(true);
    // Checked right after the click, without waiting: the count goes up when an encoding is asked
    // for, not when it answers.
    EXPECT_EQ(Encodes(), 3);
    m_dialog->findChild<CheckBoxEmu*>("removeMetadataCheckbox")->setChecked(true);
    EXPECT_EQ(Encodes(), 4);
    // Brings the third and fourth estimates into the cache before their choices are visited again.
    Settle();
    // The order retraces the way in: without the metadata box the choice is GPS removal alone,
    // which was the third encoding, and without both it is the plain JPEG. Clearing the GPS box
    // first would pass through a combination not encoded before, and the count would rise.
    m_dialog->findChild<CheckBoxEmu*>("removeMetadataCheckbox")->setChecked(false);
    m_dialog->findChild<CheckBoxEmu*>("removeGPSCheckbox")->setChecked(false);
    EXPECT_EQ(Encodes(), 4);
    EXPECT_EQ(SizeLabel()->text(), jpegSize);

    // A quality moved away and back.
    auto* quality = m_dialog->findChild<AbstractSliderWidget*>("sliderQuality");
    ASSERT_NE(quality, nullptr);
    const int value = quality->GetValue();
    quality->ApplySliderValue(20);
    EXPECT_EQ(Encodes(), 5);
    // The value is restored while the estimate for quality 20 may still be running, so the old
    // size must show at once and the late answer must not replace it.
    quality->ApplySliderValue(value);
    EXPECT_EQ(Encodes(), 5);
    EXPECT_EQ(SizeLabel()->text(), jpegSize);
    Settle();
}

TEST_F(SaveDialogTest, LateEstimateOnlyFillsTheCache)
{
    OpenFile("photo.png");
    Dialog();
    // Both changes come without a wait, so the PNG and BMP estimates may still be open when TIFF
    // becomes the current choice. Their answers must not appear as the TIFF size.
    SelectFormat(Formats::FORMAT_BMP);
    SelectFormat(Formats::FORMAT_TIFF);
    Settle();
    EXPECT_EQ(Encodes(), 3);
    EXPECT_EQ(SizeLabel()->text(), Util::FormatFileSize(m_counting->EstimateOf("tiff"), 2, 1, 1000));
    SelectFormat(Formats::FORMAT_BMP);
    SelectFormat(Formats::FORMAT_PNG);
    // The count stays at three, which shows that the overtaken answers were stored and not thrown
    // away.
    EXPECT_EQ(Encodes(), 3);
    EXPECT_EQ(SizeLabel()->text(), Util::FormatFileSize(m_counting->EstimateOf("png"), 2, 1, 1000));
}

TEST_F(SaveDialogTest, TypingAuthorOrCommentEstimatesOnceAfterAPause)
{
    OpenFile("photo.png");
    Dialog();
    m_dialog->show();
    Settle();
    // Takes the timer found first in the dialog; a second QTimer among its children could be
    // picked up here instead.
    auto* timer = m_dialog->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(timer->isSingleShot());

    const int before = Encodes();
    // Five keys in two fields, but the pause starts anew with them, so a single estimate follows a
    // second after the last key.
    QTest::keyClicks(Child<QLineEdit>("authorLineEdit"), "Ann");
    QTest::keyClicks(Child<QLineEdit>("commentsLineEdit"), "Hi");
    EXPECT_EQ(Encodes(), before);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(Animating());
    ASSERT_TRUE(WaitFor([&] { return !timer->isActive(); }));
    EXPECT_EQ(Encodes(), before + 1);
    Settle();
    EXPECT_FALSE(SizeLabel()->text().isEmpty());
    EXPECT_EQ(Encodes(), before + 1);
    // The estimate worked on a copy: the document has no author yet.
    EXPECT_EQ(Author(), QString());
    EXPECT_EQ(WorkspaceMetadata::GetAuthor(m_document->GetIOEngine().GetMetadataSettings()), QString());
}

TEST_F(SaveDialogTest, TransparentImagesGetAWhiteBackgroundOnlyWhereTheFormatNeedsOne)
{
    OpenFile("clear.png", true);
    Dialog();
    SelectFormat(Formats::FORMAT_JPEG);
    Settle();
    // Finds the conversion among the processing steps of a request, or gives null when the request
    // has none.
    const auto converterOf =
        [](const DovizIded::SettingsSave& settings) -> const Proc::SettingsColorspaceConverter* {
        for (const auto& entry : settings.processing)
            if (const auto* converter = dynamic_cast<const Proc::SettingsColorspaceConverter*>(entry.get()))
                return converter;
        return nullptr;
    };
    const std::vector<DovizIded::SettingsSave>& asked = m_counting->engine.requested;
    // Requests are kept in the order they were made: the PNG of the opened file first, then the
    // JPEG.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(converterOf(asked[0]), nullptr);  // PNG keeps transparency
    const Proc::SettingsColorspaceConverter* converter = converterOf(asked[1]);
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(converter->Formats, (std::vector<int>{3, 2}));
    // Half of this picture is transparent, and without a padding colour those pixels would have no
    // defined look in a JPEG.
    EXPECT_EQ(converter->PadColor.r, 255);
    EXPECT_EQ(converter->PadColor.g, 255);
    EXPECT_EQ(converter->PadColor.b, 255);
}

TEST_F(SaveDialogTest, ProjectFormatHasNoSize)
{
    OpenFile("photo.png");
    Dialog();
    Settle();
    SelectFormat(Formats::FORMAT_PROJECT);
    // The single encoding is the PNG from the start; choosing the project format asks for none and
    // clears the size, while the preview stays.
    EXPECT_EQ(Encodes(), 1);
    EXPECT_FALSE(Animating());
    EXPECT_TRUE(SizeLabel()->text().isEmpty());
    EXPECT_FALSE(Child<PreviewLabel>("previewLabel")->pixmap(Qt::ReturnByValue).isNull());
}

TEST_F(SaveDialogTest, ChecksBeforeAccepting)
{
    OpenFile("photo.png");
    QString relative;
    // The expected tip is taken from the check itself, so its wording is not repeated in the test.
    EXPECT_FALSE(Util::IsThisPathValid("relative", &relative));
    struct Row
    {
        QString typed;
        QString tip;
    };
    const auto missing = [this](const QString& folder) {
        return QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(Folder(folder)));
    };
    // A folder without a name would be written as a hidden file named after the extension; a folder that
    // is not there is named, whether its parent exists or not.
    for (const Row& row : {Row{"relative/name", relative},
                           Row{Folder("out") + "/", QStringLiteral("File name must not be empty.")},
                           Row{Folder("missing") + "/name", missing("missing")},
                           Row{Folder("missing/deeper") + "/name.png", missing("missing/deeper")},
                           Row{Folder("out") + "/../missing/name", missing("missing")}}) {
        SaveDialog& dialog = Dialog();
        dialog.show();
        PathBox()->setEditText(row.typed);
        Child<QToolButton>("saveButton")->click();
        // QToolTip::text gives the tip on display at this moment, so it is read directly after the
        // click.
        EXPECT_EQ(QToolTip::text(), row.tip) << row.typed.toStdString();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.FileName().isEmpty());
        Settle();
    }
}

TEST_F(SaveDialogTest, AppStoreLayoutNeedsAFileName)
{
    const QString edition = Folder("store.ini");
    QFile file(edition);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "GetOrganizationName=Zelbor\nGetProductId=glimmora\nGetProductVersion=3.1.4\n"
        "GetApplicationBaseTitle=Glimmora\nGetApplicationName=Glimmora\nGetStoreType=1\n");
    // Closed before the customization is read, so that the buffered lines are really in the file.
    file.close();
    GetApplication().SetCustomizationManager(
        std::make_shared<App::CustomizationManager>(ioPath(edition.toStdString())), false);
    const ScopedHome home;
    OpenFile("photo.png");
    SaveDialog& dialog = Dialog();
    dialog.show();
    // In this layout the path box holds a folder that cannot be edited, and the name has a field
    // of its own; the target is put together from both.
    EXPECT_FALSE(PathBox()->isEnabled());
    EXPECT_TRUE(Child<QFrame>("fileNameFrame")->isVisible());
    EXPECT_EQ(PathBox()->currentText(), ScopedHome::PicturesFolder());
    auto* name = Child<QLineEdit>("fileNameLineEdit");
    EXPECT_EQ(name->text(), "photo");

    name->clear();
    Child<QToolButton>("saveButton")->click();
    EXPECT_EQ(QToolTip::text(), "File name must not be empty.");
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    name->setText("copy");
    Child<QToolButton>("saveButton")->click();
    EXPECT_EQ(dialog.FileName(), ScopedHome::PicturesFolder() + "/copy.png");
    Settle();

    // Several remembered folders: the name is the one free in the folder shown, not in the last one.
    Dialog(Folder("images") + ";" + Folder("out"));
    // The images folder holds photo.png and gives photo_1, while the empty out folder would give
    // photo. The name has to belong to the first folder, as that is the one shown.
    EXPECT_EQ(PathBox()->currentText(), Folder("images"));
    EXPECT_EQ(Child<QLineEdit>("fileNameLineEdit")->text(), "photo_1");
    Settle();
}

TEST_F(SaveDialogTest, DeclinedOverwriteChangesNothing)
{
    OpenFile("photo.png");
    ASSERT_TRUE(Picture().save(Folder("images/taken.png")));
    SaveDialog& dialog = Dialog();
    PathBox()->setEditText(Folder("images/taken"));
    Child<QLineEdit>("authorLineEdit")->setText("Bob");

    // The typed path has no extension; completed with .png it meets the existing taken.png, which
    // brings up the question.
    AnswerNextBox(QMessageBox::No);
    Child<QToolButton>("saveButton")->click();
    EXPECT_EQ(m_boxTitle, "Attention");
    EXPECT_EQ(m_boxText, "Overwrite existing file?");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // An empty file name is how a caller can tell that nothing was chosen, both after declining
    // and after cancelling.
    EXPECT_TRUE(dialog.FileName().isEmpty());
    Child<QToolButton>("cancelButton")->click();
    EXPECT_TRUE(dialog.FileName().isEmpty());
    // The typed author reaches the document only on acceptance, so a declined save must leave it
    // unset.
    EXPECT_EQ(Author(), QString());
    Settle();

    // The same steps with the other answer, to show that the author is written exactly when the
    // overwrite is confirmed.
    Dialog();
    PathBox()->setEditText(Folder("images/taken"));
    Child<QLineEdit>("authorLineEdit")->setText("Bob");
    AnswerNextBox(QMessageBox::Yes);
    Child<QToolButton>("saveButton")->click();
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_dialog->FileName(), Folder("images/taken.png"));
    EXPECT_EQ(Author(), "Bob");
    Settle();
}

// The proposal photo_1 sits in the path box's list: typing the name of the existing photo must keep that
// name (and ask before overwriting it), not turn into the proposal.
TEST_F(SaveDialogTest, TypedPathIsNotCompletedIntoAnotherName)
{
    OpenFile("photo.png");
    SaveDialog& dialog = Dialog(Folder("images"));
    ASSERT_EQ(PathBox()->itemText(0), Folder("images/photo_1"));
    // Completion works while the box has the focus, as when the user types.
    dialog.show();
    // Keyboard focus is given only to a widget in the active window, so the window is activated
    // first and the focus then waited for.
    QApplication::setActiveWindow(&dialog);
    PathBox()->lineEdit()->setFocus();
    ASSERT_TRUE(WaitFor([&] { return PathBox()->lineEdit()->hasFocus(); }));
    // The proposal is cleared and the path typed key by key, since setting the text in one go
    // would not give completion the chance to append _1.
    PathBox()->lineEdit()->clear();
    QTest::keyClicks(PathBox()->lineEdit(), Folder("images/photo"));
    EXPECT_EQ(PathBox()->currentText(), Folder("images/photo"));

    AnswerNextBox(QMessageBox::Yes);
    Child<QToolButton>("saveButton")->click();
    EXPECT_EQ(m_boxText, "Overwrite existing file?");
    EXPECT_EQ(dialog.FileName(), Folder("images/photo.png"));
    Settle();
}

TEST_F(SaveDialogTest, EveryOfferedFormatSavesAndReadsBack)
{
    struct Row
    {
        std::string format;
        int compression;  // TIFF item, -1 for others
        const char* file;
        int tiffCompression;  // what libtiff reads, 0 for other formats
    };
    OpenFile("photo.png");
    // Items 0 to 3 of the compression box must end up as 32773, 1, 5 and 8 in the written file, so
    // the order of that box is part of what is tested.
    const std::vector<Row> rows = {
        {Formats::FORMAT_JPEG, -1, "out/f.jpg", 0}, {Formats::FORMAT_PNG, -1, "out/f.png", 0},
        {Formats::FORMAT_BMP, -1, "out/f.bmp", 0},  {Formats::FORMAT_TIFF, 0, "out/p.tif", 32773},
        {Formats::FORMAT_TIFF, 1, "out/n.tif", 1},  {Formats::FORMAT_TIFF, 2, "out/l.tif", 5},
        {Formats::FORMAT_TIFF, 3, "out/z.tif", 8},  {Formats::FORMAT_PROJECT, -1, "out/f.glimmora", 0}};
    for (const Row& row : rows) {
        Dialog();
        SelectFormat(row.format);
        if (row.compression >= 0)
            Child<QComboBox>("comboBoxCompressionAlgorithm")->setCurrentIndex(row.compression);
        // The extension is cut off before typing, so the name checked below also shows that the
        // dialog adds the right one.
        PathBox()->setEditText(Folder(row.file).left(Folder(row.file).lastIndexOf('.')));
        Child<QToolButton>("saveButton")->click();
        ASSERT_EQ(m_dialog->FileName(), Folder(row.file));
        // Read now because the dialog is destroyed before the file is written; the save then
        // relies on the document alone.
        const bool encode = m_dialog->IsEncodeMode();
        Settle();
        m_dialog.reset();

        IWorkspaceController::SaveSettings settings;
        settings.path = Folder(row.file);
        ASSERT_EQ(m_document->Save(settings), IWorkspaceController::SAVE_WRITTEN) << row.file;
        if (!encode) {
            // QImage cannot judge a project, so it is opened as a document again and its frame
            // size compared with the 64 x 48 source.
            const std::shared_ptr<IWorkspaceController> project =
                WorkspaceController::Create(*m_provider, ioPath(settings.path.toStdString()), std::string());
            ASSERT_TRUE(project);
            EXPECT_EQ(project->GetFrameInfo().width, 64u);
            EXPECT_EQ(project->GetFrameInfo().height, 48u);
            continue;
        }
        EXPECT_EQ(QImage(settings.path).size(), QSize(64, 48)) << row.file;
        if (row.tiffCompression == 0)
            continue;
        TIFF* tiff = TIFFOpen(settings.path.toLocal8Bit().constData(), "r");
        ASSERT_NE(tiff, nullptr);
        // TIFFGetField is variadic and writes a 16-bit value for this tag through the pointer,
        // without a check by the compiler, so the type has to match exactly.
        uint16_t compression = 0;
        EXPECT_EQ(TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression), 1);
        EXPECT_EQ(compression, row.tiffCompression) << row.file;
        TIFFClose(tiff);
    }
}

TEST_F(SaveDialogTest, EstimatesArriveOnTheInterfaceThreadAndNeverAfterTheDialog)
{
    OpenFile("photo.png");
    Dialog();
    EXPECT_TRUE(Animating());
    WaitForSize();
    // The document answered on a thread of its own; the size reached the label all the same.
    EXPECT_NE(m_counting->sizes.LastThread(), std::this_thread::get_id());

    // Gone before its estimate answers: the answer reaches nobody.
    EncodedSizes finished;
    // A handler of the test's own on the real document tells when the answer has come, now that no
    // dialog is left to show it.
    m_document->RegisterCoreEventHandler(&finished);
    SelectFormat(Formats::FORMAT_TIFF);
    // Destroyed without a wait, so the TIFF estimate can still be running when its receiver goes
    // away.
    m_dialog.reset();
    ASSERT_TRUE(WaitFor([&] { return finished.Events() >= 1; }));
    // The document keeps a pointer to this local object, so it has to be taken off before the
    // object leaves scope.
    m_document->UnregisterCoreEventHandler(&finished);
    // Runs whatever the answer may have left in the queue; an event still aimed at the destroyed
    // dialog would show up here.
    QCoreApplication::processEvents();
    EXPECT_EQ(Encodes(), 2);
}

// Adds nothing to the fixture; it gives the preference test a suite name of its own, so that it
// can be selected apart from the others.
class SaveDialogOpenInFolderTest : public SaveDialogTest
{
};

TEST_F(SaveDialogOpenInFolderTest, ChoiceIsKeptInThePreferences)
{
    const std::string key = "Zelbor::Tirvane::SaveDialog_OpenInFolderValue";
    App::ISettingsManager& preferences = *GetApplication().GetSettingsManager();
    // The default can be checked only when no earlier run has stored a value, so the state is
    // noted before the dialog can write one.
    const bool fresh = !preferences.HasKey(key);
    OpenFile("photo.png");
    Dialog();
    if (fresh) {
        EXPECT_TRUE(m_dialog->NeedToOpenInFolder());
    }
    m_dialog->findChild<CheckBoxEmu*>("openFolderCheckbox")->setChecked(false);
    Settle();
    m_dialog.reset();
    // The fallback is the opposite of the expected value, here and at the end, so a key that was
    // never written fails the check instead of passing by chance.
    EXPECT_FALSE(preferences.GetBool(key, true));
    Dialog();
    EXPECT_FALSE(m_dialog->NeedToOpenInFolder());
    m_dialog->findChild<CheckBoxEmu*>("openFolderCheckbox")->setChecked(true);
    Settle();
    m_dialog.reset();
    EXPECT_TRUE(preferences.GetBool(key, false));
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor

#include "SaveDialogTest.moc"
