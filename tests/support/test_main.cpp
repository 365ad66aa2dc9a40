// Test programs run their screens on Qt's offscreen platform: no display, no modal loop.
// The program's own application object dispatches the events; until a test installs its
// handling of errors, an exception goes on up from an event as with Qt's own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/application.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::ui::Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
