// A test of the window classes on the headless back-end: each test starts with the
// program-wide settings empty and the back-end clean, and ends with the three windows released.
#pragma once

#include <gtest/gtest.h>

#include "app/Windows.h"
#include "config/Settings.h"
#include "mainmenu/MainForm.h"
#include "platform/headless/Headless.h"
#include "submenu/Viewer.h"
#include "sysinfo/About.h"

namespace testsupport {

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    config::TheMainSettings() = {};
    config::TheSubMenuSettings() = {};
  }
  void TearDown() override {
    app::ReleaseWindows();
    headless::Reset();
  }
};

}  // namespace testsupport
