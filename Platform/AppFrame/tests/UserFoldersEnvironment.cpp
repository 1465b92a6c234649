// The whole test run works in temporary user folders, offscreen.
#include "AppFrameTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class UserFoldersEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // A platform chosen by the caller is kept; otherwise the run needs no display.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_folders = std::make_unique<Zelbor::Testing::ScopedUserFolders>();
    }
    void TearDown() override { m_folders.reset(); }

private:
    std::unique_ptr<Zelbor::Testing::ScopedUserFolders> m_folders;
};

// Registered during static initialisation, before main runs the tests. GoogleTest takes ownership
// and deletes the object.
const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new UserFoldersEnvironment);

}  // namespace
