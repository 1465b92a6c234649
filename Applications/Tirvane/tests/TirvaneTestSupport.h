#pragma once

// Support of the program's tests: each test builds its own application objects, one at a time, in a
// process whose preferences, data and cache folders lie in a fresh temporary folder.
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
class Application;
}  // namespace Tirvane

namespace Testing {

// Command-line arguments that outlive the application object made from them.
class TestArguments
{
public:
    explicit TestArguments(std::vector<std::string> arguments = {});
    TestArguments(const TestArguments&) = delete;
    TestArguments& operator=(const TestArguments&) = delete;

    // The arguments of a program run: the given ones after the option of the process's offline media
    // (OfflineMedia::OfProcess), unless they hand over a testing customization of their own. Every test
    // that builds the program's application object takes its arguments from here, so that no resource
    // fetch leaves the machine.
    static std::vector<std::string> Offline(std::vector<std::string> arguments = {});

    int& argc() { return m_argc; }
    char** argv() { return m_argv.data(); }

private:
    std::vector<std::string> m_strings;
    std::vector<char*> m_argv;
    int m_argc = 0;
};

// A testing customization whose media address is a port on 127.0.0.1 that nobody listens on, for a program
// object or a program run that would otherwise fetch its resources from the edition's media server: every
// fetch fails at once and nothing leaves the machine. The file goes with the object.
class OfflineMedia
{
public:
    OfflineMedia();

    // The program option that hands the file over: "--test-customization-config=<file>".
    std::string Option() const;

    // The one of this process, made on first use and kept until the process ends.
    static const OfflineMedia& OfProcess();

private:
    QTemporaryDir m_folder;
    std::string m_path;
};

// The program's application object over its own arguments (the program name first, then the offline media
// option of TestArguments::Offline unless the edition's own media address is asked for).
struct TestApplication
{
    enum class Media
    {
        Offline,
        Edition,  // the arguments as given: the edition's address holds unless they name another
    };

    explicit TestApplication(std::vector<std::string> arguments = {}, Media media = Media::Offline);
    ~TestApplication();

    TestArguments arguments;
    std::unique_ptr<Tirvane::Application> application;
};

// While it exists, tool libraries load from the small stand-ins that the editing window's own tests
// build: a main window made meanwhile gets its editing window without the real tools. The processing
// runtime loads its effects from the same loader, so it must be running already.
struct ToolStandIns
{
    ToolStandIns();
    ~ToolStandIns();
    ToolStandIns(const ToolStandIns&) = delete;
    ToolStandIns& operator=(const ToolStandIns&) = delete;
};

}  // namespace Testing
}  // namespace Zelbor
