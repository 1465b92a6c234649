#pragma once

// The tiny ONNX models of NetInference's tests/make_test_models.py, written into the downloaded-libraries
// folder of a temporary application data folder by Debian's python3 (python3-onnx). A test executable
// carries the script as the Qt resource ":/testmodels/make_test_models.py" and links Qt5::Core.

#include <Testing/TemporaryAppData.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace Zelbor {
namespace Testing {

// Runs a model-writing Python script carried as a Qt resource with Debian's python3, the folder to write
// into and the options as its arguments. Returns why the models could not be written; empty when they were.
inline std::string RunModelScript(const QString& scriptFile, const QString& folder,
                                  const QStringList& options = QStringList())
{
    QFile source(scriptFile);
    const QByteArray code = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    QProcess script;
    script.start("/usr/bin/python3", QStringList{"-", folder} + options);
    script.write(code);
    script.closeWriteChannel();
    if (code.isEmpty() || !script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        return "the test models cannot be written: " + script.errorString().toStdString() + " " +
               script.readAllStandardError().toStdString();
    return std::string();
}

class TestModels
{
public:
    TestModels(const QString& organization, const QString& application,
               const QString& scriptFile = QStringLiteral(":/testmodels/make_test_models.py"),
               const QStringList& options = QStringList())
        : m_appData(new TemporaryAppData(organization, application)),
          m_libraries(m_appData->MakeLibrariesFolder("3")),
          m_unavailable(RunModelScript(scriptFile, QString::fromStdString(m_libraries), options))
    {
    }

    // Why the models are missing; empty when they were written.
    const std::string& Unavailable() const { return m_unavailable; }
    const std::string& Libraries() const { return m_libraries; }
    std::string Path(const std::string& name) const { return m_libraries + "/" + name + ".dat"; }

    void Write(const std::string& name, const QByteArray& bytes) const
    {
        QFile file(QString::fromStdString(Path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    std::unique_ptr<TemporaryAppData> m_appData;
    std::string m_libraries;
    std::string m_unavailable;
};

}  // namespace Testing
}  // namespace Zelbor
