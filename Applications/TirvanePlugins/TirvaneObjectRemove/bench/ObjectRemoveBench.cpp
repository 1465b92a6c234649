// Start Erasing on a 12-megapixel photo (4000 x 3000) with 5 % of it selected as one round blob, source
// distance 15: the panel's package applied to the document until its frame event has reached the
// interface thread (the undo that brings the photo back between runs is not timed), beside cv::inpaint
// with Telea's method on the whole BGR picture with the same mask and radius (the copy of the picture it
// starts from is not timed).
#include <TirvaneObjectRemove/RudidPlugin.h>
#include <TirvaneObjectRemove/UI/EraseObjectToolsWidget.h>

#include <Testing/RuntimeEffectsBench.h>

#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Painters/SettingsPainterSelBrush.h>

#include <QAbstractButton>
#include <QImage>

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include <cmath>

namespace {

using namespace Zelbor;

constexpr int WIDTH = 4000;
constexpr int HEIGHT = 3000;
constexpr double RADIUS = 15.0;

cv::Mat Photo()
{
    cv::Mat photo(HEIGHT, WIDTH, CV_8UC3);
    cv::RNG generator(3);
    cv::randu(photo, cv::Scalar::all(0), cv::Scalar::all(255));
    cv::GaussianBlur(photo, photo, cv::Size(), 6.0);
    return photo;
}

// A round blob of 5 % of the picture at its centre.
cv::Mat Blob()
{
    cv::Mat mask = cv::Mat::zeros(HEIGHT, WIDTH, CV_8U);
    const int radius = static_cast<int>(std::lround(std::sqrt(0.05 * WIDTH * HEIGHT / CV_PI)));
    cv::circle(mask, cv::Point(WIDTH / 2, HEIGHT / 2), radius, cv::Scalar(255), cv::FILLED);
    return mask;
}

// The document of the photo with the blob selected by the object removal, and its panel.
class ErasingBench
{
public:
    ErasingBench()
    {
        static Testing::ApplicationTestEnvironment* environment = [] {
            auto* made = new Testing::ApplicationTestEnvironment("ObjectRemoveBench");
            made->SetUp();
            return made;
        }();
        (void)environment;
        cv::Mat rgb;
        cv::cvtColor(Photo(), rgb, cv::COLOR_BGR2RGB);
        const QImage image(rgb.data, rgb.cols, rgb.rows, static_cast<int>(rgb.step), QImage::Format_RGB888);
        document = std::make_unique<Testing::ToolPanelDocument>(image.copy());
        document->document->RegisterDrawerEventHandler(&counter);
        plugin = Tirvane::TirvaneObjectRemove::RudidPlugin::Create({}, document->registry);
        panel.reset(plugin->items.at(0).panelFactory());
        dynamic_cast<Tirvane::IWorkspaceUser&>(*panel).SetWorkspaceController(document->document);
        panel->show();

        const cv::Mat blob = Blob();
        Conf::FrameInfo info;
        info.width = WIDTH;
        info.height = HEIGHT;
        const SP<Proc::IDataVideo> mask =
            Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_GRAY8,
                                                                                   &info);
        cv::Mat marks(HEIGHT, WIDTH, CV_8U, mask->GetPlane(0).data, mask->GetPlane(0).stride);
        marks.setTo(0);
        marks.setTo(DovizIded::IDovizIdedBrush::INDEX_SELECT_BACKGROUND, blob);
        const cv::Rect box = cv::boundingRect(blob);
        DovizIded::MaskInfo::MaskInfoEx record;
        record.SetXRange({box.x, box.x + box.width - 1});
        record.SetYRange({box.y, box.y + box.height - 1});
        const SP<DovizIded::SettingsPainterSelBrush> painter = DovizIded::SettingsPainterSelBrush::Create();
        painter->SetCurrentTool(DovizIded::IToolsId::ObjectRemove);
        record.SetSettingsPainter(painter);
        record.SetMask(mask);
        const int before = counter.frames;
        document->Drawer()->SetSelectionMask(mask, record);
        WaitForFrame(before);
        start = panel->findChild<QAbstractButton*>(QStringLiteral("startButton"));
    }
    ~ErasingBench()
    {
        panel.reset();
        plugin = nullptr;
        document->document->UnregisterDrawerEventHandler(&counter);
    }

    void WaitForFrame(int before)
    {
        while (counter.frames <= before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }

    Testing::FrameEventCounter counter;
    std::unique_ptr<Testing::ToolPanelDocument> document;
    boost::intrusive_ptr<Tirvane::IRudidPlugin> plugin;
    std::unique_ptr<QWidget> panel;
    QAbstractButton* start = nullptr;
};

void BM_DocumentStartErasingToFrameEvent(benchmark::State& state)
{
    ErasingBench bench;
    for (auto _ : state) {
        const int before = bench.counter.frames;
        bench.start->click();
        bench.WaitForFrame(before);
        state.PauseTiming();
        const int undone = bench.counter.frames;
        bench.document->document->GetUndoEngine()->Undo();
        bench.WaitForFrame(undone);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DocumentStartErasingToFrameEvent)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: OpenCV's Telea inpainting of the whole BGR picture.
void BM_OpenCvInpaintTeleaWholePicture(benchmark::State& state)
{
    const cv::Mat photo = Photo();
    const cv::Mat mask = Blob();
    cv::Mat result;
    for (auto _ : state) {
        state.PauseTiming();
        cv::Mat picture = photo.clone();
        state.ResumeTiming();
        cv::inpaint(picture, mask, result, RADIUS, cv::INPAINT_TELEA);
        benchmark::DoNotOptimize(result.data);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OpenCvInpaintTeleaWholePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
