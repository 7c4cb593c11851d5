#pragma once

#include <string>
#include <vector>

#include "managers/data_manager.h"

namespace qm::test {

// The application around the game manager, without a window.
class RecordingApp final : public AppControl {
public:
    std::string_view ActiveScene() const override { return scene; }
    void LoadScene(std::string_view name) override {
        scene = name;
        loads.emplace_back(name);
    }
    void Quit() override { ++quits; }

    std::string scene = "Main";
    std::vector<std::string> loads;
    int quits = 0;
};

}  // namespace qm::test
