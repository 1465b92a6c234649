// The least a Qt widget program does to follow a slider over a photo: it reads the photo named on the
// command line whole, shows it scaled to its graphics view, and on every move of its slider scales the
// whole photo to the view's size again and shows that. Once the photo is shown it drags the slider with
// synthetic mouse events (100 moves over 2 s, there and back, each changing the value) and prints, one
// "figure <name> <value>" line each: frames_per_second (new pictures the view painted during the drag),
// move_ms (the mean time of one scaling), final_picture_ms (release to the paint of the last picture). With
// --quit it instead prints the moment it sends Ctrl+Q (quit_sent_ns) and quits on it, as the editor does.
#include "ProbeSteps.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QImageReader>
#include <QKeySequence>
#include <QMainWindow>
#include <QPixmap>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <cstring>
#include <memory>

namespace {

constexpr int MOVES = 100;
constexpr int MOVE_INTERVAL_MS = 20;

using namespace Zelbor::Bench;

// Counts the paints of the view's viewport that show another pixmap than the paint before.
class PlainPictures : public QObject, public PictureCount
{
public:
    PlainPictures(QGraphicsView& view, QGraphicsPixmapItem& item) : m_view(view), m_item(item) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == m_view.viewport() && !m_item.pixmap().isNull() &&
            m_item.pixmap().cacheKey() != m_key) {
            m_key = m_item.pixmap().cacheKey();
            ++pictures;
            lastPicture = Clock::now();
            lastWasFullFrame = true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QGraphicsView& m_view;
    QGraphicsPixmapItem& m_item;
    qint64 m_key = 0;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 2)
        GiveUp("no photo given");
    const bool quit = argc > 2 && std::strcmp(argv[2], "--quit") == 0;

    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    reader.setAutoTransform(true);
    const QImage photo = reader.read();
    if (photo.isNull())
        GiveUp("the photo could not be read");

    QMainWindow window;
    window.resize(1280, 685);
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    auto* view = new QGraphicsView(central);
    auto* scene = new QGraphicsScene(view);
    view->setScene(scene);
    auto* item = scene->addPixmap(QPixmap());
    auto* slider = new QSlider(Qt::Horizontal, central);
    slider->setRange(-100, 100);
    layout->addWidget(view);
    layout->addWidget(slider);
    window.setCentralWidget(central);
    auto* exit = new QAction(&window);
    exit->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Q));
    QObject::connect(exit, &QAction::triggered, &window, &QWidget::close);
    window.addAction(exit);

    double scalingMs = 0;
    int scalings = 0;
    const auto show = [&] {
        const Clock::time_point start = Clock::now();
        const QImage scaled =
            photo.scaled(view->viewport()->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        item->setPixmap(QPixmap::fromImage(scaled));
        scene->setSceneRect(item->boundingRect());
        scalingMs += MsBetween(start, Clock::now());
        ++scalings;
    };
    QObject::connect(slider, &QSlider::valueChanged, &window, [&] { show(); });

    PlainPictures pictures(*view, *item);
    application.installEventFilter(&pictures);
    ScenarioSteps steps;
    window.show();
    QTimer::singleShot(0, &window, show);
    steps.When(
        "the photo shown", [&] { return pictures.pictures > 0; },
        [&] {
            if (quit) {
                // Shortcuts go to the active window; without a window manager the display makes none active.
                QApplication::setActiveWindow(&window);
                PrintMoment("quit_sent_ns", Clock::now());
                QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
                return;
            }
            scalingMs = 0;
            scalings = 0;
            const int before = pictures.pictures;
            auto drag = std::make_shared<SliderDrag*>(nullptr);
            const auto released = [&, drag, before] {
                SliderDrag* made = *drag;
                const double dragMs = MsBetween(made->pressed, made->released);
                const int during = pictures.pictures - before;
                const double moveMs = scalings > 0 ? scalingMs / scalings : 0;
                WhenPictureSettles(steps, pictures, made->released, "the final picture",
                                   [made, dragMs, during, moveMs](Clock::time_point last) {
                                       PrintFigure("frames_per_second", during * 1000.0 / dragMs);
                                       PrintFigure("move_ms", moveMs);
                                       PrintFigure("final_picture_ms", MsBetween(made->released, last));
                                       Finish();
                                   });
            };
            *drag = new SliderDrag(
                *slider, ThereAndBack(*slider, MOVES), MOVE_INTERVAL_MS,
                [&window, released] { QTimer::singleShot(0, &window, released); }, &window);
            (*drag)->Start();
        });
    return QApplication::exec();
}
