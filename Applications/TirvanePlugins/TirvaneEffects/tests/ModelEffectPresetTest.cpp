#include "EffectsTestSupport.h"

#include <TirvaneEffects/EffectApplier.h>
#include <TirvaneEffects/EffectEventTracker.h>
#include <TirvaneEffects/EffectsConstants.h>
#include <TirvaneEffects/ModelEffectPreset/IItemModelEffectPreset.h>
#include <TirvaneEffects/ModelEffectPreset/ItemModelTexturesEffectPreset.h>
#include <TirvaneEffects/ModelEffectPreset/ModelEffectPreset.h>
#include <TirvaneEffects/PreviewGenerator.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <FormatInfo/Serialization/ISerializerCollection.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

#include <set>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {
namespace {

using namespace Testing;
using Roles = ModelEffectPreset::Roles;
using GroupRoles = ModelEffectPresetGroup::Roles;

// A group read from JSON text, as the loader hands it over.
void AddGroup(ModelEffectPresetGroup& model, const std::string& json)
{
    const SP<const RudidUtil::ISerializer> group = Node(json);
    model.ParseGroup(group->ReadString("name", std::string()), group->GetCollection("items"), group);
}

const char* const SEPIA_ITEM = R"({"keyEffectItem": {"name": "EFFECT_SEPIA", "data": {"Threshold": 0.3}}})";
const char* const VIBRANCE_ITEM =
    R"({"keyEffectItem": {"name": "EFFECT_VIBRANCE", "data": {"Strength": 10}}})";

std::string Item(const std::string& fields, const std::string& effect = SEPIA_ITEM)
{
    return "{" + fields + R"(, "settings": {"keyEffectsCollection": [)" + effect + "]}}";
}

// Two groups: "One" (blend intensity) with A, B (no id: "B name", popular) and a filter without
// intensity; "Two" with A again (other content) and C (slider).
std::unique_ptr<ModelEffectPresetGroup> SmallGallery()
{
    auto model = std::make_unique<ModelEffectPresetGroup>();
    AddGroup(*model,
             R"({"name": "One", "intensity": {"type": 1, "blendSetting": {"value": 80}}, "items": [)" +
                 Item(R"("name": "A name", "id": "A")") + "," +
                 Item(R"("name": "B name", "popular": true)", VIBRANCE_ITEM) + "," +
                 Item(R"("name": "Plain", "intensity": {"type": 0})") + "]}");
    AddGroup(*model,
             R"({"name": "Two", "items": [)" + Item(R"("name": "A other", "id": "A")", VIBRANCE_ITEM) + "," +
                 Item(R"("name": "C", "intensity": {"type": 2, "sliderSetting": {"name": "EFFECT_VIBRANCE",
                      "data": {"begin": 0, "end": 100, "variables": [{"setting": "Strength", "begin": 0,
                      "end": 40}]}}})",
                      VIBRANCE_ITEM) +
                 "]}");
    model->AddSpecialGroups();
    return model;
}

IItemModelEffectPreset* Preset(QAbstractItemModel& presets, int row)
{
    return presets.index(row, 0).data(Roles::PresetRole).value<IItemModelEffectPreset*>();
}

// A row's thumbnail once the generator has rendered it in the background.
QPixmap ArrivedPreview(const QModelIndex& index, PreviewGenerator& generator)
{
    index.data(ModelEffectPreset::PreviewRole);
    generator.WaitForRenders();
    QCoreApplication::sendPostedEvents();
    return index.data(ModelEffectPreset::PreviewRole).value<QPixmap>();
}

std::vector<QString> Ids(QAbstractItemModel& presets)
{
    std::vector<QString> ids;
    for (int row = 0; row < presets.rowCount(); ++row)
        ids.push_back(presets.index(row, 0).data(Roles::PresetIdRole).toString());
    return ids;
}

// The shipped gallery: groups in order with their sizes, the popular ten, the special groups first and
// the development group left out; every filter renders a thumbnail of a document.
TEST(ShippedGalleryTest, GroupsAndFiltersAsShipped)
{
    const std::unique_ptr<ModelEffectPresetGroup> gallery = ShippedGallery();
    struct Group
    {
        const char* name;
        int size;
    };
    const std::vector<Group> expected = {
        {"All effects", 114},    {"Favourite effects", 0}, {"Popular effects", 10}, {"Classic", 18},
        {"Colored Glasses", 36}, {"Textures", 12},         {"Vignette", 10},        {"Art", 9},
        {"Vintage", 6},          {"LightLeaks", 7},        {"ColorFantasy", 10},    {"Creative", 6}};
    ASSERT_EQ(gallery->rowCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < gallery->rowCount(); ++row) {
        SCOPED_TRACE(expected[row].name);
        EXPECT_EQ(gallery->index(row, 0).data(GroupRoles::GroupNameRole).toString(), expected[row].name);
        EXPECT_EQ(GroupPresets(*gallery, row)->rowCount(), expected[row].size);
        EXPECT_FALSE(gallery->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull())
            << "own artwork";
    }
    QAbstractItemModel& popular = *GroupPresets(*gallery, 2);
    std::set<QString> popularIds;
    for (const QString& id : Ids(popular))
        popularIds.insert(id);
    for (const char* id : {"Dramatic", "Lomo", "Grayscale", "VignetteFilter1", "LightLeaks1"})
        EXPECT_EQ(popularIds.count(id), 1u) << id;

    // Every filter renders on a document (the textures once their pictures are there).
    auto document = std::make_shared<FiltersDocument>();
    PreviewGenerator generator;
    generator.SetWorkspaceController(document);
    QAbstractItemModel& all = *GroupPresets(*gallery, 0);
    all.setData(QModelIndex(), QVariant::fromValue(static_cast<QObject*>(&generator)),
                Roles::PreviewGeneratorRole);
    for (int row = 0; row < all.rowCount(); ++row) {
        IItemModelEffectPreset* preset = Preset(all, row);
        SCOPED_TRACE(preset->GetId());
        if (preset->IsDownloadable())
            preset->SetDownloadedResource(QCoreApplication::applicationDirPath().toStdString());
        const QPixmap thumbnail = ArrivedPreview(all.index(row, 0), generator);
        EXPECT_EQ(thumbnail.size(), QSize(210, 140));
    }
}

// A filter whose effect cannot run is left out of every group; the others stay.
TEST(ShippedGalleryTest, UnavailableEffectHidesExactlyItsFilters)
{
    const std::unique_ptr<ModelEffectPresetGroup> gallery = ShippedGallery([](const std::string& id) {
        return id != "EFFECT_SEPIA" && ModelEffectPresetGroup::IsEffectRunnable(id);
    });
    QAbstractItemModel& classic = *GroupPresets(*gallery, GroupRow(*gallery, "Classic"));
    EXPECT_EQ(classic.rowCount(), 16);
    const std::vector<QString> ids = Ids(classic);
    for (const char* hidden : {"Sepia", "Nostalgic"})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), hidden), 0) << hidden;
    EXPECT_EQ(GroupPresets(*gallery, 0)->rowCount(), 112);
}

// The edges of reading items: the id defaults to the name, a shared id is one object with the first
// content, a missing intensity is none.
TEST(ModelEffectPresetGroupTest, ReadingItems)
{
    const std::unique_ptr<ModelEffectPresetGroup> gallery = SmallGallery();
    QAbstractItemModel& one = *GroupPresets(*gallery, GroupRow(*gallery, "One"));
    QAbstractItemModel& two = *GroupPresets(*gallery, GroupRow(*gallery, "Two"));
    EXPECT_EQ(Ids(one), (std::vector<QString>{"A", "B name", "Plain"}));
    EXPECT_EQ(Ids(two), (std::vector<QString>{"A", "C"}));
    EXPECT_EQ(Preset(one, 0), Preset(two, 0)) << "one filter object for one id";
    EXPECT_EQ(Preset(two, 0)->GetName(), "A name") << "the first definition wins";
    EXPECT_EQ(GroupPresets(*gallery, 0)->rowCount(), 4);

    struct Case
    {
        QAbstractItemModel* presets;
        int row;
        bool hasIntensity;
    };
    for (const Case& c : {Case{&one, 0, true}, Case{&one, 2, false}, Case{&two, 1, true}}) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(c.presets->index(c.row, 0).data(Roles::HasIntensityRole).toBool(), c.hasIntensity);
    }
    EXPECT_EQ(one.index(0, 0).data(Roles::IntensityValueRole).toInt(), 80);
    EXPECT_EQ(Preset(one, 0)->GetPreviewPolicy().padColor, PREVIEW_PADDING_COLOR);
}

// Which requests answer for an index outside the rows, and with what.
TEST(ModelEffectPresetTest, RequestsOutsideTheRows)
{
    const std::unique_ptr<ModelEffectPresetGroup> gallery = SmallGallery();
    QAbstractItemModel& one = *GroupPresets(*gallery, GroupRow(*gallery, "One"));
    PreviewGenerator generator;
    EffectApplier applier;
    one.setData(QModelIndex(), QVariant::fromValue(static_cast<QObject*>(&generator)),
                Roles::PreviewGeneratorRole);
    one.setData(QModelIndex(), QVariant::fromValue(static_cast<QObject*>(&applier)), Roles::ApplierRole);
    for (int role = Roles::PresetRole; role <= Roles::DownloadableObjectRole; ++role) {
        SCOPED_TRACE(role);
        const QVariant answer = one.data(QModelIndex(), role);
        EXPECT_EQ(answer.isValid(), role == Roles::AppliedRowRole || role == Roles::PreviewSizeRole);
    }
    EXPECT_EQ(one.data(QModelIndex(), Roles::AppliedRowRole).toInt(), 3) << "rowCount when none is applied";
    EXPECT_EQ(one.data(QModelIndex(), Roles::PreviewSizeRole).toSize(), QSize(210, 140));
    EXPECT_FALSE(one.removeRows(2, 2));
    EXPECT_FALSE(one.removeRows(-1, 1));
    EXPECT_FALSE(one.removeRows(3, 1));
    EXPECT_TRUE(one.removeRows(2, 1));
    EXPECT_EQ(one.rowCount(), 2);
    EXPECT_FALSE(one.flags(one.index(0, 0)) & Qt::ItemIsSelectable);
}

class ModelOnDocumentTest : public ::testing::Test
{
protected:
    ModelOnDocumentTest()
    {
        for (auto* user : std::initializer_list<IWorkspaceUser*>{&applier, &tracker, &generator})
            user->SetWorkspaceController(document);
    }

    QAbstractItemModel& Show(const QString& group)
    {
        const int row = GroupRow(*gallery, group);
        gallery->setData(QModelIndex(), row, GroupRoles::CurrentGroupRole);
        QAbstractItemModel& presets = *GroupPresets(*gallery, row);
        presets.setData(QModelIndex(), QVariant::fromValue(static_cast<QObject*>(&applier)),
                        Roles::ApplierRole);
        presets.setData(QModelIndex(), QVariant::fromValue(static_cast<QObject*>(&generator)),
                        Roles::PreviewGeneratorRole);
        presets.setData(QModelIndex(), QVariant::fromValue(&tracker), Roles::EventTrackerRole);
        return presets;
    }

    std::shared_ptr<FiltersDocument> document = std::make_shared<FiltersDocument>();
    std::unique_ptr<ModelEffectPresetGroup> gallery = SmallGallery();
    EffectApplier applier;
    EffectEventTracker tracker;
    PreviewGenerator generator;
};

// Applying marks the filter, tracks the click with the group's display name and the untranslated
// filter name; while the drawer is locked nothing is marked and the model says no.
TEST_F(ModelOnDocumentTest, ApplyReportsWhetherItApplied)
{
    QAbstractItemModel& one = Show("One");
    applier.OnCoreDrawerLock(true);
    EXPECT_FALSE(one.setData(one.index(0, 0), QVariant(), Roles::ApplyRole));
    EXPECT_FALSE(one.index(0, 0).data(Roles::ApplyRole).toBool());
    EXPECT_EQ(document->statistics.Count(DovizIded::IStatisticsEventHandler::NAME_EFFECT_CLICK), 0u);

    applier.OnCoreDrawerLock(false);
    EXPECT_TRUE(one.setData(one.index(0, 0), QVariant(), Roles::ApplyRole));
    EXPECT_TRUE(one.index(0, 0).data(Roles::ApplyRole).toBool());
    EXPECT_EQ(one.data(QModelIndex(), Roles::AppliedRowRole).toInt(), 0);
    ASSERT_EQ(document->statistics.Count(DovizIded::IStatisticsEventHandler::NAME_EFFECT_CLICK), 1u);
    const auto& parameters = document->statistics.events.back().second;
    EXPECT_EQ(parameters.at(DovizIded::IStatisticsEventHandler::KEY_EFFECT_GROUP), "One");
    EXPECT_EQ(parameters.at(DovizIded::IStatisticsEventHandler::KEY_EFFECT_NAME), "A name");

    // The same intensity again sends nothing.
    document->drawer->calls.clear();
    EXPECT_TRUE(one.setData(one.index(0, 0), 50, Roles::IntensityChangeRole));
    EXPECT_FALSE(one.setData(one.index(0, 0), 50, Roles::IntensityChangeRole));
    EXPECT_EQ(
        std::count(document->drawer->calls.begin(), document->drawer->calls.end(), "PaintEffect(false)"), 1);
    EXPECT_TRUE(one.setData(QModelIndex(), 50, Roles::IntensityChangeEndRole));

    // Confirm through the group model: the applied row of the current group.
    EXPECT_TRUE(gallery->setData(QModelIndex(), QVariant(), GroupRoles::ConfirmAppliedRole));
    EXPECT_FALSE(one.index(0, 0).data(Roles::ApplyRole).toBool());
    EXPECT_FALSE(gallery->setData(QModelIndex(), QVariant(), GroupRoles::ResetAppliedRole)) << "none applied";
}

// Favourites: a new one lands in model order, unmarking removes exactly its row, and they are written
// and read back by id.
TEST_F(ModelOnDocumentTest, FavouritesFollowModelOrder)
{
    QAbstractItemModel& one = Show("One");
    const int favourites = GroupRow(*gallery, "Favourite effects");
    EXPECT_TRUE(one.setData(one.index(2, 0), true, Roles::FavouriteRole));
    EXPECT_TRUE(one.setData(one.index(0, 0), true, Roles::FavouriteRole));
    EXPECT_EQ(Ids(*GroupPresets(*gallery, favourites)), (std::vector<QString>{"A", "Plain"}));
    EXPECT_TRUE(one.setData(one.index(2, 0), false, Roles::FavouriteRole));
    EXPECT_EQ(Ids(*GroupPresets(*gallery, favourites)), (std::vector<QString>{"A"}));
    EXPECT_EQ(document->statistics.Count(DovizIded::IStatisticsEventHandler::NAME_EFFECT_FAVORITES_ADDED),
              2u);
    EXPECT_EQ(document->statistics.Count(DovizIded::IStatisticsEventHandler::NAME_EFFECT_FAVORITES_REMOVED),
              1u);

    const SP<RudidUtil::SerializerString> stored = RudidUtil::SerializerString::Create();
    gallery->Serialize(stored);
    const std::unique_ptr<ModelEffectPresetGroup> next = SmallGallery();
    next->ParseAdditionalInfo(SP<const RudidUtil::ISerializer>(Node(stored->ToString())));
    next->AddSpecialGroups();
    EXPECT_EQ(Ids(*GroupPresets(*next, GroupRow(*next, "Favourite effects"))), (std::vector<QString>{"A"}));
}

// Activation from the document: an empty id clears every applied flag and refreshes only the current
// group; a filter of another group announces that group.
TEST_F(ModelOnDocumentTest, ActivationFromTheDocument)
{
    QAbstractItemModel& one = Show("One");
    QAbstractItemModel& two = *GroupPresets(*gallery, GroupRow(*gallery, "Two"));
    ASSERT_TRUE(one.setData(one.index(0, 0), QVariant(), Roles::ApplyRole));

    QSignalSpy oneChanged(&one, &QAbstractItemModel::dataChanged);
    QSignalSpy twoChanged(&two, &QAbstractItemModel::dataChanged);
    QSignalSpy activated(gallery.get(), &ModelEffectPresetGroup::activateGroup);
    gallery->setData(QModelIndex(), QVariant::fromValue(ModelEffectPresetGroup::PresetParam()),
                     GroupRoles::ActivatePresetRole);
    EXPECT_FALSE(Preset(one, 0)->IsApply());
    EXPECT_EQ(oneChanged.count(), 1);
    EXPECT_EQ(twoChanged.count(), 0);
    EXPECT_EQ(activated.count(), 0);

    DovizIded::EffectsSettings documentEffects;
    documentEffects.SetEffects(Preset(two, 1)->GetEffectInfoInternal());
    gallery->ActivatePreset("C", documentEffects);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.front().front().value<QModelIndex>().row(), GroupRow(*gallery, "All effects"));
    EXPECT_TRUE(Preset(two, 1)->IsApply());
}

// Random picks never take the excluded id nor a texture filter without its pictures; with no candidate
// the request says no.
TEST_F(ModelOnDocumentTest, RandomPicks)
{
    auto model = std::make_unique<ModelEffectPresetGroup>();
    AddGroup(*model,
             R"({"name": "Mixed", "items": [)" + Item(R"("name": "Kept")") + "," +
                 Item(R"("name": "Excluded")") + "," +
                 Item(R"("name": "Pictureless", "controller": "textures")",
                      R"({"keyEffectItem": {"name": "EFFECT_TEXTURE", "data": {"TEXTURE": "Stars"}}})") +
                 "]}");
    gallery = std::move(model);
    QAbstractItemModel& mixed = Show("Mixed");
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(
            gallery->setData(QModelIndex(), QStringLiteral("Excluded"), GroupRoles::RandomPresetRole));
        EXPECT_EQ(applier.GetId(), "Kept");
    }
    ASSERT_TRUE(gallery->ActivateRandomPreset("Kept"));
    EXPECT_EQ(applier.GetId(), "Excluded");
    EXPECT_FALSE(Preset(mixed, 2)->IsAvailable());

    auto lone = std::make_unique<ModelEffectPresetGroup>();
    AddGroup(*lone, R"({"name": "Lone", "items": [)" + Item(R"("name": "Kept")") + "]}");
    EXPECT_FALSE(lone->setData(QModelIndex(), QStringLiteral("Kept"), GroupRoles::RandomPresetRole));
}

// Texture filters: available once their folder is known; without a texture effect they are never
// available and a folder is ignored; plain filters take no folder.
TEST(ItemModelEffectPresetTest, TextureFolders)
{
    const auto texture = Node(Item(
        R"("name": "T")", R"({"keyEffectItem": {"name": "EFFECT_TEXTURE", "data": {"TEXTURE": "Stars"}}})"));
    ItemModelTexturesEffectPreset withTexture(texture, nullptr);
    EXPECT_TRUE(withTexture.IsDownloadable());
    EXPECT_FALSE(withTexture.IsAvailable());
    withTexture.SetDownloadedResource("/some/folder");
    EXPECT_TRUE(withTexture.IsAvailable());

    ItemModelTexturesEffectPreset withoutTexture(Node(Item(R"("name": "U")")), nullptr);
    EXPECT_FALSE(withoutTexture.IsAvailable());
    withoutTexture.SetDownloadedResource("/some/folder");
    EXPECT_FALSE(withoutTexture.IsAvailable());

    ItemModelEffectPreset plain(Node(Item(R"("name": "P")")), nullptr);
    EXPECT_TRUE(plain.IsAvailable());
    EXPECT_FALSE(plain.IsDownloadable());
    plain.SetDownloadedResource("/some/folder");
}

// A texture filter, once its pictures' folder is known, lays its picture over the photo.
TEST_F(ModelOnDocumentTest, TextureFilterChangesThePhoto)
{
    gallery = ShippedGallery();
    QAbstractItemModel& textures = Show("Textures");
    IItemModelEffectPreset* stars = Preset(textures, 0);
    ASSERT_EQ(stars->GetId(), "Stars");
    EXPECT_FALSE(stars->IsAvailable());
    stars->SetDownloadedResource(QCoreApplication::applicationDirPath().toStdString());
    ASSERT_TRUE(stars->IsAvailable());
    const QImage before =
        document->GetImageUtils().FrameToImage(document->real->GetTirvaneDrawer()->GetCurrentFrame());
    ASSERT_TRUE(textures.setData(textures.index(0, 0), QVariant(), Roles::ApplyRole));
    const QImage after =
        document->GetImageUtils().FrameToImage(document->real->GetTirvaneDrawer()->GetCurrentFrame());
    EXPECT_NE(before, after);
}

// The thumbnail of every texture filter shows its picture over the photo, before and after its pictures
// have been fetched.
TEST_F(ModelOnDocumentTest, TextureThumbnailsShowTheirPicture)
{
    gallery = ShippedGallery();
    QAbstractItemModel& textures = Show("Textures");
    ASSERT_GT(textures.rowCount(), 0);
    const IItemModelEffectPreset* first = Preset(textures, 0);
    const QImage plain =
        generator.GetPreview(DovizIded::EffectsSettings(), first->GetPreviewPolicy()).toImage();
    ASSERT_EQ(plain.size(), QSize(210, 140));
    // The share of the thumbnail's pixels that differ from the plain photo's.
    const auto changed = [&plain](const QImage& image) {
        int count = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                const QColor a = plain.pixelColor(x, y);
                const QColor b = image.pixelColor(x, y);
                if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                        std::abs(a.blue() - b.blue()) >
                    12)
                    ++count;
            }
        }
        return static_cast<double>(count) / (plain.width() * plain.height());
    };
    for (int row = 0; row < textures.rowCount(); ++row) {
        IItemModelEffectPreset* preset = Preset(textures, row);
        SCOPED_TRACE(preset->GetId());
        const QImage before = ArrivedPreview(textures.index(row, 0), generator).toImage();
        ASSERT_EQ(before.size(), plain.size());
        EXPECT_GT(changed(before), 0.05);
        preset->SetDownloadedResource(QCoreApplication::applicationDirPath().toStdString());
        // The filter's effects changed: its thumbnail is another one.
        const QImage after = ArrivedPreview(textures.index(row, 0), generator).toImage();
        EXPECT_GT(changed(after), 0.05);
    }
}

// The picture a texture filter lays over the photo once fetched (the copy shipped beside the program) is
// the one its thumbnail shows (the texture effect's own picture).
TEST(ShippedGalleryTest, ShippedTexturesAreTheThumbnailsPictures)
{
    for (const char* name : {"Stars", "NightLights", "BokehNew", "Bokeh", "Sunshine", "Hearts", "Metal",
                             "Grunge", "Grungy", "Paper", "VintageGrunge", "Water"}) {
        SCOPED_TRACE(name);
        QFile shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/%1.png").arg(name));
        QFile own(QStringLiteral(":/texture/%1").arg(name));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        ASSERT_TRUE(own.open(QIODevice::ReadOnly));
        EXPECT_EQ(shipped.readAll(), own.readAll());
    }
}

// Group icons: the picture for normal and disabled, outlined in green for selected and active.
TEST(ModelEffectPresetGroupTest, IconsOutlinedWhenSelectedOrActive)
{
    EXPECT_TRUE(ModelEffectPresetGroup::ToIcon(QPixmap()).isNull());
    QPixmap picture(20, 10);
    picture.fill(Qt::black);
    const QIcon icon = ModelEffectPresetGroup::ToIcon(picture);
    struct Case
    {
        QIcon::Mode mode;
        bool outlined;
    };
    for (const Case& c : {Case{QIcon::Normal, false}, Case{QIcon::Disabled, false},
                          Case{QIcon::Selected, true}, Case{QIcon::Active, true}}) {
        SCOPED_TRACE(c.mode);
        const QImage image = icon.pixmap(QSize(20, 10), c.mode, QIcon::Off).toImage();
        const QColor corner = image.pixelColor(0, 5);
        EXPECT_EQ(corner.green() > 60, c.outlined) << corner.name().toStdString();
        EXPECT_EQ(image.pixelColor(10, 5), QColor(Qt::black));
    }
}

}  // namespace
}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
