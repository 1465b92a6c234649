/*
 * Checks the painter settings classes as data, with no document or drawing involved: creation by
 * class id, cloning, equality, serialization and defaults. Several tests loop over the ids the
 * factory reports, create a painter with Make, move it off its defaults with ChangeFields and, for
 * serialization, send it through Write and ReadBack. A newly registered class enters those loops
 * by itself, but its own fields are covered only once ChangeFields has a branch for them. The
 * class count and the table of defaults have to be extended by hand. No state is shared between
 * the tests.
 */
#include <EditCore/Effects/TintTemperatureSettings.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Painters/SettingsBrush.h>
#include <EditCore/Painters/SettingsPainterClone.h>
#include <EditCore/Painters/SettingsPainterColorBrush.h>
#include <EditCore/Painters/SettingsPainterEdgeRemove.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderWithBrush.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderWithErase.h>
#include <EditCore/Painters/SettingsPainterEffectBrush.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageBlendSource.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageOneInput.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageTwoInput.h>
#include <EditCore/Painters/SettingsPainterFace.h>
#include <EditCore/Painters/SettingsPainterFactory.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectBrush.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectEraser.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectLasso.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectPolygon.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectRectangle.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectWand.h>
#include <EditCore/Painters/SettingsPainterSelBrush.h>
#include <EditCore/Painters/SettingsPainterSelBrushBackgroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelBrushForegroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelBrushRefineRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelEraser.h>
#include <EditCore/Painters/SettingsPainterSelEraserRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelLasso.h>
#include <EditCore/Painters/SettingsPainterSelPolygon.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundErase.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundSelect.h>
#include <EditCore/Painters/SettingsPainterSelWand.h>

#include <FormatInfo/Serialization/SerializerString.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

// An unknown id makes the factory throw rather than return null, so the tests use the result
// without checking it.
ISettingsPainter::Ptr Make(const std::string& classId)
{
    return SettingsPainterFactory::Create(classId);
}

// Gives every field of every part the painter has a value away from its default.
void ChangeFields(ISettingsPainter& painter)
{
    // The branches are independent ifs, not a chain: a painter goes through each one whose class
    // it is or derives from, and a failed cast just skips the branch.
    if (auto* p = dynamic_cast<SettingsPainter*>(&painter)) {
        p->SetCurrentTool(IToolsId::Retouch);
        p->SetPreserveToolIdOnUndo(true);
        p->SetDrawingToolName("brushTool");
        StatisticSettings statistics("eventName", {{"key", "value"}});
        statistics.SetSubName("item");
        statistics.SetOnce(true);
        p->SetStatisticSettings(statistics);
        p->SetAutomaticMark("AutomaticRecognition");
    }
    if (auto* p = dynamic_cast<SettingsPainterEffectsPackage*>(&painter)) {
        p->SetPackageName("adjust");
        p->SetPresetId("preset 7");
        p->SetRunFlag(true);
        p->SetFurtherFlag(1, true);
        p->SetFurtherValue(3, -4);
    }
    if (auto* p = dynamic_cast<SettingsPainterEffectsPackageWithBrush*>(&painter)) {
        // A new effect object is made on each call, so two painters changed here hold different
        // objects and compare equal only if the comparison goes by content.
        auto vibrance = SP<VibranceSettings>(new VibranceSettings());
        vibrance->GetSettings().Strength = 33;
        p->SetEffectSettings(vibrance);
        p->SetTag("tag");
    }
    if (auto* p = dynamic_cast<SettingsPainterSelSmooth*>(&painter)) {
        p->SetSmoothRadius(3);
        p->SetSmoothLevel(5);
        // The flag is flipped, not set, because its default depends on the class: it is on for
        // SettingsPainterOneInputEffectEraser and off for the other selection painters. For the
        // same reason a second call on one painter would bring the default back.
        p->SetErase(!p->IsErase());
        // All three arguments differ from the default initializer, which has 1, the color (31,
        // 132, 204, 120) and false. Opacity and target size are not constructor arguments and are
        // set separately.
        Blender::IBlender::Initializer initializer(0, Proc::Color(1, 2, 3, 4), true);
        initializer.SetOpacity(77);
        initializer.SetTargetSize(640, 480);
        p->SetBlenderInitializer(initializer);
    }
    // These values must stay away from the wand's defaults of 4, 0 and 10, or the read-back test
    // could not tell that they were not written. That test also searches the written text for
    // "88", so no other value set in this function may contain those digits.
    if (auto* p = dynamic_cast<SettingsPainterSelWand*>(&painter)) {
        p->SetConnectivity(8);
        p->SetCleanupMorphology(
            Proc::SettingsEffectMorphology(Proc::SettingsEffectMorphology::OPERATION_DILATE, 2,
                                           Proc::SettingsEffectMorphology::KERNEL_RECT, 2));
        p->SetFillFlags(1);
        p->SetTolerance(88);
    }
    if (auto* p = dynamic_cast<SettingsPainterSelBrushNonIndexed*>(&painter))
        p->SetIntensity(42);
    if (auto* p = dynamic_cast<SettingsPainterSelCommonRemoveBackground*>(&painter))
        p->SetSmoothingLevel(7);
    if (auto* p = dynamic_cast<SettingsPainterEffectBlenderBase*>(&painter)) {
        // The effect and the package names travel inside one EffectsSettings, so this branch also
        // covers a nested object with a package of its own.
        EffectsSettings settings(IEffectSettings::ConstPtr(new TintTemperatureSettings()));
        settings.GetPackage().SetName("retouch");
        settings.GetPackage().SetItemName("lipstick");
        p->SetEffectsSettings(settings);
    }
    if (auto* p = dynamic_cast<SettingsPainterOneInputEffectRectangle*>(&painter))
        p->SetRadius(25);
    if (auto* p = dynamic_cast<SettingsPainterClone*>(&painter))
        p->SetSourceOffset(-12, 30);
    if (auto* p = dynamic_cast<SettingsPainterEffectBrush*>(&painter)) {
        p->SetPackageName("retouch");
        p->SetItemName("glareRemove");
        p->SetStepIndex(4);
    }
    if (auto* p = dynamic_cast<SettingsPainterEdgeRemove*>(&painter)) {
        p->SetPackageName("retouch");
        p->SetItemName("wrinkles");
    }
    if (auto* p = dynamic_cast<SettingsPainterFace*>(&painter)) {
        p->SetPackageName("retouch");
        p->SetItemName("faceShape");
        p->SetApply(true);
        p->SetEffect(IEffectSettings::Ptr(new VibranceSettings()));
        // One filled face and one empty face give the active index 1 an entry to refer to, and
        // keep it away from its default of -1.
        Proc::Face face;
        face.outline.points = {{1, 2}, {3, 4}, {5, 6}};
        face.eyes.first.point = {10, 11};
        p->SetFaces({face, Proc::Face()});
        p->SetActiveFace(1);
    }
}

// The painter is written as a named object under the key "painter"; ReadBack looks for the same
// key, so the two have to change together.
std::string Write(const ISettingsPainter& painter)
{
    const SP<RudidUtil::SerializerString> serializer = RudidUtil::SerializerString::Create();
    serializer->WriteObject("painter", painter);
    return serializer->ToString();
}

// The class to create is taken from the text itself, so the caller does not say what it expects
// and has to check the class id. The result is null if the node is absent, and an unknown class
// name throws.
ISettingsPainter::Ptr ReadBack(const std::string& text)
{
    return SettingsPainterFactory::Read(RudidUtil::SerializerString::Create(text), "painter");
}

// The cast also accepts classes derived from SettingsPainterSelWand, so those take the wand's path
// in the read-back test as well.
bool IsWand(const ISettingsPainter& painter)
{
    return dynamic_cast<const SettingsPainterSelWand*>(&painter) != nullptr;
}

TEST(PainterSettingsTest, EveryClassStartsEmptyAndClonesIntoAnIndependentPainter)
{
    const std::vector<std::string> ids = SettingsPainterFactory::GetClassIds();
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    // The number is fixed so that a class dropped from the factory is noticed; the loops over the
    // ids would merely run fewer times and still pass.
    EXPECT_EQ(ids.size(), 29u);
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        const ISettingsPainter::Ptr painter = Make(id);
        EXPECT_EQ(painter->GetClassId(), id);
        // The returned pointer is the one owner: a reference kept by the factory would show as a
        // higher count.
        EXPECT_EQ(painter->GetRefCount(), 1);
        EXPECT_EQ(painter->GetCurrentToolID(), IToolsId::NoTool);
        EXPECT_TRUE(painter->GetDrawingToolName().empty());
        EXPECT_EQ(painter->GetStatisticSettings(), StatisticSettings());

        ChangeFields(*painter);
        const ISettingsPainter::Ptr clone = painter->Clone();
        EXPECT_EQ(clone->GetClassId(), id);
        // The count must start afresh in a clone. Copied along with the other fields, it would
        // exceed the number of owners and the clone would never be freed.
        EXPECT_EQ(clone->GetRefCount(), 1);
        EXPECT_TRUE(*clone == *painter);

        // The clone keeps its state when the source changes again, and the other way round.
        const ISettingsPainter::Ptr fresh = Make(id);
        // The source is about to change, so a second painter put through the same calls stands for
        // the state it had when it was cloned. This works because ChangeFields gives the same
        // result whenever it starts from the defaults.
        ChangeFields(*fresh);
        painter->SetDrawingToolName("other");
        painter->SetCurrentTool(IToolsId::Text);
        EXPECT_TRUE(*clone == *fresh);
        EXPECT_FALSE(*clone == *painter);
    }
}

TEST(PainterSettingsTest, PaintersOfTwoClassesAreUnequalAndTheTypedComparisonRefusesEach)
{
    const std::vector<std::string> ids = SettingsPainterFactory::GetClassIds();
    for (const std::string& a : ids) {
        // Both orders of each pair are tried, 29 * 28 = 812 in all, because the left operand's
        // class decides how the comparison is done.
        for (const std::string& b : ids) {
            if (a == b)
                continue;
            SCOPED_TRACE(a + " / " + b);
            const ISettingsPainter::Ptr first = Make(a);
            const ISettingsPainter::Ptr second = Make(b);
            // Starting from true makes the next check fail as well if the comparison throws and
            // leaves the variable unassigned.
            bool equal = true;
            EXPECT_NO_THROW(equal = (*first == *second));
            EXPECT_FALSE(equal);
            // Called directly, the typed comparison reports a foreign class with an exception,
            // while operator== answers false for the same pair. Related classes count too: where
            // one derives from the other, a cast to the base alone would succeed, and the pair
            // still has to be refused.
            EXPECT_THROW(first->IsEqualTo(*second), std::bad_cast);
        }
    }
}

TEST(PainterSettingsTest, EveryClassReadsBackWhatItWrote)
{
    for (const std::string& id : SettingsPainterFactory::GetClassIds()) {
        SCOPED_TRACE(id);
        const ISettingsPainter::Ptr painter = Make(id);
        ChangeFields(*painter);
        const std::string text = Write(*painter);
        const ISettingsPainter::Ptr read = ReadBack(text);
        // The lines below dereference the result, so a null must end the test here.
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetClassId(), id);
        // Whole-object equality holds for all but the wand painters, whose changed click values
        // are not in the text.
        if (!IsWand(*painter)) {
            EXPECT_TRUE(*read == *painter) << text;
            continue;
        }
        // The wand values are settings of the click: never written, read back as the defaults.
        const auto& wand = dynamic_cast<const SettingsPainterSelWand&>(*read);
        EXPECT_EQ(wand.GetConnectivity(), 4);
        EXPECT_EQ(wand.GetCleanupMorphology(),
                  Proc::SettingsEffectMorphology(Proc::SettingsEffectMorphology::OPERATION_NONE, 1,
                                                 Proc::SettingsEffectMorphology::KERNEL_RECT, 2));
        EXPECT_EQ(wand.GetFillFlags(), 0);
        EXPECT_EQ(wand.GetTolerance(), 10);
        // 88 is the tolerance set by ChangeFields; its absence from the whole text shows that the
        // value was not written under another name either.
        EXPECT_EQ(text.find("88"), std::string::npos) << text;
        // The reference is to the source painter itself. Its click values are put back to the
        // defaults in place, so that the final comparison can cover the fields that are written.
        auto& source = dynamic_cast<SettingsPainterSelWand&>(*painter);
        const SP<SettingsPainterSelWand> defaults = SettingsPainterSelWand::Create();
        source.SetConnectivity(defaults->GetConnectivity());
        source.SetCleanupMorphology(defaults->GetCleanupMorphology());
        source.SetFillFlags(defaults->GetFillFlags());
        source.SetTolerance(defaults->GetTolerance());
        EXPECT_TRUE(*read == *painter) << text;
    }
}

TEST(PainterSettingsTest, ReadingKeepsWhatTheNodeDoesNotHoldAndRefusesUnknownClasses)
{
    // An absent node is an ordinary case and gives null; a node naming a class the factory does
    // not know is an error and throws, just as creating it by id does.
    EXPECT_FALSE(SettingsPainterFactory::Read(RudidUtil::SerializerString::Create("{}"), "painter"));
    EXPECT_THROW(ReadBack(R"({"painter": {"name": "NoSuchPainter", "data": {}}})"), DovizIdedException);
    EXPECT_THROW(Make("NoSuchPainter"), DovizIdedException);

    const SP<SettingsPainterOneInputEffectRectangle> rectangle =
        SettingsPainterOneInputEffectRectangle::Create();
    rectangle->SetRadius(30);
    rectangle->SetDrawingToolName("rect");
    // Reading into an existing painter merges: the radius in the node replaces 30 with 12, and the
    // tool name, which the node lacks, stays. Code that wants only the stored values has to start
    // from a new object.
    rectangle->Deserialize(RudidUtil::SerializerString::Create(R"({"radius": 12})"));
    EXPECT_EQ(rectangle->GetRadius(), 12);
    EXPECT_EQ(rectangle->GetDrawingToolName(), "rect");
}

// One row describes one class. The -1 in a column means that the cast to that part fails, so a row
// fixes both the default value and whether the class has the part at all.
struct DefaultsCase
{
    std::string classId;
    bool blended;   // hands out a blender settings setter
    int erase;      // -1: no selection part
    int intensity;  // -1: no non-indexed part
};

TEST(PainterSettingsTest, EachFamilyHasItsDefaults)
{
    // The erase flag starts as 1 in a single row, SettingsPainterOneInputEffectEraser.
    // SettingsPainterSelSmoothRemoveBackgroundErase starts with 0 in spite of its name, so the
    // flag cannot be told from the class name.
    const std::vector<DefaultsCase> cases = {
        {SettingsPainter::CLASS_ID, false, -1, -1},
        {SettingsPainterEffectsPackageOneInput::CLASS_ID, false, -1, -1},
        {SettingsPainterEffectsPackageTwoInput::CLASS_ID, false, -1, -1},
        {SettingsPainterEffectsPackageBlendSource::CLASS_ID, false, -1, -1},
        {SettingsPainterColorBrush::CLASS_ID, true, 0, -1},
        {SettingsPainterSelWand::CLASS_ID, true, 0, -1},
        {SettingsPainterOneInputEffectStub::CLASS_ID, true, 0, -1},
        {SettingsPainterOneInputEffectBrush::CLASS_ID, true, 0, -1},
        {SettingsPainterOneInputEffectEraser::CLASS_ID, true, 1, -1},
        {SettingsPainterOneInputEffectLasso::CLASS_ID, true, 0, -1},
        {SettingsPainterOneInputEffectPolygon::CLASS_ID, true, 0, -1},
        {SettingsPainterOneInputEffectRectangle::CLASS_ID, true, 0, -1},
        {SettingsPainterOneInputEffectWand::CLASS_ID, true, 0, -1},
        {SettingsPainterSelSmoothRemoveBackgroundSelect::CLASS_ID, true, 0, -1},
        {SettingsPainterSelSmoothRemoveBackgroundErase::CLASS_ID, true, 0, -1},
        {SettingsPainterSelBrushForegroundRemoveBackground::CLASS_ID, false, -1, -1},
        {SettingsPainterSelBrushBackgroundRemoveBackground::CLASS_ID, false, -1, -1},
        {SettingsPainterSelEraserRemoveBackground::CLASS_ID, false, -1, -1},
        {SettingsPainterSelBrushRefineRemoveBackground::CLASS_ID, false, -1, -1},
        {SettingsPainterSelBrush::CLASS_ID, false, -1, -1},
        {SettingsPainterSelPolygon::CLASS_ID, false, -1, -1},
        {SettingsPainterSelLasso::CLASS_ID, false, -1, -1},
        {SettingsPainterSelEraser::CLASS_ID, false, -1, -1},
        {SettingsPainterClone::CLASS_ID, false, -1, 100},
        {SettingsPainterEffectBlenderWithBrush::CLASS_ID, false, -1, 100},
        {SettingsPainterEffectBlenderWithErase::CLASS_ID, false, -1, 100},
        {SettingsPainterEffectBrush::CLASS_ID, false, -1, -1},
        {SettingsPainterEdgeRemove::CLASS_ID, false, -1, -1},
        {SettingsPainterFace::CLASS_ID, false, -1, -1},
    };
    // Comparing the counts makes the test fail for a newly registered class until it is given a
    // row.
    EXPECT_EQ(cases.size(), SettingsPainterFactory::GetClassIds().size());
    for (const DefaultsCase& c : cases) {
        SCOPED_TRACE(c.classId);
        const ISettingsPainter::Ptr painter = Make(c.classId);
        // The const reference selects the const overload. The two overloads are overridden
        // separately, so a class could answer in one and return null from the other.
        const ISettingsPainter& constPainter = *painter;
        EXPECT_EQ(painter->GetBlenderSettingsSetter() != nullptr, c.blended);
        EXPECT_EQ(constPainter.GetBlenderSettingsSetter() != nullptr, c.blended);
        const auto* selection = dynamic_cast<const SettingsPainterSelSmooth*>(painter.get());
        EXPECT_EQ(selection ? int(selection->IsErase()) : -1, c.erase);
        if (selection) {
            // The selection part begins with the same initializer that a plain provider reports,
            // which the setter test below checks.
            EXPECT_EQ(selection->GetBlenderInitializer(),
                      Blender::IBlender::Initializer(1, Proc::Color(31, 132, 204, 120), false));
        }
        const auto* nonIndexed = dynamic_cast<const SettingsPainterSelBrushNonIndexed*>(painter.get());
        EXPECT_EQ(nonIndexed ? nonIndexed->GetIntensity() : -1, c.intensity);
        // This level has no column in the table: classes without the part are passed over, and
        // those with it must start at 0.
        if (const auto* common =
                dynamic_cast<const SettingsPainterSelCommonRemoveBackground*>(painter.get())) {
            EXPECT_EQ(common->GetSmoothingLevel(), 0);
        }
    }

    // Defaults that belong to one class are checked outside the table. The wand's values are also
    // what the read-back test expects for the fields that are not written, so a changed default
    // has to be changed in both places.
    const SP<SettingsPainterSelWand> wand = SettingsPainterSelWand::Create();
    EXPECT_EQ(wand->GetConnectivity(), 4);
    EXPECT_EQ(wand->GetCleanupMorphology(),
              Proc::SettingsEffectMorphology(Proc::SettingsEffectMorphology::OPERATION_NONE, 1,
                                             Proc::SettingsEffectMorphology::KERNEL_RECT, 2));
    EXPECT_EQ(wand->GetFillFlags(), 0);
    EXPECT_EQ(wand->GetTolerance(), 10);
    EXPECT_EQ(SettingsPainterOneInputEffectRectangle::Create()->GetRadius(), 0);
    const SP<SettingsPainterFace> face = SettingsPainterFace::Create();
    // -1 stands for no active face, since 0 would already name the first one; the brush's step
    // index below starts at -1 in the same way.
    EXPECT_EQ(face->GetActiveFace(), -1);
    EXPECT_FALSE(face->GetEffect());
    EXPECT_EQ(SettingsPainterEffectBrush::Create()->GetStepIndex(), -1);
}

TEST(PainterSettingsTest, TheBlenderSetterStoresTheWholeInitializerInPlace)
{
    const SP<SettingsPainterOneInputEffectBrush> painter = SettingsPainterOneInputEffectBrush::Create();
    Blender::IBlenderSettingsSetter* setter = painter->GetBlenderSettingsSetter();
    // The setter is the painter itself seen through a base class, so it lives as long as the
    // painter and must not be deleted separately. The static_cast matters because the base may lie
    // at another address within the object.
    ASSERT_EQ(setter, static_cast<Blender::IBlenderSettingsSetter*>(painter.get()));
    // The address is taken before the change and compared after it: a reference obtained earlier
    // must still refer to the stored initializer and show its new values.
    const Blender::IBlender::Initializer* stored = &setter->GetBlenderInitializer();

    Blender::IBlender::Initializer initializer(0, Proc::Color::Black(0), false);
    // The lower range limit and the target size are not constructor arguments; setting them shows
    // that the whole initializer is stored, not just the three basic values.
    initializer.SetRangeMin(10);
    initializer.SetTargetSize(100, 50);
    setter->SetBlenderInitializer(initializer);
    EXPECT_EQ(&setter->GetBlenderInitializer(), stored);
    EXPECT_EQ(setter->GetBlenderInitializer(), initializer);

    // Other providers keep the process-wide default.
    const Blender::IBlenderSettingsProvider plain;
    // This provider is created after the setter has run, so a write that had gone into a shared
    // default instead of the painter would show here.
    EXPECT_EQ(plain.GetBlenderInitializer(),
              Blender::IBlender::Initializer(1, Proc::Color(31, 132, 204, 120), false));
}

TEST(PainterSettingsTest, ClonesShareThePackageEffectAndTheFaceEffect)
{
    // Cloning a painter copies the pointer to its effect, not the effect, so a change made through
    // the clone's effect reaches the source too. EffectsSettings::Clone does the opposite and
    // makes effects of its own.
    const SP<SettingsPainterOneInputEffectLasso> lasso = SettingsPainterOneInputEffectLasso::Create();
    const IEffectSettings::Ptr effect(new VibranceSettings());
    lasso->SetEffectSettings(effect);
    // The starting count is read, not assumed, since both the local pointer and the painter
    // already hold the effect. In the inner scope the clone adds exactly one reference, and its
    // destruction at the brace has to give that one back.
    const long before = effect->GetRefCount();
    {
        const ISettingsPainter::Ptr clone = lasso->Clone();
        EXPECT_EQ(effect->GetRefCount(), before + 1);
        EXPECT_EQ(dynamic_cast<const SettingsPainterOneInputEffectLasso&>(*clone).GetEffectSettings(),
                  effect);
    }
    EXPECT_EQ(effect->GetRefCount(), before);
    EXPECT_EQ(lasso->GetEffectSettings(), effect);

    const SP<SettingsPainterFace> face = SettingsPainterFace::Create();
    face->SetEffect(effect);
    const ISettingsPainter::Ptr faceClone = face->Clone();
    EXPECT_EQ(dynamic_cast<const SettingsPainterFace&>(*faceClone).GetEffect(), effect);
}

TEST(PainterSettingsTest, SettingTheOwnStatisticsRecordKeepsIt)
{
    const SP<SettingsPainter> painter = SettingsPainter::Create();
    StatisticSettings statistics("name", {{"a", "1"}});
    statistics.SetEffectNames({"EFFECT_VIBRANCE"});
    painter->SetStatisticSettings(statistics);
    // If the getter returns a reference, the argument is the very record being replaced. A setter
    // that cleared its record before copying would lose the name, the parameter and the effect
    // name, which is why none of them is left empty.
    painter->SetStatisticSettings(painter->GetStatisticSettings());
    EXPECT_EQ(painter->GetStatisticSettings(), statistics);
}

TEST(PainterSettingsTest, BrushValuesStayInRange)
{
    SettingsBrush brush;
    EXPECT_EQ(brush.GetTargetIndex(), SettingsBrush::PLAIN_SELECTION);
    EXPECT_EQ(brush.GetOpacity(), 255);
    const SettingsBrush defaults;
    EXPECT_TRUE(brush == defaults);

    // Values out of range are moved to the nearest limit without an error: size 0 becomes 1,
    // softness 150 becomes 100 and opacity -3 becomes 0. Callers that need to know about the
    // correction must read the value back.
    brush.SetSize(0);
    brush.SetSoftness(150);
    brush.SetOpacity(-3);
    brush.SetTargetIndex(BrushConstants::INDEX_SELECT_BACKGROUND);
    EXPECT_EQ(brush.GetSize(), 1u);
    EXPECT_EQ(brush.GetSoftness(), 100);
    EXPECT_EQ(brush.GetOpacity(), 0);
    EXPECT_FALSE(brush == defaults);

    SettingsBrush copy(brush);
    EXPECT_TRUE(copy == brush);
    // The lower limit of the softness is tried on the copy, where -1 becomes 0. Since brush stays
    // at 100, the final comparison also shows that the two brushes are separate.
    copy.SetSoftness(-1);
    EXPECT_EQ(copy.GetSoftness(), 0);
    EXPECT_FALSE(copy == brush);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
