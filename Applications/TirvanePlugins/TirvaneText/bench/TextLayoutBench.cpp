// The layout of a text record (TextItem::UpdateSettings) of 10, 100 and 1000 characters at 96 points in
// Cantarell, plain and with each deformation, beside Qt's own outline of the same text (addText of each
// line and one transform map); and one step of a resize grip drag (the font size for a diagonal, then
// its layout) at 100 characters.

#include <TirvaneText/SceneItems/TextItem.h>
#include <TirvaneText/SceneItems/TextMetrics.h>

#include <TirvaneUtil/Utils/EmbeddedFonts.h>

#include <EditCore/Shapes/TextInfo.h>

#include <benchmark/benchmark.h>

#include <glog/logging.h>

#include <QApplication>
#include <QFont>
#include <QPainterPath>
#include <QStringList>
#include <QTransform>

#include <cmath>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace {

using RenderingType = DovizIded::TextInfoDetails::RenderingType;

// Each benchmark calls this first. The static local makes the application on the first call only,
// as Qt allows one at a time, and keeps it to the end of the process.
void StartTextBench()
{
    static QApplication* application = [] {
        google::SetStderrLogging(google::GLOG_WARNING);
        // The platform is chosen in QApplication's constructor, so this has to be set before it;
        // offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so all
        // three are static.
        static int argc = 1;
        static char name[] = "TirvaneTextBench";
        static char* argv[] = {name, nullptr};
        auto* made = new QApplication(argc, argv);
        // Qt's font database needs the application, and the fonts have to be there before the
        // first layout is timed.
        LoadPathForFonts();
        return made;
    }();
    (void)application;
}

// Characters of a sentence, in lines of at most 40.
std::string Text(int characters)
{
    const std::string sentence = "The quick brown fox jumps over the lazy dog. ";
    std::string text;
    // The break replaces the sentence's character at that place, so the length stays exact: 100
    // characters have breaks at 39 and 79 and make three lines, the last of 20.
    for (int i = 0; i < characters; ++i)
        text += (i % 40 == 39) ? '\n' : sentence[static_cast<size_t>(i) % sentence.size()];
    return text;
}

// Passed to the benchmark as plain integers, so a run is listed by the value's position here;
// reordering them would change what the listed numbers mean.
enum Deformation
{
    None,
    Arc,
    Wave,
    FishEye,
    Shear,
    Perspective,
    RotatedLetters,
};

RenderingType Values(int characters, int deformation)
{
    RenderingType values;
    values.fontFamily = "Cantarell";
    values.fontSize = 96;
    values.text = Text(characters);
    // Each case changes one property only, so a difference from the plain run is the cost of that
    // deformation. None reaches the default and keeps the record's initial values.
    switch (deformation) {
        case Arc:
            values.deformationType = RenderingType::DeformationArc;
            values.deformationStrength = 0.5;
            break;
        case Wave:
            values.deformationType = RenderingType::DeformationWave;
            values.deformationStrength = 0.3;
            break;
        case FishEye:
            values.deformationType = RenderingType::DeformationFishEye;
            values.deformationStrength = 0.5;
            break;
        case Shear:
            values.shear.X = 0.3;
            break;
        case Perspective:
            values.projection.X = 30;
            values.projection.Y = 10;
            break;
        case RotatedLetters:
            values.letterAngle = 30;
            break;
        default:
            break;
    }
    return values;
}

// The yardstick for TextLayout: the same characters through Qt alone. Splitting into lines happens
// before the loop and is not timed.
void QtOutline(benchmark::State& state)
{
    StartTextBench();
    const QFont font(QStringLiteral("Cantarell"), 96);
    const QStringList lines = QString::fromStdString(Text(static_cast<int>(state.range(0)))).split('\n');
    int elements = 0;
    for (auto _ : state) {
        QPainterPath path;
        double y = 0;
        for (const QString& line : lines) {
            path.addText(0, y, font, line);
            y += 130;
        }
        // The scale is not 1, because mapping with an identity transform would hand the path back
        // without touching its points.
        path = QTransform::fromScale(1.01, 1.01).map(path);
        elements = path.elementCount();
        benchmark::DoNotOptimize(path);
    }
    // The outline's size from the last pass, reported so that times can be read against the number
    // of path elements.
    state.counters["elements"] = elements;
}
BENCHMARK(QtOutline)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void TextLayout(benchmark::State& state)
{
    StartTextBench();
    // Built outside the loop, so only the layout itself is timed.
    const RenderingType values = Values(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int elements = 0;
    for (auto _ : state) {
        TextItem::Layout layout = TextItem::UpdateSettings(values);
        elements = layout.path.elementCount();
        benchmark::DoNotOptimize(layout);
    }
    state.counters["elements"] = elements;
}
BENCHMARK(TextLayout)
    ->ArgNames({"chars", "deformation"})
    ->ArgsProduct({{10, 100, 1000}, {None, Arc, Wave, FishEye, Shear, Perspective, RotatedLetters}})
    ->Unit(benchmark::kMicrosecond);

// One step of a grip drag: the requested diagonal moves by a few pixels each step, there and back.
void ResizeStep(benchmark::State& state)
{
    StartTextBench();
    DovizIded::TextInfo record(DovizIded::IToolsId::Text);
    record.RenderingSettings() = Values(static_cast<int>(state.range(0)), None);
    // Done before the record goes to the item and before its width and height are read as the
    // drag's starting size.
    TextItem::UpdateRendering(record.RenderingSettings());
    TextItem item(record, nullptr);
    item.Setup(record);
    const double width = record.RenderingSettings().width;
    const double height = record.RenderingSettings().height;
    int step = 0;
    for (auto _ : state) {
        // Runs from 1.0 up to 1.1 at step 25 and back to 1.0 at step 50. Neighbouring steps differ
        // by 0.004, so no step repeats the size before it.
        const double grow = 1.0 + 0.004 * (step % 50 < 25 ? step % 50 : 50 - step % 50);
        auto& values = item.SettingsTyped().RenderingSettings();
        // Taken from the starting size, not from the last step, so the box does not drift over
        // many passes.
        values.width = width * grow;
        values.height = height * grow;
        item.UpdateFontSize();
        ++step;
    }
}
BENCHMARK(ResizeStep)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
