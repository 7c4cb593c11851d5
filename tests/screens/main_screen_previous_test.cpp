/*
 * Checks how the title screen recovers when save.data cannot be loaded: it offers the city in
 * save.data.previous, and the files change only if the player accepts and that city can be read. A
 * test first calls Start, which makes the driver and the world and writes a good previous city,
 * and then breaks save.data or leaves it absent. It notes the folder's contents, clicks a title
 * button, answers the question and compares files, active scene and clipboard with what they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/io/files.h"
#include "core/io/save_text.h"
#include "screens/main_screen.h"
#include "support/case_name.h"
#include "support/game_world.h"
#include "support/plain_scene.h"
#include "support/tool_runner.h"
#include "ui/layout_check.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Marks the previous city, so it can be recognised both in memory and in the file written after an
// accepted offer.
constexpr float kPreviousMoney = 2468;
const std::string kBroken = "not a city at all";

// The title over a data folder whose city file is broken or gone while the city before the
// last save is still there.
class PreviousCity : public ::testing::Test {
protected:
    // Call this before anything else in a test: d() and data() read optionals that are empty until
    // now. The driver comes first because the world is built on it.
    void Start(float scale = 1) {
        driver.emplace(scale);
        world.emplace(*driver, 7, folder);
        // Accepting the offer from LoadGame enters City, so that name has to lead somewhere; a
        // plain scene is enough, as only the active scene's name is checked.
        if (!d().ui().HasScene("City")) {
            d().ui().RegisterScene("City", [] { return std::make_unique<test::PlainScene>(); });
        }
        SaveData city(data().services());
        city.resource["money"] = kPreviousMoney;
        ASSERT_TRUE(WriteCityFile(previousFile(), city, false));
        // The title opens last, when the previous city is already in the folder.
        world->Open("Main");
    }
    test::UiDriver& d() { return *driver; }
    DataManager& data() { return *world->data; }
    fs::path cityFile() const { return folder / "save.data"; }
    fs::path previousFile() const { return folder / "save.data.previous"; }
    // Sorted because a directory iterator gives no fixed order, and the lists from before and
    // after a click are compared whole.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> KeptAside() const {
        std::vector<std::string> kept;
        for (const std::string& name : Names())
            if (name.starts_with("save.data.broken-")) {
                kept.push_back(name);
            }
        return kept;
    }
    // A file that cannot be read gives a text in place of its bytes, so a comparison fails with a
    // readable value instead of stopping the test.
    static std::string Bytes(const fs::path& file) {
        Result<std::string> bytes = ReadFileBytes(file);
        return bytes ? *bytes : std::string("(missing)");
    }

    // The scratch folder is declared first and so is destroyed last, after the world that works in
    // it.
    test::ScratchDir dir{"previous-city"};
    const fs::path folder{dir.path()};
    std::optional<test::UiDriver> driver;
    std::optional<test::GameWorld> world;
};

struct OfferCase {
    const char* name;
    bool broken;  // else missing
    const char* button;
    bool accept;
};

class PreviousCityOffer : public PreviousCity, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(PreviousCityOffer, OnlyAnAcceptedOfferChangesTheFiles) {
    const OfferCase& c = GetParam();
    Start();
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // click. In the missing case nothing is written.
    if (c.broken) std::ofstream(cityFile(), std::ios::binary) << kBroken;
    // A marker rather than an empty string, so that even copying an empty text would show.
    std::string clipboard = "untouched";
    d().ui().setClipboard = [&](const std::string& text) { clipboard = text; };
    const std::string previous = Bytes(previousFile());
    // Taken after the file is broken, so the broken file is part of the state a refusal has to
    // leave alone.
    const std::vector<std::string> before = Names();

    d().Click(c.button);
    ASSERT_TRUE(d().Has("Confirm"));
    EXPECT_EQ(d().Text("Confirm/TitleBand/Title"), "存档无法使用");
    const std::string text = d().Text("Confirm/Info");
    if (c.broken) {
        EXPECT_NE(text.find("问题：" + cityFile().string() + ": bad header"), std::string::npos)
            << text;
    } else {
        EXPECT_NE(text.find("存档文件不见了"), std::string::npos) << text;
    }
    EXPECT_EQ(d().Text("Confirm/Sure"), "载入旧城");
    EXPECT_EQ(d().Text("Confirm/Cancel"), "放 弃");
    d().Click(c.accept ? "Confirm/Sure" : "Confirm/Cancel");
    d().Frame();
    // This holds for an accepted offer too: writing save.data anew must not push the broken file
    // into the previous city's place.
    EXPECT_EQ(Bytes(previousFile()), previous);

    if (!c.accept) {
        EXPECT_EQ(Names(), before);
        if (c.broken) {
            EXPECT_EQ(Bytes(cityFile()), kBroken);
        }
        EXPECT_EQ(clipboard, "untouched");
        EXPECT_EQ(d().ui().ActiveScene(), "Main");
        return;
    }
    EXPECT_FLOAT_EQ(data().Save.resource.get("money"), kPreviousMoney);
    Result<SaveData> written = ReadCityFile(cityFile(), data().services());
    ASSERT_TRUE(written) << written.message();
    EXPECT_FLOAT_EQ(written->resource.get("money"), kPreviousMoney);
    const std::vector<std::string> kept = KeptAside();
    // A broken city file is set aside under a new name with its bytes intact; a missing one leaves
    // nothing to keep.
    ASSERT_EQ(kept.size(), c.broken ? 1u : 0u);
    if (c.broken) {
        EXPECT_EQ(Bytes(folder / kept[0]), kBroken);
    }
    // The string_view makes this compare characters; two const char* would compare addresses.
    if (std::string_view(c.button) == "LoadGame") {
        EXPECT_EQ(d().ui().ActiveScene(), "City");
    } else {
        EXPECT_EQ(clipboard, CityText(data().Save, true));
    }
}

// LoadGame is tried with both file states and both answers, CopySaveData with the broken file
// only.
INSTANTIATE_TEST_SUITE_P(
    Title, PreviousCityOffer,
    ::testing::Values(OfferCase{"BrokenAccepted", true, "LoadGame", true},
                      OfferCase{"BrokenDeclined", true, "LoadGame", false},
                      OfferCase{"MissingAccepted", false, "LoadGame", true},
                      OfferCase{"MissingDeclined", false, "LoadGame", false},
                      OfferCase{"BrokenCopiedAccepted", true, "CopySaveData", true},
                      OfferCase{"BrokenCopiedDeclined", true, "CopySaveData", false}),
    test::CaseName());

TEST_F(PreviousCity, APreviousCityThatCannotBeReadEitherIsToldAndChangesNothing) {
    Start();
    std::ofstream(cityFile(), std::ios::binary) << kBroken;
    std::ofstream(previousFile(), std::ios::binary) << "broken too";
    const std::vector<std::string> before = Names();
    d().Click("LoadGame");
    d().Click("Confirm/Sure");
    ASSERT_TRUE(d().Has("Alert"));
    const std::string text = d().Text("Alert/Info");
    EXPECT_NE(text.find("前一次保存的城市也没能载入"), std::string::npos) << text;
    EXPECT_NE(text.find(previousFile().string()), std::string::npos) << text;
    // No save.data.broken- file has appeared either, so the broken city stays in its place when
    // the previous one fails to load.
    EXPECT_EQ(Names(), before);
    EXPECT_EQ(Bytes(cityFile()), kBroken);
    EXPECT_EQ(d().Text("info"), "存档加载失败");
    EXPECT_EQ(d().ui().ActiveScene(), "Main");
}

class PreviousCityLayout : public PreviousCity, public ::testing::WithParamInterface<float> {};

TEST_P(PreviousCityLayout, TheOfferFits) {
    // The scale goes through Start because the driver is made there, not in the fixture's
    // constructor.
    Start(GetParam());
    std::ofstream(cityFile(), std::ios::binary) << kBroken;
    d().Click("LoadGame");
    d().Frame(2);
    d().Shot(std::string("title-previous-city") + (GetParam() > 1 ? "-200" : "-100"));
    const std::vector<std::string> problems = ui::CheckLayout(*d().ui().root());
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

INSTANTIATE_TEST_SUITE_P(Title, PreviousCityLayout, ::testing::Values(1.0f, 2.0f));

}  // namespace
}  // namespace qm
