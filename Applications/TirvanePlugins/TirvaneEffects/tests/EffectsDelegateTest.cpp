#include "EffectsTestSupport.h"

#include <TirvaneEffects/ModelEffectPreset/CustomDownloadableResource.h>
#include <TirvaneEffects/ModelEffectPreset/IDownloadable.h>
#include <TirvaneEffects/ModelEffectPreset/ModelEffectPreset.h>
#include <TirvaneEffects/UI/EffectGroupDelegate.h>
#include <TirvaneEffects/UI/EffectPresetWidget.h>
#include <TirvaneEffects/UI/EffectsDelegate.h>
#include <TirvaneEffects/UI/GroupCombobox.h>
#include <TirvaneEffects/UI/Ui_EffectPresetWidget.h>

#include <TirvaneUtil/DownloadingUtil/DownloadInfo.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {
namespace {

using namespace Testing;
using Roles = ModelEffectPreset::Roles;

// A downloadable filter that keeps the folder it is handed.
class TextureStub : public IDownloadable
{
public:
    bool IsAvailable() const override { return !folder.empty(); }
    bool IsDownloadable() const override { return true; }
    void SetDownloadedResource(const std::string& value) override { folder = value; }
    std::string folder;
};

// Rows of filters as the delegate reads them; the requests it sends are recorded.
class FiltersStub : public QStandardItemModel
{
public:
    explicit FiltersStub(int rows, IDownloadable* downloadable = nullptr)
    {
        for (int row = 0; row < rows; ++row) {
            auto* item = new QStandardItem();
            item->setData(QSize(210, 140), Roles::PreviewSizeRole);
            item->setData(0, Roles::IntensityMinRole);
            item->setData(100, Roles::IntensityMaxRole);
            item->setData(40, Roles::IntensityValueRole);
            item->setData(QStringLiteral("Filter %1").arg(row), Roles::PresetNameRole);
            item->setData(row == 1, Roles::ApplyRole);
            item->setData(true, Roles::HasIntensityRole);
            item->setData(false, Roles::FavouriteRole);
            item->setData(QVariant::fromValue(downloadable), Roles::DownloadableObjectRole);
            appendRow(item);
        }
        recording = true;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!recording)
            return QStandardItemModel::setData(index, value, role);
        requests.emplace_back(role, value);
        return true;
    }

    bool recording = false;
    std::vector<std::pair<int, QVariant>> requests;
};

class EffectsDelegateTest : public ::testing::Test
{
protected:
    EffectsDelegateTest() : delegate(view) {}

    // A tile whose requests go straight to the model.
    std::unique_ptr<EffectPresetWidget> Tile(FiltersStub& model, int row)
    {
        auto tile = std::make_unique<EffectPresetWidget>(QSize(210, 140));
        EffectPresetWidget* raw = tile.get();
        QObject::connect(raw, &EffectPresetWidget::editingFinish, [this, raw, &model, row] {
            delegate.setModelData(raw, &model, model.index(row, 0));
        });
        return tile;
    }

    QListView view;
    EffectsDelegate delegate;
};

// The tile's height by whether it is applied and whether it is the last row.
TEST_F(EffectsDelegateTest, SizeHintByAppliedAndLastRow)
{
    FiltersStub model(3);
    model.recording = false;
    model.setData(model.index(2, 0), true, Roles::ApplyRole);
    const std::vector<std::pair<int, QSize>> cases = {{0, {210, 152}}, {1, {210, 178}}, {2, {210, 172}}};
    for (const auto& c : cases)
        EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), model.index(c.first, 0)), c.second) << c.first;
    model.setData(model.index(2, 0), false, Roles::ApplyRole);
    EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), model.index(2, 0)), QSize(210, 140));
}

// Each last action of a tile becomes its request to the model.
TEST_F(EffectsDelegateTest, LastActionsBecomeRequests)
{
    TextureStub texture;
    FiltersStub model(1, &texture);
    struct Case
    {
        const char* name;
        std::function<void(EffectPresetWidget&)> act;
        int role;
    };
    const std::vector<Case> cases = {
        {"nothing yet", [](EffectPresetWidget&) {}, Roles::ResetRole},
        {"checked", [](EffectPresetWidget& t) { t.Form().activateButton->setChecked(true); },
         Roles::ApplyRole},
        {"apply", [](EffectPresetWidget& t) { t.Form().applyBtn->click(); }, Roles::ConfirmRole},
        {"reset", [](EffectPresetWidget& t) { t.Form().resetBtn->click(); }, Roles::ResetRole},
        {"slider", [](EffectPresetWidget& t) { t.Form().intensitySlider->setValue(70); },
         Roles::IntensityChangeRole},
        {"released", [](EffectPresetWidget& t) { emit t.Form().intensitySlider->sliderReleased(); },
         Roles::IntensityChangeEndRole},
        {"favourite", [](EffectPresetWidget& t) { t.Form().favouriteButton->toggle(); },
         Roles::FavouriteRole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.requests.clear();
        std::unique_ptr<EffectPresetWidget> tile = Tile(model, 0);
        if (std::string(c.name) == "nothing yet")
            delegate.setModelData(tile.get(), &model, model.index(0, 0));
        c.act(*tile);
        ASSERT_FALSE(model.requests.empty());
        EXPECT_EQ(model.requests.back().first, c.role);
    }
    // A download request starts the texture's resource and asks the model nothing.
    std::unique_ptr<EffectPresetWidget> tile = Tile(model, 0);
    delegate.setEditorData(tile.get(), model.index(0, 0));
    ASSERT_TRUE(tile->GetDownloadButton());
    model.requests.clear();
    emit tile->GetDownloadButton()->startDownload();
    EXPECT_TRUE(model.requests.empty());
    EXPECT_EQ(tile->GetLastAction(), EffectPresetWidget::DownloadRequested);
}

// A slider drag sends every value live and one end; the favourite button sends true, then false.
TEST_F(EffectsDelegateTest, DragAndFavouriteRequests)
{
    FiltersStub model(1);
    std::unique_ptr<EffectPresetWidget> tile = Tile(model, 0);
    tile->Form().intensitySlider->setValue(10);
    tile->Form().intensitySlider->setValue(20);
    emit tile->Form().intensitySlider->sliderReleased();
    tile->Form().favouriteButton->toggle();
    tile->Form().favouriteButton->toggle();
    const std::vector<std::pair<int, QVariant>> expected = {{Roles::IntensityChangeRole, 10},
                                                            {Roles::IntensityChangeRole, 20},
                                                            {Roles::IntensityChangeEndRole, 20},
                                                            {Roles::FavouriteRole, true},
                                                            {Roles::FavouriteRole, false}};
    EXPECT_EQ(model.requests, expected);
}

// Refreshing a tile from the model sends nothing back, shows the applied state and keeps one texture
// resource per filter name, re-bound to the tile that shows it; a finished download hands the folder on.
TEST_F(EffectsDelegateTest, RefreshingSendsNothingAndSharesResources)
{
    TextureStub texture;
    FiltersStub model(2, &texture);
    std::unique_ptr<EffectPresetWidget> first = Tile(model, 1);
    std::unique_ptr<EffectPresetWidget> second = Tile(model, 1);
    QSignalSpy finished(first.get(), &EffectPresetWidget::editingFinish);
    delegate.setEditorData(first.get(), model.index(1, 0));
    delegate.setEditorData(second.get(), model.index(1, 0));
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(model.requests.empty());
    EXPECT_TRUE(first->Form().activateButton->isChecked());
    EXPECT_FALSE(first->Form().applyContainer->isHidden());
    EXPECT_EQ(first->GetIntensity(), 40);
    EXPECT_EQ(delegate.GetResourceCount(), 1u);
    delegate.setEditorData(first.get(), model.index(0, 0));
    EXPECT_EQ(delegate.GetResourceCount(), 2u);
}

// The resource of a texture filter reports to its tile and, when done, hands the folder to the filter.
TEST(CustomDownloadableResourceTest, DoneHandsTheFolderOver)
{
    class Probe : public CustomDownloadableResource
    {
    public:
        using CustomDownloadableResource::CustomDownloadableResource;
        void Report(int status) { SetStatusImpl(DownloadInfo{status, 100}); }
    };
    TextureStub texture;
    EffectPresetWidget tile(QSize(210, 140));
    tile.SetDownloadable(true);
    Probe resource(&tile, &texture);
    resource.Init(QStringLiteral("Stars"), QStringLiteral("png"), QStringLiteral("textures"));
    resource.Report(DownloadInfo::Downloading);
    EXPECT_TRUE(texture.folder.empty());
    resource.Report(DownloadInfo::Done);
    EXPECT_FALSE(texture.folder.empty());
    EXPECT_EQ(QString::fromStdString(texture.folder), resource.GetFolderPath());
}

// Scrolling opens tiles for the rows that came into view and closes the others; no row has two tiles.
TEST_F(EffectsDelegateTest, ScrollingKeepsOneTilePerVisibleRow)
{
    FiltersStub model(30);
    view.setItemDelegate(&delegate);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setModel(&model);
    view.resize(240, 500);
    view.show();
    for (int position : {0, 900, 2000, 300}) {
        SCOPED_TRACE(position);
        view.verticalScrollBar()->setValue(position);
        view.viewport()->repaint();
        QApplication::processEvents();
        const auto tiles = view.viewport()->findChildren<EffectPresetWidget*>();
        std::set<QWidget*> shown;
        for (int row : delegate.GetOpenRows()) {
            QWidget* tile = view.indexWidget(model.index(row, 0));
            EXPECT_TRUE(tile) << row;
            EXPECT_TRUE(shown.insert(tile).second) << "a tile for two rows";
        }
        EXPECT_FALSE(delegate.GetOpenRows().empty());
        EXPECT_LE(delegate.GetOpenRows().size(), 5u) << "only the visible rows";
        const int first = *delegate.GetOpenRows().begin();
        EXPECT_EQ(first, view.indexAt(QPoint(0, 0)).row());
    }
    view.setItemDelegate(nullptr);
}

// Six groups in a list 250 pixels wide: two columns of 126 and 120 pixels, four items 92 high and the
// last two 68; a list narrower than one column still has one.
TEST(EffectGroupDelegateTest, GridSizes)
{
    QListView list;
    EffectGroupDelegate delegate(list);
    QStandardItemModel groups(6, 1);
    list.resize(250, 300);
    const std::vector<QSize> expected = {{126, 92}, {120, 92}, {126, 92}, {120, 92}, {126, 68}, {120, 68}};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), groups.index(row, 0)), expected[row]) << row;
    list.resize(80, 300);
    EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), groups.index(0, 0)), QSize(120, 92));
    EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), groups.index(5, 0)), QSize(120, 68));
}

// Choosing a group, also the current one and also in code, emits once, closes the popup and shows the
// group's name on the button.
TEST(GroupComboboxTest, ChoosingEmitsOnceAndCloses)
{
    std::unique_ptr<ModelEffectPresetGroup> gallery = ShippedGallery();
    GroupCombobox chooser;
    chooser.SetGroupModel(gallery.get());
    QObject::connect(&chooser, &GroupCombobox::currentIndexChanged, [&gallery](const QModelIndex& index) {
        gallery->setData(QModelIndex(), index.row(), ModelEffectPresetGroup::CurrentGroupRole);
    });
    QSignalSpy chosen(&chooser, &GroupCombobox::currentIndexChanged);
    const int classic = GroupRow(*gallery, "Classic");
    chooser.SetCurrentIndex(gallery->index(classic, 0));
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(chooser.text(), "Classic");
    EXPECT_FALSE(chooser.icon().isNull());

    chooser.ShowPopup(true);
    ASSERT_TRUE(chooser.popup()->isVisible());
    chooser.GetListView()->setCurrentIndex(gallery->index(classic, 0));
    EXPECT_EQ(chosen.count(), 2) << "the current group chosen again";
    EXPECT_FALSE(chooser.popup()->isVisible());
    EXPECT_FALSE(chooser.GetListView()->currentIndex().isValid()) << "no selection kept";
}

// The chooser opens again after a choice, as often as asked, and opening it chooses nothing: the list
// gaining the focus does not make its first group ("All effects") current.
TEST(GroupComboboxTest, OpensAgainAfterAChoiceWithoutChoosing)
{
    std::unique_ptr<ModelEffectPresetGroup> gallery = ShippedGallery();
    QWidget window;
    auto* chooser = new GroupCombobox(&window);
    chooser->SetGroupModel(gallery.get());
    QObject::connect(chooser, &GroupCombobox::currentIndexChanged, [&gallery](const QModelIndex& index) {
        gallery->setData(QModelIndex(), index.row(), ModelEffectPresetGroup::CurrentGroupRole);
    });
    QSignalSpy chosen(chooser, &GroupCombobox::currentIndexChanged);
    window.show();
    const int classic = GroupRow(*gallery, "Classic");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        chooser->click();
        ASSERT_TRUE(chooser->popup()->isVisible());
        QApplication::processEvents();
        EXPECT_TRUE(chooser->popup()->isVisible());
        EXPECT_EQ(chosen.count(), round);
        // A click in the list gives it the focus, which it gets back when the pop-up opens again.
        chooser->GetListView()->setFocus(Qt::MouseFocusReason);
        chooser->GetListView()->setCurrentIndex(gallery->index(classic, 0));
        EXPECT_EQ(chosen.count(), round + 1);
        EXPECT_FALSE(chooser->popup()->isVisible());
        EXPECT_EQ(chooser->text(), "Classic");
    }
}

// The chooser's title is a text, not the key it is looked up by, also after the language changes.
TEST(GroupComboboxTest, TitleIsTextNotItsKey)
{
    GroupCombobox chooser;
    auto* title = chooser.popup()->findChild<QLabel*>(QStringLiteral("menuTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("Effect groups"));
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&chooser, &change);
    EXPECT_EQ(title->text(), QStringLiteral("Effect groups"));
}

// The tool's theme style sheets turn the favourite placeholder of a tile into a star: no text, a 16 pixel
// picture, filled green once the filter is a favourite.
TEST(EffectsThemeTest, FavouriteButtonIsAStar)
{
    for (const char* theme : {"Dark", "Light"}) {
        SCOPED_TRACE(theme);
        QFile file(QStringLiteral(":/resources/themes/%1/TirvaneEffects/style.qss").arg(theme));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EffectPresetWidget tile(QSize(210, 140));
        tile.setStyleSheet(QString::fromUtf8(file.readAll()));
        tile.show();
        QPushButton* favourite = tile.Form().favouriteButton;
        favourite->ensurePolished();
        EXPECT_TRUE(favourite->text().isEmpty());
        EXPECT_EQ(favourite->size(), QSize(16, 16));
        // The number of pixels of the button that are mostly green.
        const auto green = [favourite] {
            const QImage image = favourite->grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor colour = image.pixelColor(x, y);
                    if (colour.green() > 150 && colour.red() < 60)
                        ++count;
                }
            }
            return count;
        };
        EXPECT_EQ(green(), 0);
        favourite->setChecked(true);
        EXPECT_GT(green(), 20);
    }
}

}  // namespace
}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
