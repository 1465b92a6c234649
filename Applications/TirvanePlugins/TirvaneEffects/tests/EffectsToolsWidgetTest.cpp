#include "EffectsTestSupport.h"

#include <TirvaneEffects/EffectApplier.h>
#include <TirvaneEffects/ModelEffectPreset/IItemModelEffectPreset.h>
#include <TirvaneEffects/ModelEffectPreset/ModelEffectPreset.h>
#include <TirvaneEffects/UI/EffectsToolsWidget.h>
#include <TirvaneEffects/UI/Ui_EffectsToolsWidget.h>

#include <TirvanePresetsUtil/Settings/IIntensitySetting.h>

#include <TirvaneUtil/Utils/DocumentWork.h>

#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <Testing/QuestionAnswer.h>
#include <Testing/WaitForCondition.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {
namespace {

using namespace Testing;
using Zelbor::Testing::Answer;
using Zelbor::Testing::AnswerNextBox;
using Roles = ModelEffectPreset::Roles;
using GroupRoles = ModelEffectPresetGroup::Roles;

class EffectsToolsWidgetTest : public ::testing::Test
{
protected:
    EffectsToolsWidgetTest()
    {
        panel->resize(260, 700);
        panel->show();
        panel->SetWorkspaceController(document);
        QApplication::processEvents();
    }

    QAbstractItemModel& Shown() const { return *panel->Form().effectsView->model(); }

    // Applies the filter of the row of the shown group and waits for its render and for the panel to
    // follow the document.
    void ApplyRow(int row)
    {
        ASSERT_TRUE(Shown().setData(Shown().index(row, 0), QVariant(), Roles::ApplyRole));
        ASSERT_TRUE(WaitForTheWork());
        Settle();
    }

    bool WaitForTheWork() const
    {
        return Zelbor::Testing::WaitForCondition([&] { return !panel->Work().IsBusy(); }, 30000);
    }

    // Lets the drawer's frame events reach the panel.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
    }

    QString ShownGroup() const { return panel->Form().effectGroupsButton->text(); }

    // Chooses the group as the user does, through the group chooser.
    void Choose(const QString& group)
    {
        ModelEffectPresetGroup& groups = panel->GroupModel();
        panel->Form().effectGroupsButton->SetCurrentIndex(groups.index(GroupRow(groups, group), 0));
    }

    std::shared_ptr<FiltersDocument> document = std::make_shared<FiltersDocument>();
    std::unique_ptr<EffectsToolsWidget> panel =
        std::make_unique<EffectsToolsWidget>(std::weak_ptr<IPaintTool>());
};

// A fresh panel shows the popular filters; choosing a group that holds the applied filter scrolls to it.
TEST_F(EffectsToolsWidgetTest, OpensOnPopularAndScrollsToTheApplied)
{
    EXPECT_EQ(ShownGroup(), "Popular effects");
    EXPECT_EQ(Shown().rowCount(), 10);

    Choose("Classic");
    ASSERT_EQ(ShownGroup(), "Classic");
    panel->Form().effectsView->scrollToTop();
    ApplyRow(Shown().rowCount() - 2);
    panel->Form().effectsView->scrollToTop();
    Choose("Classic");
    EXPECT_GT(panel->Form().effectsView->verticalScrollBar()->value(), 0);
}

// Leaving the tool with an unconfirmed filter asks; Cancel stays, Apply confirms, Reset withdraws. With
// nothing applied, or while hidden, nothing is asked.
TEST_F(EffectsToolsWidgetTest, LeavingWithAnUnconfirmedFilterAsks)
{
    struct Case
    {
        const char* name;
        const char* press;
        int reason;
        bool accepted;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"cancel", "Cancel", 0, false,
         "Leaving the tab will discard all your changes.<br>Do you want to save changes?"},
        {"apply", "Apply", 2, true,
         "Pasting the image will discard all your changes.<br>Do you want to save changes?"},
        {"reset", "Reset", 3, true,
         "Leaving the tab will discard all your changes.<br>Do you want to save changes?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyRow(0);
        ASSERT_FALSE(panel->Applier().GetId().empty());
        const unsigned steps = document->Steps();
        Answer answer;
        answer.press = c.press;
        AnswerNextBox(answer);
        RequestResponse response;
        response.reason = c.reason;
        panel->OnRequestToolChange(response);
        EXPECT_TRUE(answer.asked);
        EXPECT_EQ(answer.title, "Attention");
        EXPECT_EQ(answer.text, c.text);
        EXPECT_EQ(response.accepted, c.accepted);
        Settle();
        if (std::string(c.press) == "Cancel") {
            EXPECT_FALSE(panel->Applier().GetId().empty());
            Shown().setData(Shown().index(0, 0), QVariant(), Roles::ResetRole);
            Settle();
        } else {
            EXPECT_TRUE(panel->Applier().GetId().empty());
            EXPECT_EQ(document->Steps(), steps + 1) << "confirmed or withdrawn as a step";
        }
    }
    RequestResponse nothingApplied;
    panel->OnRequestToolChange(nothingApplied);
    EXPECT_TRUE(nothingApplied.accepted);

    ApplyRow(0);
    panel->hide();
    RequestResponse hidden;
    panel->OnRequestToolChange(hidden);
    EXPECT_TRUE(hidden.accepted);
}

// A tile's filter renders off the interface thread: the click returns under the busy cursor with the tile
// applied, another tile meanwhile is refused, and the intensity dragged and Apply clicked meanwhile wait for
// the render, nothing painted: the drag's last step and the confirming step follow it in order. The three
// are one change: one undo gives back the photo, one redo the applied filter.
TEST_F(EffectsToolsWidgetTest, AFilterRendersOffTheInterfaceThreadAndWithItsIntensityAndApplyIsOneUndoStep)
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->real->GetTirvaneDrawer();
    const SP<DovizIded::IDovizIdedUndoBase> undo = document->GetUndoEngine();
    const int before = drawer->GetCurrentPosition();
    const QModelIndex tile = Shown().index(0, 0);
    auto* preset = tile.data(Roles::PresetRole).value<IItemModelEffectPreset*>();
    ASSERT_NE(preset, nullptr);
    const int intensity = preset->GetIntensitySettings()->Value() == 50 ? 70 : 50;

    ASSERT_TRUE(Shown().setData(tile, QVariant(), Roles::ApplyRole));
    EXPECT_TRUE(panel->Work().IsBusy());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EXPECT_TRUE(preset->IsApply());
    EXPECT_FALSE(Shown().setData(Shown().index(1, 0), QVariant(), Roles::ApplyRole)) << "refused meanwhile";
    ASSERT_TRUE(Shown().setData(tile, intensity, Roles::IntensityChangeRole));
    Shown().setData(tile, intensity, Roles::IntensityChangeEndRole);
    ASSERT_TRUE(Shown().setData(tile, QVariant(), Roles::ConfirmRole));
    EXPECT_TRUE(panel->Applier().GetId().empty());

    EXPECT_TRUE(document->drawer->painted.empty()) << "no painter run during the render";

    ASSERT_TRUE(WaitForTheWork());
    // The tiles' previews keep their own busy sign while they render (a loaded machine may still be at
    // them): no sign is left once they are done too.
    EXPECT_TRUE(
        Zelbor::Testing::WaitForCondition([] { return QApplication::overrideCursor() == nullptr; }, 30000));
    EXPECT_EQ(document->drawer->painted.size(), 1u) << "the drag's last step, once the render ended";
    const std::vector<DovizIded::EffectsSettings>& applied = document->drawer->applied;
    ASSERT_EQ(applied.size(), 2u) << "the filter, then the confirming step";
    EXPECT_EQ(applied[0].GetPackage().GetPresetId(), preset->GetId());
    const int appliedAt = drawer->GetCurrentPosition();
    EXPECT_GE(appliedAt, before + 3) << "the filter, its intensity and the confirming step";

    undo->Undo();
    EXPECT_EQ(drawer->GetCurrentPosition(), before);
    EXPECT_FALSE(undo->CanUndo());
    undo->Redo();
    EXPECT_EQ(drawer->GetCurrentPosition(), appliedAt);
    EXPECT_FALSE(undo->CanRedo());
}

// Undoing to a step of another tool marks no tile; redoing to the filter step marks it again and shows
// its group.
TEST_F(EffectsToolsWidgetTest, FollowsUndoAndRedo)
{
    Choose("Classic");
    ApplyRow(3);
    auto* applied = Shown().index(3, 0).data(Roles::PresetRole).value<IItemModelEffectPreset*>();
    ASSERT_TRUE(applied->IsApply());

    Choose("Art");
    document->GetUndoEngine()->Undo();
    ASSERT_TRUE(Zelbor::Testing::WaitForCondition([&] { return !applied->IsApply(); }, 5000));
    EXPECT_TRUE(panel->Applier().GetId().empty());

    document->GetUndoEngine()->Redo();
    ASSERT_TRUE(Zelbor::Testing::WaitForCondition([&] { return applied->IsApply(); }, 5000));
    Settle();
    EXPECT_EQ(panel->Applier().GetId(), applied->GetId());
    EXPECT_EQ(ShownGroup(), "All effects") << "the first group that holds the filter";
}

// A refresh of the whole document on a step that is not a filter returns every intensity to its default.
TEST_F(EffectsToolsWidgetTest, RefreshResetsIntensities)
{
    Choose("Classic");
    auto* preset = Shown().index(0, 0).data(Roles::PresetRole).value<IItemModelEffectPreset*>();
    const int initial = preset->GetIntensitySettings()->Value();
    preset->SetIntensity(initial == 10 ? 20 : 10);
    DovizIded::IDrawerEventHandler::DrawerEventFrame event;
    event.kind = DovizIded::IDrawerEventHandler::FrameRefresh;
    static_cast<DovizIded::IDrawerEventHandler&>(*panel).HandleFrame(event);
    ASSERT_TRUE(Zelbor::Testing::WaitForCondition(
        [&] { return preset->GetIntensitySettings()->Value() == initial; }, 5000));
}

// One wheel notch scrolls the tiles 35 pixels, down for a negative delta, up otherwise.
TEST_F(EffectsToolsWidgetTest, WheelScrollsByAStep)
{
    Choose("All effects");
    QScrollBar* bar = panel->Form().effectsView->verticalScrollBar();
    bar->setValue(100);
    QWidget* viewport = panel->Form().effectsView->viewport();
    const struct
    {
        int delta;
        int expected;
    } cases[] = {{-120, 135}, {120, 100}, {0, 65}};
    for (const auto& c : cases) {
        QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPoint(10, 10)), QPoint(),
                          QPoint(0, c.delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        EXPECT_EQ(bar->value(), c.expected) << c.delta;
    }
}

// Favourites marked in one run are there in the next; the random choice applies a filter and records
// the tab's random click.
TEST_F(EffectsToolsWidgetTest, FavouritesSurviveARestartAndRandomIsTracked)
{
    ASSERT_TRUE(Shown().setData(Shown().index(1, 0), true, Roles::FavouriteRole));
    const QString id = Shown().index(1, 0).data(Roles::PresetIdRole).toString();
    panel.reset();
    panel = std::make_unique<EffectsToolsWidget>(std::weak_ptr<IPaintTool>());
    ModelEffectPresetGroup& groups = panel->GroupModel();
    QAbstractItemModel& favourites = *GroupPresets(groups, GroupRow(groups, "Favourite effects"));
    ASSERT_EQ(favourites.rowCount(), 1);
    EXPECT_EQ(favourites.index(0, 0).data(Roles::PresetIdRole).toString(), id);

    panel->SetWorkspaceController(document);
    panel->OnSelectRandomEffect();
    EXPECT_FALSE(panel->Applier().GetId().empty());
    ASSERT_EQ(document->statistics.Count(DovizIded::IStatisticsEventHandler::RANDOM_SELECTION_CLICK), 1u);
    for (const auto& event : document->statistics.events) {
        if (event.first == DovizIded::IStatisticsEventHandler::RANDOM_SELECTION_CLICK) {
            EXPECT_EQ(event.second.at(DovizIded::IStatisticsEventHandler::KEY_TAB_NAME), "EFFECTS");
        }
    }
    // Without a paint tool or a document nothing escapes the slots.
    panel->SetWorkspaceController(std::weak_ptr<IWorkspaceController>());
    EXPECT_NO_THROW(panel->OnSelectRandomEffect());
    EXPECT_NO_THROW(panel->OnCurrentToolsChanged(2));
}

}  // namespace
}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
