// Every test of this executable runs with one QApplication (offscreen under CTest).
#include <gtest/gtest.h>
#include <QApplication>

#include <memory>

namespace {

class QApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "QtBridgeTests";
        static char* argv[] = {name, nullptr};
        m_application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QApplication> m_application;
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new QApplicationEnvironment);

}  // namespace
