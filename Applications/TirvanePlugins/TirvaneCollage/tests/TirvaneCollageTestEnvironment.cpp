// Every test of the library runs with one application object of the application frame, offscreen.
#include <Testing/ApplicationTestEnvironment.h>

namespace {

const ::testing::Environment* const g_collageEnvironment =
    ::testing::AddGlobalTestEnvironment(new Zelbor::Testing::ApplicationTestEnvironment("TirvaneCollageTests"));

}  // namespace
