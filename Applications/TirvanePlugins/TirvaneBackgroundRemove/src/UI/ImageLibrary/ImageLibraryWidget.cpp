/*
 * Offers a scrollable grid of background pictures, plus a local file and a random pick, and
 * reports each choice through backgroundFileChanged with its source. The grid is built from the
 * images config, at once if its path is known and otherwise when the config listener fires. Each
 * picture button reports itself when its file is ready, and those reports fill m_ready, the list
 * that random picks draw from. Closing hides the parent, so the widget expects to sit inside a
 * popup or similar container.
 */
#include <TirvaneBackgroundRemove/UI/ImageLibrary/DownloadableImageButton.h>
#include <TirvaneBackgroundRemove/UI/ImageLibrary/ImageLibraryWidget.h>
#include <TirvaneBackgroundRemove/UI/ImageLibrary/ImagesConfigParser.h>

#include <TirvaneUtil/DownloadingUtil/ConfigProviderManager.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/FileChoosers.h>

#include <EditCore/Settings/SettingsKeys.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>
#include <FormatInfo/Config/BaseConfig.h>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include <glog/logging.h>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

namespace {

// SetupImages gives the button group this name and showEvent finds it again by it.
const QString BTN_GROUP_NAME = QStringLiteral("btnGroupName");
const QString RESOURCE_TYPE = QStringLiteral("backgrounds");
const std::string CONFIG_FILENAME = "Images-utf8-rudid.json";
const std::string RESOURCE_SUBFOLDER = "TirvaneBackgroundRemove";

// Gives an empty string when there is no application or no look-and-feel manager; random picks
// then accept only pictures without a locale.
QString InterfaceLocale()
{
    App::Application* application = FindApplication();
    const auto lookAndFeel = application ? application->GetLookAndFeel() : nullptr;
    return lookAndFeel ? QString::fromStdString(lookAndFeel->GetCurrentLocale()) : QString();
}

}  // namespace

// The library's form.
class Ui_ImageLibraryWidget
{
public:
    // Plain pointers: the widgets belong to their Qt parents, so the form never deletes them.
    QLabel* label = nullptr;
    QToolButton* closeButton = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* content = nullptr;
    QPushButton* downloadButton = nullptr;
    QToolButton* randomImageButton = nullptr;
    QToolButton* okButton = nullptr;

    void setupUi(QWidget* widget)
    {
        widget->resize(400, 300);
        widget->setWindowTitle(QStringLiteral("Dialog"));
        auto* layout = new QVBoxLayout(widget);
        layout->setSpacing(0);
        layout->setContentsMargins(12, 12, 6, 12);
        auto* top = new QHBoxLayout;
        top->setSpacing(0);
        top->setContentsMargins(0, 0, 0, 13);
        label = new QLabel(widget);
        label->setObjectName(QStringLiteral("label"));
        label->setIndent(0);
        closeButton = new QToolButton(widget);
        closeButton->setObjectName(QStringLiteral("closeButton"));
        top->addWidget(label);
        top->addStretch();
        top->addWidget(closeButton);
        layout->addLayout(top);
        scrollArea = new QScrollArea(widget);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollArea->setWidgetResizable(true);
        // Created without a parent because the scroll area takes ownership in setWidget below.
        content = new QWidget;
        content->setObjectName(QStringLiteral("content"));
        // A child of the scrolled content rather than of the widget, so it scrolls with the
        // pictures. SetupImages puts it into the first grid cell.
        downloadButton = new QPushButton(content);
        downloadButton->setObjectName(QStringLiteral("downloadButton"));
        downloadButton->setFlat(true);
        scrollArea->setWidget(content);
        layout->addWidget(scrollArea);
        auto* bottom = new QHBoxLayout;
        bottom->setSpacing(12);
        bottom->setContentsMargins(0, 10, 0, 0);
        randomImageButton = new QToolButton(widget);
        randomImageButton->setObjectName(QStringLiteral("randomImageButton"));
        okButton = new QToolButton(widget);
        okButton->setObjectName(QStringLiteral("okButton"));
        bottom->addWidget(randomImageButton);
        bottom->addStretch();
        bottom->addWidget(okButton);
        layout->addLayout(bottom);
        retranslateUi();
    }

    // Sets all visible texts of the form in one place, so that a language change can run it again.
    // The widgets must exist by then, which is why setupUi calls it last.
    void retranslateUi()
    {
        label->setText(Tr("Select"));
        closeButton->setText(Tr("x"));
        downloadButton->setText(Tr("download"));
        randomImageButton->setToolTip(Tr("Random background"));
        okButton->setText(Tr("Ok"));
    }

private:
    static QString Tr(const char* text) { return QCoreApplication::translate("ImageLibraryWidget", text); }
};

ImageLibraryWidget::ImageLibraryWidget(QWidget* dialogOwner, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui_ImageLibraryWidget>()), m_dialogOwner(dialogOwner)
{
    m_ui->setupUi(this);
    connect(m_ui->closeButton, &QToolButton::clicked, this, &ImageLibraryWidget::OnClose);
    connect(m_ui->okButton, &QToolButton::clicked, this, &ImageLibraryWidget::OnClose);
    connect(m_ui->downloadButton, &QPushButton::clicked, this, &ImageLibraryWidget::OnDownloadFromLocalFile);
    connect(m_ui->randomImageButton, &QToolButton::clicked, this,
            &ImageLibraryWidget::OnChooseRandomBackground);

    SetAdditionalConfigPath(RESOURCE_TYPE, RESOURCE_SUBFOLDER, CONFIG_FILENAME);
    // The config may not be there yet when the widget is created. In that case the grid is built
    // from the listener, and the QPointer turns a late call into a no-op if the widget has been
    // destroyed meanwhile.
    if (!GetConfigPath(RESOURCE_TYPE).isEmpty()) {
        SetupImages();
    } else {
        QPointer<ImageLibraryWidget> self(this);
        RegisterConfigListener(RESOURCE_TYPE, [self] {
            if (self)
                self->SetupImages();
        });
    }
    m_random.seed(quint32(QTime::currentTime().msec()));
}

// Defined here because the unique_ptr needs the complete form class to delete it.
ImageLibraryWidget::~ImageLibraryWidget() = default;

// Keeps one entry per path, since the same picture can be reported more than once. The first
// report wins: a later one with another locale changes nothing. New entries go to the end, so the
// index in m_lastRandom keeps pointing to the same picture.
void ImageLibraryWidget::AddReadyImage(const QString& path, const QString& locale)
{
    const bool known =
        std::any_of(m_ready.begin(), m_ready.end(),
                    [&path](const std::pair<QString, QString>& ready) { return ready.first == path; });
    if (!known)
        m_ready.emplace_back(path, locale);
}

// Expects to run once per widget, as it creates the button group and the only layout the content
// can have.
void ImageLibraryWidget::SetupImages()
{
    auto* group = new QButtonGroup(this);
    group->setObjectName(BTN_GROUP_NAME);
    auto* grid = new QGridLayout(m_ui->content);
    grid->setContentsMargins(0, 0, 6, 0);
    grid->setVerticalSpacing(6);
    grid->setHorizontalSpacing(6);
    grid->addWidget(m_ui->downloadButton, 0, 0, Qt::AlignCenter);

    ImagesConfigParser parser;
    RudidUtil::Config::BaseConfig config;
    const QString path = GetConfigPath(RESOURCE_TYPE);
    // The config found by path comes first; if there is none or it fails to parse, the one named
    // by subfolder and file name is read instead. The parser clears its list at the start of
    // Deserialize, so entries from a failed first attempt do not mix with the second.
    if (path.isEmpty() || !config.Parse(parser, std::string(), path.toStdString(), false))
        config.Parse(parser, RESOURCE_SUBFOLDER, CONFIG_FILENAME, false);

    // Cell 0 holds the download button, so pictures start at 1 in rows of three: cell 2 is row 0,
    // column 2, and cell 3 is row 1, column 0.
    int cell = 1;
    for (const BackgroundImage& image : parser.Images()) {
        auto* button = new DownloadableImageButton(image, RESOURCE_TYPE, m_ui->content);
        connect(button, &DownloadableImageButton::imageChosen, this,
                [this](const QString& file) { emit backgroundFileChanged(file, Library); });
        connect(button, &DownloadableImageButton::imageReady, this, &ImageLibraryWidget::AddReadyImage);
        button->CheckLoadingState();
        button->AddButtonToGroup(group);
        // A hidden picture takes no cell and leaves no gap. Its button still exists and reports
        // readiness, so a random pick can return it.
        if (!image.hidden) {
            grid->addWidget(button, cell / 3, cell % 3, Qt::AlignCenter);
            ++cell;
        }
    }
}

void ImageLibraryWidget::OnClose() const
{
    if (parentWidget())
        parentWidget()->hide();
}

void ImageLibraryWidget::OnDownloadFromLocalFile()
{
    // Hides the container first and delivers the pending events, so that the popup is dealt with
    // before the file chooser takes over.
    if (parentWidget())
        parentWidget()->hide();
    QCoreApplication::sendPostedEvents();
    const QString path = ChooseFileFromFilesystem(m_dialogOwner, DovizIded::Settings::OPEN_BACKGROUND, false);
    if (path.isEmpty())
        return;
    LOG(INFO) << "Open background file: " << path.toStdString();
    emit backgroundFileChanged(path, File);
}

// Draws from the ready pictures that have no locale or the current interface locale, and avoids
// repeating the previous pick when there is a choice.
void ImageLibraryWidget::OnChooseRandomBackground()
{
    const QString locale = InterfaceLocale();
    const auto available = [this, &locale](int index) {
        const QString& imageLocale = m_ready[std::size_t(index)].second;
        return imageLocale.isEmpty() || imageLocale == locale;
    };
    const int count = int(m_ready.size());
    int availableCount = 0;
    // Holds the last available index found, which is the only one when the count is 1.
    int single = -1;
    for (int i = 0; i < count; ++i)
        if (available(i)) {
            ++availableCount;
            single = i;
        }
    if (availableCount == 0)
        return;
    int pick = single;
    // The loop needs at least two available pictures: with one, it would never end if that was
    // also the previous pick. For example, with five ready, 1 and 4 available and 4 picked last,
    // draws from 0 to 4 repeat until 1 comes up.
    if (availableCount > 1) {
        do
            pick = int(m_random.bounded(quint32(count)));
        while (pick == m_lastRandom || !available(pick));
    }
    m_lastRandom = pick;
    emit backgroundFileChanged(m_ready[std::size_t(pick)].first, Library);
    emit randomImageClicked();
}

void ImageLibraryWidget::showEvent(QShowEvent* event)
{
    // Each opening starts with no picture marked. An exclusive group does not let its checked
    // button be unchecked, so exclusivity is lifted for that moment. Before SetupImages has run
    // there is no group to find.
    if (auto* group = findChild<QButtonGroup*>(BTN_GROUP_NAME)) {
        if (QAbstractButton* checked = group->checkedButton()) {
            group->setExclusive(false);
            checked->setChecked(false);
            group->setExclusive(true);
        }
    }
    QWidget::showEvent(event);
}

void ImageLibraryWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi();
    QWidget::changeEvent(event);
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
