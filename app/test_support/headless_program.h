// Test support for the tests that start, refresh and start again the whole program, from a
// local folder and over SMB: the program's own views run by main controllers over a
// headless window, as dashvane-dump runs them, on a clock that stands at 9:00 on 6/30/2026.
// Every controller made is unloaded, and the clock given back, when the object goes.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "app/views.h"
#include "engine/dates.h"
#include "shell/headless.h"
#include "shell/main_controller.h"
#include "shell/operation_log.h"
#include "shell/view_registry.h"

namespace dv::testing {

class HeadlessProgram {
  public:
    // Sets the clock and the log's path (from TEMP, which the caller has set by then).
    HeadlessProgram() {
        SetClock([] {
            Date d = MakeDate(2026, 6, 30);
            d.time = std::chrono::seconds(9 * 3600);
            return d;
        });
        InitLogPath();
        RegisterViews(views_);
    }
    ~HeadlessProgram() {
        for (auto& c : controllers_) c->Unload();
        SetClock(nullptr);
    }
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    // A new controller over the program's views and the engine's own hooks, not yet started.
    MainController& New() {
        controllers_.push_back(
            std::make_unique<MainController>(views_, DefaultEngineHooks(), window_, window_));
        return *controllers_.back();
    }

  private:
    ViewRegistry views_;
    HeadlessWindow window_;
    std::vector<std::unique_ptr<MainController>> controllers_;
};

}  // namespace dv::testing
