#pragma once

#include <QObject>

#include <memory>

namespace tollimar::test {

// Window test programs (Qt Test) hold several test classes; each registers
// itself with TOLLIMAR_WINDOW_TEST(Class) and the shared main()
// (window_test_main.cpp) runs them all on the offscreen platform, with the
// program's own style so sizes and colours are those the user sees.
using WindowTestFactory = std::unique_ptr<QObject> (*)();
bool RegisterWindowTest(WindowTestFactory factory);

}  // namespace tollimar::test

#define TOLLIMAR_WINDOW_TEST(TestClass)                                                 \
  [[maybe_unused]] static const bool kRegistered##TestClass =                           \
      ::tollimar::test::RegisterWindowTest([]() -> std::unique_ptr<QObject> {         \
        return std::make_unique<TestClass>();                                           \
      });
