// The game's pictures: every path the shipped tables name has its own, and every picture of
// the art folder draws with the game's SVG renderer.
#include "ui/pictures.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <fstream>
#include <sstream>

#include "core/config/global_excel.h"
#include "core/io/files.h"
#include "core/util/random.h"
#include "support/ui_driver.h"

namespace qm::ui {
namespace {

const std::string kArt = std::string(QM_CONTENT_DIR) + "/art";

GlobalExcel ShippedTables() {
    Random random(1);
    Result<std::string> text = ReadFileBytes(std::string(QM_CONTENT_DIR) + "/tables.json");
    EXPECT_TRUE(text) << text.message();
    Result<GlobalExcel> tables = LoadTables(text ? *text : std::string(), random);
    EXPECT_TRUE(tables) << tables.message();
    return tables ? std::move(tables.value()) : GlobalExcel{};
}

// The share of a picture's pixels that are not transparent, drawn at size×size.
double Coverage(const std::string& file, int size) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    SDL_Surface* drawn = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!drawn) return -1;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    if (!argb) return -1;
    long seen = 0;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            seen += (row[x] >> 24) > 16 ? 1 : 0;
    }
    const double share = static_cast<double>(seen) / (argb->w * argb->h);
    SDL_FreeSurface(argb);
    return share;
}

TEST(Pictures, EveryPathOfTheShippedTablesHasAPicture) {
    test::UiDriver d;
    Pictures& pictures = d.ui().pictures();
    const std::vector<std::string> paths = PicturePaths(ShippedTables());
    ASSERT_GT(paths.size(), 100u);
    std::string missing;
    for (const std::string& path : paths) {
        if (!pictures.Exists(path)) missing += " " + path;
    }
    EXPECT_TRUE(missing.empty()) << "no picture for:" << missing;
}

// nanosvg skips what it does not know without a word: a picture relying on it would lose
// parts silently.
TEST(Pictures, EveryPictureDrawsWithTheGamesRenderer) {
    test::UiDriver d;
    const std::vector<std::string> paths = d.ui().pictures().Paths();
    for (const std::string& path : paths) {
        const std::string file = d.ui().pictures().File(path).string();
        if (file.size() < 4 || file.substr(file.size() - 4) != ".svg") continue;
        SCOPED_TRACE(path);
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        for (const char* unsupported :
             {"<text", "<use", "<style", "class=", "filter", "<mask", "clip-path", "<image"}) {
            EXPECT_EQ(text.str().find(unsupported), std::string::npos) << unsupported;
        }
        const double share = Coverage(file, 64);
        EXPECT_GT(share, 0.02) << "draws nothing at 64 px";
    }
}

}  // namespace
}  // namespace qm::ui
