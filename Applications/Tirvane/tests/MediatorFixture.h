#pragma once

#include "LogFlagsGuard.h"
#include "TirvaneTestSupport.h"

#include <Tirvane/Engine/Application/Application.h>

#include <Testing/ScopedUserFolders.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Testing {

// The program's application object over fresh preferences, with the stand-in tools, for tests of the
// mediator; the process's log flags are kept as they were.
class MediatorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fresh preferences: documents of earlier tests store their sessions.
        m_folders = std::make_unique<ScopedUserFolders>();
        // The main window's panels ask the media server for their resources: a closed port here.
        m_app = std::make_unique<TestApplication>(std::vector<std::string>{m_media.Option()});
        // The main window builds the editing window, which loads the tool libraries.
        m_tools = std::make_unique<ToolStandIns>();
        // The mediator sets the log levels: keep the process's as they were.
        m_logFlags = std::make_unique<LogFlagsGuard>();
    }
    void TearDown() override
    {
        m_logFlags.reset();
        m_tools.reset();
        m_app.reset();
        m_folders.reset();
    }

    Tirvane::Application& application() { return *m_app->application; }

    // A mediator of the given class over the command line (the program name is added).
    template <class MediatorClass>
    std::unique_ptr<MediatorClass> MakeMediatorOf(const std::vector<std::string>& arguments)
    {
        m_arguments = std::make_unique<TestArguments>(arguments);
        return std::make_unique<MediatorClass>(m_arguments->argc(), m_arguments->argv());
    }

private:
    OfflineMedia m_media;
    std::unique_ptr<ScopedUserFolders> m_folders;
    std::unique_ptr<TestApplication> m_app;
    std::unique_ptr<ToolStandIns> m_tools;
    std::unique_ptr<LogFlagsGuard> m_logFlags;
    std::unique_ptr<TestArguments> m_arguments;
};

}  // namespace Testing
}  // namespace Zelbor
