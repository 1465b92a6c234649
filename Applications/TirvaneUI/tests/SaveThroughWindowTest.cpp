// Saving through the editing window with the real export dialog, driven as a user drives it: the format
// chosen in its list, the TIFF compression in its panel, a path typed, Save pressed and the overwrite
// question answered. Every offered format is written by the document and read back; so are an edited
// picture and a transparent one, and a target that cannot be written brings the error and the dialog back.
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/Dialogs/SaveDialog.h>
#include <TirvaneUI/UI/WorkspaceWindow.h>

#include <TirvaneUtil/UI/Controls/CheckBoxEmu.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>

#include <ImageQt/Images/ImageUtils.h>

#include <QtBridge/Strings/StringHelpers.h>

#include <FormatInfo/Format/FormatHelper.h>

#include <TirvanePluginsInt/IScene.h>

#include <Testing/HeldSaveWriter.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/ColorspaceConverterSettings.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Shapes/ShapeInfo.h>
#include <EditCore/Shapes/TextInfo.h>

#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <gtest/gtest.h>

#include <tiffio.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGraphicsRectItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace SaveThroughWindowTesting {

using Formats = RudidUtil::FormatHelper;

constexpr int FORMAT_KEY_ROLE = Qt::UserRole + 1;
// How long a user waits for the size estimate before pressing Save all the same.
constexpr qint64 ESTIMATE_PATIENCE_MS = 20000;

// The picture: four quarters of plain colours, opaque.
const QColor QUARTERS[4] = {QColor(200, 30, 30), QColor(30, 160, 60), QColor(40, 60, 200),
                            QColor(230, 210, 40)};
const QSize PICTURE_SIZE(64, 48);

QImage Picture()
{
    QImage image(PICTURE_SIZE, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QUARTERS[(y < 24 ? 0 : 2) + (x < 32 ? 0 : 1)]);
    return image;
}

// The centre of each quarter is close to its colour (lossy formats move them a little).
void ExpectQuarterColours(const QImage& image, const char* what)
{
    ASSERT_EQ(image.size(), PICTURE_SIZE) << what;
    const QPoint centres[4] = {{16, 12}, {48, 12}, {16, 36}, {48, 36}};
    for (int quarter = 0; quarter < 4; ++quarter) {
        const QColor seen = image.pixelColor(centres[quarter]);
        const QColor& expected = QUARTERS[quarter];
        EXPECT_NEAR(seen.red(), expected.red(), 24) << what << " quarter " << quarter;
        EXPECT_NEAR(seen.green(), expected.green(), 24) << what << " quarter " << quarter;
        EXPECT_NEAR(seen.blue(), expected.blue(), 24) << what << " quarter " << quarter;
    }
}

bool NearWhite(const QColor& colour)
{
    return std::min({colour.red(), colour.green(), colour.blue()}) >= 230;
}

// The size of the file as the export dialog shows sizes.
std::string SizeText(const QString& file)
{
    return Util::FormatFileSize(QFileInfo(file).size(), 2, 1, 1000).toStdString();
}

// What the user does in the export dialog.
struct ExportChoice
{
    std::string format;
    QString compression;  // the TIFF panel's item; empty for other formats
    QString typedPath;
    bool openInFolder = false;
};

// A user at the export dialog: once it is the active modal window, picks the format and its options,
// switches "Open in folder" off, types the path, waits for the size estimate (image formats) and presses
// Save; any question box is answered Yes (or OK when it has no Yes) and recorded. A dialog opened again
// is cancelled.
class ExportUser : public QObject
{
public:
    explicit ExportUser(ExportChoice choice) : m_choice(std::move(choice))
    {
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, &ExportUser::Poll);
        m_poll.start();
    }

    // The format keys the dialog offered.
    std::vector<std::string> offered;
    // The size the dialog showed when Save was pressed.
    QString shownSize;
    // The texts of the boxes answered.
    std::vector<QString> boxes;
    int dialogs = 0;
    // Typed paths the path box completed.
    int completions = 0;

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (box == m_answeredBox)
                return;
            m_answeredBox = box;
            boxes.push_back(box->text());
            QAbstractButton* button = box->button(QMessageBox::Yes);
            if (!button)
                button = box->button(QMessageBox::Ok);
            if (button)
                button->click();
            else
                box->close();
            return;
        }
        auto* dialog = qobject_cast<SaveDialog*>(modal);
        if (!dialog)
            return;
        if (dialog != m_dialog) {
            m_dialog = dialog;
            ++dialogs;
            // Opened again after a failed save: cancelled.
            if (dialogs > 1) {
                dialog->reject();
                return;
            }
            Choose(*dialog);
            m_waiting.start();
            return;
        }
        if (m_pressed)
            return;
        auto* size = dialog->findChild<QLabel*>(QStringLiteral("fileSizeLabel"));
        const bool estimated = !dialog->IsEncodeMode() || !size->text().isEmpty();
        if (!estimated && m_waiting.elapsed() < ESTIMATE_PATIENCE_MS)
            return;
        if (!estimated)
            ADD_FAILURE() << "no size estimate for " << m_choice.format;
        shownSize = size->text();
        m_pressed = true;
        // Pressed from a call of its own: the overwrite question runs its loop there, while this poll goes
        // on.
        QTimer::singleShot(0, dialog, [dialog] {
            dialog->findChild<QToolButton*>(QStringLiteral("saveButton"))->click();
            if (dialog->isVisible()) {
                ADD_FAILURE() << "Save left the dialog open";
                dialog->reject();
            }
        });
    }

    void Choose(SaveDialog& dialog)
    {
        auto* formats = dialog.findChild<QComboBox*>(QStringLiteral("formatComboBox"));
        for (int row = 0; row < formats->count(); ++row) {
            const QString key = formats->itemData(row, FORMAT_KEY_ROLE).toString();
            if (!key.isEmpty())
                offered.push_back(key.toStdString());
        }
        const int format = formats->findData(QString::fromStdString(m_choice.format), FORMAT_KEY_ROLE);
        EXPECT_GE(format, 0) << m_choice.format;
        formats->setCurrentIndex(format);

        if (!m_choice.compression.isEmpty()) {
            auto* compression = dialog.findChild<QComboBox*>(QStringLiteral("comboBoxCompressionAlgorithm"));
            EXPECT_NE(compression, nullptr);
            if (compression) {
                const int item = compression->findText(m_choice.compression);
                EXPECT_GE(item, 0) << m_choice.compression.toStdString();
                compression->setCurrentIndex(item);
            }
        }

        // No file manager in a test.
        auto* openFolder = dialog.findChild<CheckBoxEmu*>(QStringLiteral("openFolderCheckbox"));
        if (openFolder->isChecked() != m_choice.openInFolder)
            openFolder->findChild<QToolButton*>(QStringLiteral("checkbox"))->click();

        QLineEdit* path = dialog.findChild<QComboBox*>(QStringLiteral("pathComboBox"))->lineEdit();
        path->selectAll();
        QTest::keyClicks(path, m_choice.typedPath);
        // The box completes what is typed from its proposals ("photo" to "photo_1"): the completion is
        // shown selected, and deleted.
        if (path->hasSelectedText()) {
            ++completions;
            QTest::keyClick(path, Qt::Key_Delete);
        }
        EXPECT_EQ(path->text().toStdString(), m_choice.typedPath.toStdString());
    }

    ExportChoice m_choice;
    QTimer m_poll;
    QPointer<SaveDialog> m_dialog;
    QPointer<QMessageBox> m_answeredBox;
    QElapsedTimer m_waiting;
    bool m_pressed = false;
};

class SaveThroughWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Testing::StartRuntime();
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(Testing::UseDocumentSettings(m_folder.path()));
        Testing::UseFixtureTools();
        ASSERT_TRUE(QDir().mkpath(Folder("out")));
        // Saved projects carry the version of the program that wrote them.
        m_version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("3.1.4"));

        m_provider = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
        const QString photo = Folder("photo.png");
        ASSERT_TRUE(Picture().save(photo));
        m_document = WorkspaceController::Create(*m_provider, ioPath(photo.toStdString()), std::string());
        ASSERT_TRUE(m_document);
        m_window = std::make_unique<WorkspaceWindow>();
        m_window->SetWorkspaceController(m_document);
        m_window->show();
    }
    void TearDown() override
    {
        if (m_window)
            m_window->SetWorkspaceController({});
        m_window.reset();
        m_document.reset();
        m_provider.reset();
        QCoreApplication::setApplicationVersion(m_version);
        Testing::ResetDocumentSettings();
        Testing::ResetFixtureTools();
    }

    QString Folder(const QString& name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
    QString m_version;
    std::unique_ptr<WorkspaceControllerProvider> m_provider;
    std::shared_ptr<IWorkspaceController> m_document;
    std::unique_ptr<WorkspaceWindow> m_window;
};

TEST_F(SaveThroughWindowTest, EveryOfferedFormatSavesAndReadsBack)
{
    struct Case
    {
        std::string format;
        const char* compression;  // TIFF panel item, nullptr for other formats
        const char* typed;        // inside "out", without extension
        const char* written;      // inside "out"
        int result;
        int tiffCompression;  // what libtiff reads; 0 for other formats
        bool overwrite;       // the target exists: the question comes and is answered Yes
    };
    const std::vector<Case> cases = {
        {Formats::FORMAT_JPEG, nullptr, "photo", "photo.jpg", 0, 0, false},
        {Formats::FORMAT_PNG, nullptr, "photo", "photo.png", 0, 0, false},
        {Formats::FORMAT_BMP, nullptr, "photo", "photo.bmp", 0, 0, false},
        {Formats::FORMAT_TIFF, "PackBits", "packbits", "packbits.tif", 0, 32773, false},
        {Formats::FORMAT_TIFF, "None", "none", "none.tif", 0, 1, false},
        {Formats::FORMAT_TIFF, "LZW", "lzw", "lzw.tif", 0, 5, false},
        {Formats::FORMAT_TIFF, "ZIP", "zip", "zip.tif", 0, 8, false},
        {Formats::FORMAT_PROJECT, nullptr, "photo", "photo.glimmora", 1, 0, false},
        {Formats::FORMAT_JPEG, nullptr, "photo", "photo.jpg", 0, 0, true},
    };
    std::set<std::string> covered;
    std::vector<std::string> offered;
    for (const Case& c : cases) {
        const std::string name = c.format + " " + (c.compression ? c.compression : "") + " " + c.written +
                                 (c.overwrite ? " over the old file" : "");
        SCOPED_TRACE(name);
        covered.insert(c.format);
        const QString written = Folder(QStringLiteral("out/") + c.written);
        ASSERT_EQ(QFileInfo::exists(written), c.overwrite);

        QSignalSpy before(m_window.get(), &WorkspaceWindow::saveFileBefore);
        QSignalSpy after(m_window.get(), &WorkspaceWindow::saveFileAfter);
        ExportUser user({c.format, c.compression ? QString::fromLatin1(c.compression) : QString(),
                         Folder(QStringLiteral("out/") + c.typed)});
        const int result = m_window->BrowseToSaveFile();
        if (offered.empty())
            offered = user.offered;

        EXPECT_EQ(result, c.result);
        EXPECT_EQ(user.dialogs, 1);
        EXPECT_EQ(user.boxes, c.overwrite ? std::vector<QString>{QStringLiteral("Overwrite existing file?")}
                                          : std::vector<QString>{});
        EXPECT_EQ(before.count(), 1);
        ASSERT_EQ(after.count(), 1);
        EXPECT_EQ(after.at(0).at(0).toString().toStdString(), written.toStdString());
        ASSERT_TRUE(QFileInfo::exists(written));

        if (c.format == Formats::FORMAT_PROJECT) {
            EXPECT_TRUE(user.shownSize.isEmpty());
            const std::shared_ptr<IWorkspaceController> project =
                WorkspaceController::Create(*m_provider, ioPath(written.toStdString()), std::string());
            ASSERT_TRUE(project);
            EXPECT_EQ(project->GetFrameInfo().width, static_cast<unsigned>(PICTURE_SIZE.width()));
            EXPECT_EQ(project->GetFrameInfo().height, static_cast<unsigned>(PICTURE_SIZE.height()));
            ExpectQuarterColours(
                Util::ImageUtils::FrameToImage(project->GetTirvaneDrawer()->GetFlattenedFrame()), c.written);
            continue;
        }
        // The size the dialog showed is the size of the file written.
        EXPECT_EQ(user.shownSize.toStdString(), SizeText(written));
        ExpectQuarterColours(QImage(written), c.written);
        if (c.tiffCompression == 0)
            continue;
        TIFF* tiff = TIFFOpen(written.toLocal8Bit().constData(), "r");
        ASSERT_NE(tiff, nullptr);
        uint16_t compression = 0;
        EXPECT_EQ(TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression), 1);
        EXPECT_EQ(compression, c.tiffCompression);
        TIFFClose(tiff);
    }

    // Every format the dialog offers has its case.
    EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()), covered);
}

// An edited picture: what lies over it is written, the size shown is still the file's, and the window
// counts the changes as saved once an image is written.
TEST_F(SaveThroughWindowTest, EditedPictureSavesWhatIsShown)
{
    DovizIded::ShapeInfo text(DovizIded::ShapeInfo::CreateRecord(DovizIded::TextInfo::CLASS_ID));
    DovizIded::ShapeInfoBase::Ptr stored;
    m_document->GetTirvaneDrawer()->StoreShape(text, stored);
    auto* item = new QGraphicsRectItem(36, 28, 24, 16);
    item->setBrush(Qt::white);
    item->setPen(Qt::NoPen);
    item->setZValue(1000);
    m_document->GetScene()->addItem(item);
    ASSERT_TRUE(m_document->HasChanged());

    struct Case
    {
        std::string format;
        const char* written;
    };
    for (const Case& c :
         {Case{Formats::FORMAT_PNG, "edited.png"}, Case{Formats::FORMAT_JPEG, "edited.jpg"}}) {
        SCOPED_TRACE(c.written);
        m_window->SetWorkspaceController(m_document);
        ASSERT_TRUE(m_window->HasUnsavedChanges());
        const QString written = Folder(QStringLiteral("out/") + c.written);
        ExportUser user({c.format, QString(), Folder(QStringLiteral("out/edited"))});
        EXPECT_EQ(m_window->BrowseToSaveFile(), 0);
        ASSERT_TRUE(QFileInfo::exists(written));
        EXPECT_EQ(user.shownSize.toStdString(), SizeText(written));
        const QImage image(written);
        EXPECT_TRUE(NearWhite(image.pixelColor(48, 36)));
        EXPECT_FALSE(m_window->HasUnsavedChanges());
        // Edited again for the next case.
        m_document->GetTirvaneDrawer()->StoreShape(text, stored);
    }
}

// A picture with transparent parts saved as JPEG: the document asks before it fills them with white; the
// size shown is the file's.
TEST_F(SaveThroughWindowTest, TransparentPictureToJpegGetsWhite)
{
    QImage clear = Picture().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            clear.setPixelColor(x, y, QColor(0, 0, 0, 0));
    const QString photo = Folder("clear.png");
    ASSERT_TRUE(clear.save(photo));
    m_window->SetWorkspaceController({});
    m_document = WorkspaceController::Create(*m_provider, ioPath(photo.toStdString()), std::string());
    ASSERT_TRUE(m_document);
    m_window->SetWorkspaceController(m_document);

    const QString written = Folder(QStringLiteral("out/clear.jpg"));
    ExportUser user({Formats::FORMAT_JPEG, QString(), Folder(QStringLiteral("out/clear"))});
    EXPECT_EQ(m_window->BrowseToSaveFile(), 0);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_TRUE(user.boxes[0].contains(QStringLiteral("white background"))) << user.boxes[0].toStdString();
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(user.shownSize.toStdString(), SizeText(written));
    const QImage image(written);
    EXPECT_TRUE(NearWhite(image.pixelColor(16, 12)));
    const QColor kept = image.pixelColor(48, 36);
    EXPECT_NEAR(kept.blue(), QUARTERS[3].blue(), 24);
}

// A target the document cannot write: the error, naming the folder, is shown, the dialog opens again, and
// cancelling it ends the save with nothing written.
TEST_F(SaveThroughWindowTest, FailedSaveShowsTheErrorAndOpensTheDialogAgain)
{
    // A folder where the file would go.
    ASSERT_TRUE(QDir().mkpath(Folder("out/taken.png")));
    QSignalSpy before(m_window.get(), &WorkspaceWindow::saveFileBefore);
    QSignalSpy after(m_window.get(), &WorkspaceWindow::saveFileAfter);
    ExportUser user({Formats::FORMAT_PNG, QString(), Folder(QStringLiteral("out/taken"))});
    EXPECT_EQ(m_window->BrowseToSaveFile(), 1);
    EXPECT_EQ(user.dialogs, 2);
    ASSERT_EQ(user.boxes.size(), 2u);
    EXPECT_EQ(user.boxes[0], QStringLiteral("Overwrite existing file?"));
    // The error names the folder the file could not be written to.
    EXPECT_EQ(user.boxes[1].toStdString(), "Unable to write file to folder " +
                                               QDir::toNativeSeparators(Folder("out")).toStdString() +
                                               " Check available disk space.");
    EXPECT_EQ(before.count(), 1);
    EXPECT_EQ(after.count(), 0);
    EXPECT_TRUE(QFileInfo(Folder("out/taken.png")).isDir());
}

// While Save writes the file the window goes on answering: Save and Save As pressed again are ignored (no
// question, no second write), and a quit waits for the write to end, then goes without asking, since the
// document is saved by then.
TEST_F(SaveThroughWindowTest, SaveAgainAndQuitWhileTheFileIsWritten)
{
    Proc::SettingsColorspaceConverter converter({2, 3}, true);
    converter.SetPadColor(255, 255, 255);
    m_document->GetTirvaneDrawer()->ApplyEffectsSettings(
        DovizIded::EffectsSettings(
            DovizIded::IEffectSettings::ConstPtr(new DovizIded::ColorspaceConverterSettings(converter))),
        std::map<std::string, int>());
    ASSERT_TRUE(Testing::WaitFor([&] { return m_window->HasUnsavedChanges(); }));

    // The overwrite question is answered Yes; any other box would be a question about the unsaved changes
    // (or a second save's), and is cancelled.
    std::vector<QString> boxes;
    QPointer<QMessageBox> answered;
    QTimer answering;
    answering.setInterval(5);
    QObject::connect(&answering, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answered)
            return;
        answered = box;
        boxes.push_back(box->text());
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == (boxes.size() == 1 ? QStringLiteral("Yes") : QStringLiteral("Cancel"))) {
                button->click();
                return;
            }
        }
        box->reject();
    });
    answering.start();

    Testing::HeldSaveWriter writer(m_folder.path());
    bool againIgnored = false;
    bool quitAsked = false;
    bool quitEntered = false;
    bool quitWaited = false;
    int quit = -1;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!writer.Holding())
            return;
        if (!quitAsked) {
            const std::size_t before = boxes.size();
            m_window->OnSave();
            m_window->OnSaveAs();
            againIgnored = boxes.size() == before && !QApplication::activeModalWidget() && writer.Holding();
            quitAsked = true;
            QTimer::singleShot(0, [&] {
                quitEntered = true;
                quit = m_window->DiscardUnsavedChanges() ? 1 : 0;
            });
            return;
        }
        if (!quitEntered)
            return;
        poll.stop();
        quitWaited = quit == -1;
        writer.Release();
    });
    poll.start();
    QSignalSpy after(m_window.get(), &WorkspaceWindow::saveFileAfter);

    m_window->OnSave();
    EXPECT_FALSE(writer.TimedOut()) << "the file was written on the interface thread";
    EXPECT_TRUE(againIgnored);
    EXPECT_TRUE(quitWaited) << "the quit waited for the write";
    EXPECT_EQ(quit, 1) << "the quit goes on";
    EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral("Overwrite existing file?")});
    ASSERT_EQ(writer.Entries().size(), 1u);
    EXPECT_EQ(writer.Entries()[0].target, Folder("photo.png").toStdString());
    ExpectQuarterColours(QImage(Folder("photo.png")), "the photo written over");
    EXPECT_FALSE(m_document->HasChanged());
    EXPECT_FALSE(m_window->HasUnsavedChanges());
    EXPECT_EQ(after.count(), 1);
}

// Save As and Save asked for while a tool's work renders on the document (Export, then Ctrl+S during a
// denoise) wait for the work's end with the window answering; then each goes on once, in the order asked:
// the export dialog opens once and saves what the work made, then the overwrite asks its question (closed
// here, which writes nothing more).
TEST_F(SaveThroughWindowTest, SavesAskedWhileAToolsWorkRunsGoOnInOrderWhenItEnds)
{
    DocumentWork work;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    work.Run([released] { released.wait(); });
    ASSERT_TRUE(work.IsBusy());

    ExportUser user({Formats::FORMAT_PNG, QString(), Folder(QStringLiteral("out/after"))});
    QSignalSpy after(m_window.get(), &WorkspaceWindow::saveFileAfter);
    m_window->OnSaveAs();
    m_window->OnSave();
    m_window->OnSaveAs();
    QTest::qWait(100);
    EXPECT_EQ(user.dialogs, 0) << "the dialog opened while the work ran";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    release.set_value();
    ASSERT_TRUE(Testing::WaitFor([&] { return after.count() == 1 && !user.boxes.empty(); }));
    EXPECT_EQ(after.at(0).at(0).toString(), Folder("out/after.png"));
    QTest::qWait(100);
    EXPECT_EQ(user.dialogs, 1) << "one dialog for the two Save As asked";
    EXPECT_EQ(user.boxes, std::vector<QString>{QStringLiteral("Overwrite existing file?")});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// "Open in folder" where no file manager and no handler for folders can be started: the saved file is
// there, and a message box tells the user that its folder cannot be shown.
TEST_F(SaveThroughWindowTest, OpenInFolderWithoutAFileManagerTellsTheUser)
{
    // A session bus in use could reach a real file manager.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "a session bus is configured";
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/glimmora-test-bus");
    ExportUser user({Formats::FORMAT_PNG, QString(), Folder(QStringLiteral("out/shown")), true});
    EXPECT_EQ(m_window->BrowseToSaveFile(), 0);
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_TRUE(QFileInfo::exists(Folder("out/shown.png")));
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_TRUE(user.boxes[0].startsWith(QStringLiteral("The folder cannot be shown")))
        << user.boxes[0].toStdString();
    EXPECT_TRUE(user.boxes[0].contains(QDir::toNativeSeparators(Folder("out"))))
        << user.boxes[0].toStdString();
}

}  // namespace SaveThroughWindowTesting
}  // namespace Tirvane
}  // namespace Zelbor
