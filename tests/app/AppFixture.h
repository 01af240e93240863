// A scene driven the way the program drives it (headless backend, frame loop, driver), plus a
// behaviour that writes down what reaches it.
#pragma once

#include "app/Driver.h"
#include "app/FrameLoop.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessBackend.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace mw::test {

// Runs a Scene on the headless backend through a FrameLoop and a Driver, while a recording
// behaviour turns what reaches it into lines of text. Run hands script text to RunScript; the
// frames it steps call Update, and Update and the application callbacks append to one shared list
// that tests compare in order. Input lines end in the frame count, application events carry none.
class Journal : public Behaviour {
public:
    explicit Journal(std::vector<std::string>* lines) : lines_(lines) {}
    void Update() override {
        ++updates;
        for (const char* k : {"space", "a"}) {
            if (input().GetKeyDown(k)) lines_->push_back(std::string("down ") + k + " @" + Frame());
            if (input().GetKeyUp(k)) lines_->push_back(std::string("up ") + k + " @" + Frame());
        }
        if (input().GetMouseButtonUp(0)) lines_->push_back("pointer up @" + Frame());
    }
    void OnApplicationPause(bool paused) override { lines_->push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { lines_->push_back(focused ? "focus" : "unfocus"); }
    void OnApplicationQuit() override { lines_->push_back("quit"); }

    int updates = 0;

private:
    std::string Frame() const { return std::to_string(time().frameCount); }
    std::vector<std::string>* lines_;
};

struct DrivenScene {
    Scene scene;
    HeadlessBackend backend;
    // The loop is built from the scene and backend, and the driver from the loop, so these members
    // must keep this order of declaration.
    FrameLoop loop{scene, backend};
    std::unique_ptr<Driver> driver = BuildDriver(loop);
    std::vector<std::string> journal;
    Journal* recorder = nullptr;

    DrivenScene() {
        recorder = scene.CreateObject("journal")->AddComponent<Journal>(&journal);
        scene.FlushNewBehaviours();
    }
    // Each call numbers its lines from 1 again, but the scene and its frame count carry on from
    // the call before.
    ScriptResult Run(const std::string& text, const std::string& name = "test.script") {
        std::istringstream in(text);
        return RunScript(*driver, in, name);
    }
};

}  // namespace mw::test
