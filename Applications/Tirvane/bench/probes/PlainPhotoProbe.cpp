// The least a Qt widget program does to show a photo: it reads the photo named on the command line with
// QImageReader, scaled to fit its main window, and shows it in a graphics view; quits at the first paint
// that shows it.
#include "PhotoShownProbe.h"

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImageReader>
#include <QMainWindow>
#include <QPixmap>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    application.installEventFilter(
        new Zelbor::Bench::PhotoShownProbe([](const QGraphicsPixmapItem&) { return true; }));
    QMainWindow window;
    window.resize(1024, 768);
    auto* view = new QGraphicsView(&window);
    auto* scene = new QGraphicsScene(view);
    view->setScene(scene);
    window.setCentralWidget(view);

    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(window.size(), Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return 1;
    scene->addPixmap(QPixmap::fromImage(image));
    window.show();
    return QApplication::exec();
}
