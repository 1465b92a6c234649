// The least a Qt widget program does before its first window: reports when `main` was entered and when
// its application object stood ready.
#include "ApplicationCreatedProbe.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    const long long entered = Zelbor::Bench::SteadyNanoseconds();
    QApplication application(argc, argv);
    Zelbor::Bench::ReportApplicationCreated(entered);
    return 0;
}
