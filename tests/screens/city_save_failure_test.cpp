// A save of the day step that fails is told in the city once, with its cause.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/game_world.h"
#include "support/tool_runner.h"
#include "ui/layout_check.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Blocks the city's save file on disk, runs days through the data manager directly, then counts
// the alerts left on the screen, at scales 1 and 2.
class CitySaveFailure : public ::testing::TestWithParam<float> {
protected:
    CitySaveFailure() : d(GetParam()) {}
    void RunDays(int n) {
        DataManager& data = *world.data;
        for (int i = 0; i < n; ++i) {
            // Cleared before every step, so a pause or hold set during one day cannot carry into
            // the next.
            data.pause = false;
            data.hold = false;
            data.Update(data.excel.Const.oneDay, false);
        }
        d.Frame(2);
    }
    int Alerts() {
        int shown = 0;
        for (const auto& n : d.ui().root()->children())
            shown += n->name == "Alert" && !n->destroyed();
        return shown;
    }

    // Declared before the world, which takes its path: built first, removed last.
    test::ScratchDir dir{"city-save-failure"};
    test::UiDriver d;
    test::GameWorld world{d, 7, dir.path()};
};

TEST_P(CitySaveFailure, IsToldOnceWithItsCause) {
    ASSERT_TRUE(world.data->InitSave());
    world.Open("City");
    const fs::path city = world.data->cityFile();
    // The file has to go first, since no directory can be created where a file stands.
    fs::remove(city);
    fs::create_directory(city);  // nothing can be renamed over it
    RunDays(3);
    ASSERT_EQ(Alerts(), 1);
    EXPECT_EQ(d.Text("Alert/TitleBand/Title"), "存档保存失败");
    const std::string text = d.Text("Alert/Info");
    EXPECT_NE(text.find("问题：cannot write " + city.string()), std::string::npos) << text;
    d.Shot(std::string("city-save-failed") + (GetParam() > 1 ? "-200" : "-100"));
    const std::vector<std::string> problems = ui::CheckLayout(*d.ui().root());
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    d.Click("Alert/Close");
    // Still blocked: six further days must not bring the closed alert back.
    RunDays(6);
    EXPECT_EQ(Alerts(), 0);
}

INSTANTIATE_TEST_SUITE_P(City, CitySaveFailure, ::testing::Values(1.0f, 2.0f));

}  // namespace
}  // namespace qm
