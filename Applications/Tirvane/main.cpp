#include <BaseRuntime/Logging/Logging.h>

#include <glog/logging.h>

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    google::InitGoogleLogging(argv[0]);
    Zelbor::Logging::ResetLogLevelToEnvironment();

    QApplication application(argc, argv);
    QApplication::setApplicationName("Glimmora");

    QMainWindow window;
    window.setWindowTitle("Glimmora");
    window.resize(1024, 768);
    window.show();

    const int status = QApplication::exec();
    LOG(INFO) << "Glimmora exits with status " << status;
    return status;
}
