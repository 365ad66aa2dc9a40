// Test programs run their screens on Qt's offscreen platform: no display, no modal loop.
// The program's own application object dispatches the events; until a test installs the
// program's handling of errors, an error stopped in a handler fails the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>

#include "platform/ui/application.h"
#include "platform/ui/piege.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::ui::Application app(argc, argv);
  platform::ui::RoutineErreur = [](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      ADD_FAILURE() << "error left a handler: " << x.what();
    } catch (...) {
      ADD_FAILURE() << "error of unknown kind left a handler";
    }
  };
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
