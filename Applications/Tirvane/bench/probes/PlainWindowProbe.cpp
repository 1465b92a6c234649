// The least a Qt widget program does to show a main window; quits at its first paint.
#include "FirstPaintProbe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.installEventFilter(new Zelbor::Bench::FirstPaintProbe(&window));
    window.resize(1024, 768);
    window.show();
    return QApplication::exec();
}
