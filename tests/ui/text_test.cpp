/*
 * Tests text from the choice of fonts through layout to pixels. Fonts supply faces and glyphs, the
 * layout turns a string into lines of runs with a font, colour and place, and rasterising turns
 * the layout into a surface or a cached texture. Most numbers follow from the default style: size
 * 18, where a Chinese character is 18 wide and a line is 18 × 1.35 = 24.3 high. The fixture shares
 * one set of opened fonts, and tests that need a particular font file skip when it is absent.
 */
#include "ui/text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qm::ui {
namespace {

// Holds an indent, quotes, commas and an ellipsis so that wrapping meets many punctuation rules.
// It must stay free of newlines, since tests expect it to fit one line at width 2000 and to equal
// its joined lines.
constexpr const char* kParagraph =
    "　　城中的粮仓已经见底，居民们开始抱怨。市场上的小麦价格一天比一天高，"
    "商人们却说：“北边的路被雪封住了，运不进来。”你决定派出一支队伍，"
    "去山那边的村子换回一些粮食；可是兵营里只剩下三十名士兵……";

// An alpha of 0 means that nothing was drawn in the searched area.
struct Ink {
    int alpha = 0;
    Color color;
};

// The most opaque pixel in columns [x0, x1) and rows [y0, y1).
Ink DarkestIn(const SDL_Surface& s, int x0, int x1, int y0 = 0, int y1 = -1) {
    Ink ink;
    // A negative y1 stands for the bottom of the surface.
    for (int y = y0; y < (y1 < 0 ? s.h : y1); ++y) {
        // The pitch counts bytes, so the row is found on a byte pointer before the cast to pixels.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
        for (int x = x0; x < x1; ++x) {
            const Uint32 p = row[x];
            const int a = static_cast<int>(p >> 24);
            // Unpacks ARGB8888. Only a strictly higher alpha replaces the find, so the first of
            // equally opaque pixels wins.
            if (a > ink.alpha) ink = {a, {Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(a)}};
        }
    }
    return ink;
}

class Text : public ::testing::Test {
protected:
    // Opens the fonts once for all tests of the fixture. If that fails fonts_ stays null, and the
    // check in SetUp ends each test before fonts() could dereference it.
    static void SetUpTestSuite() {
        auto opened = Fonts::Open();
        ASSERT_TRUE(opened.ok()) << opened.message();
        fonts_ = std::move(opened).value();
    }
    static void TearDownTestSuite() { fonts_.reset(); }

    void SetUp() override {
        ASSERT_NE(fonts_, nullptr);
        // A software renderer on a small surface lets textures be made without a window.
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // The renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }

    static std::u32string U32(std::string_view utf8) {
        const std::vector<char32_t> codes = DecodeUtf8(utf8);
        return {codes.begin(), codes.end()};
    }
    static std::string Utf8(std::u32string_view text) {
        std::string out;
        for (char32_t c : text)
            AppendUtf8(out, c);
        return out;
    }
    // Every character of the layout, in order, as the runs hold them.
    static std::u32string Drawn(const TextLayout& layout) {
        std::u32string out;
        for (const TextLine& line : layout.lines) {
            for (const TextRun& run : line.runs)
                out += U32(run.text);
            // Each line gets a newline, the last one too, so expected strings of one line also end
            // in "\n".
            out += U'\n';
        }
        return out;
    }

    static Fonts& fonts() { return *fonts_; }

    static std::unique_ptr<Fonts> fonts_;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

std::unique_ptr<Fonts> Text::fonts_;

TEST(FontsOpen, MissingChineseFontNamesThePackages) {
    FontSources sources;
    sources.cjk.push_back({"/nonexistent/cjk.ttc", "", 0, ""});
    auto fonts = Fonts::Open(sources);
    ASSERT_FALSE(fonts.ok());
    EXPECT_NE(fonts.message().find("fonts-noto-cjk"), std::string::npos) << fonts.message();
    EXPECT_NE(fonts.message().find("fonts-wqy-microhei"), std::string::npos) << fonts.message();
}

TEST_F(Text, PicksTheSimplifiedChineseFace) {
    if (fonts().mainFamily().find("Noto") == std::string::npos) GTEST_SKIP() << "no Noto CJK";
    EXPECT_EQ(fonts().mainFamily(), "Noto Sans CJK SC");
    TTF_Font* bold = fonts().Font(Fonts::Face::Main, 18, true);
    ASSERT_NE(bold, nullptr);
    EXPECT_STREQ(TTF_FontFaceFamilyName(bold), "Noto Sans CJK SC");
    // The bold has to come from a real bold face. The test below accepts a style flag set on the
    // font instead.
    EXPECT_STREQ(TTF_FontFaceStyleName(bold), "Bold");
}

TEST(FontsOpen, TakesTheNextChineseFontWhenOneIsMissing) {
    const char* wqy = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    if (!std::filesystem::exists(wqy)) GTEST_SKIP() << "no " << wqy;
    FontSources sources = FontSources::System();
    sources.cjk.erase(sources.cjk.begin());
    // Puts a path that does not exist in place of the first source, so opening has to move on to
    // the next one in the list.
    sources.cjk.insert(sources.cjk.begin(), {"/nonexistent/cjk.ttc", "", 0, ""});
    auto opened = Fonts::Open(sources);
    ASSERT_TRUE(opened.ok()) << opened.message();
    Fonts& fonts = **opened;
    EXPECT_EQ(fonts.mainFamily(), "WenQuanYi Micro Hei");
    TTF_Font* bold = fonts.Font(Fonts::Face::Main, 18, true);
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(TTF_GetFontStyle(bold) & TTF_STYLE_BOLD);
    EXPECT_EQ(fonts.GlyphOf(U'国', 18, true).face, Fonts::Face::Main);
}

TEST_F(Text, PreferredHeightGrowsWithTheLines) {
    const TextStyle style;
    // The default size times the line spacing, 24.3.
    const float lineHeight = 18 * 1.35f;
    EXPECT_EQ(PreferredHeight(fonts(), "", style, 400), 0);
    // The trailing newline opens a second, empty line that counts towards the height: 48.6.
    EXPECT_FLOAT_EQ(PreferredHeight(fonts(), "一\n", style, 400), 2 * lineHeight);
    float previous = 0;
    // The widths go from wide to narrow, so each height must be strictly greater than the one
    // before.
    for (float width : {2000.0f, 600.0f, 300.0f, 150.0f}) {
        const float height = PreferredHeight(fonts(), kParagraph, style, width);
        const TextLayout layout = LayoutText(fonts(), kParagraph, style, width);
        EXPECT_FLOAT_EQ(height, static_cast<float>(layout.lines.size()) * lineHeight);
        EXPECT_FLOAT_EQ(layout.height, height);
        EXPECT_GT(height, previous) << "width " << width;
        previous = height;
    }
    EXPECT_FLOAT_EQ(PreferredHeight(fonts(), kParagraph, style, 2000), lineHeight);
    TextStyle oneLine = style;
    oneLine.wrap = false;
    // Without wrapping the width has no say in the number of lines.
    EXPECT_FLOAT_EQ(PreferredHeight(fonts(), kParagraph, oneLine, 150), lineHeight);
}

// Over many widths and two scales: every line fits (unless it is one character), no line starts
// with closing punctuation or ends with opening punctuation, and nothing is lost.
TEST_F(Text, LinesFitAndKeepPunctuationRules) {
    const std::u32string all = U32(kParagraph);
    for (float scale : {1.0f, 1.5f}) {
        // 44 widths from 60 to 619, most of them no multiple of the 18 a character takes, so lines
        // end with varying room to spare.
        for (float width = 60; width <= 620; width += 13) {
            const TextLayout layout = LayoutText(fonts(), kParagraph, {}, width, scale);
            std::u32string joined;
            for (const TextLine& line : layout.lines) {
                std::u32string text;
                for (const TextRun& run : line.runs)
                    text += U32(run.text);
                ASSERT_FALSE(text.empty());
                const std::string where = "width " + std::to_string(width) + " line " + Utf8(text);
                if (text.size() > 1) {
                    EXPECT_LE(line.width, width) << where;
                }
                // Lines are told apart by address. The first line is exempt here and the last one
                // below, because no break comes before the one or after the other.
                if (&line != &layout.lines.front()) {
                    EXPECT_NE(ClassifyForBreak(text.front()), BreakClass::Closing) << where;
                }
                if (&line != &layout.lines.back()) {
                    EXPECT_NE(ClassifyForBreak(text.back()), BreakClass::Opening) << where;
                }
                joined += text;
            }
            // The joined lines equal the source only if no character is dropped, doubled or moved
            // at a break, the indent included.
            EXPECT_EQ(joined, all) << "width " << width;
            EXPECT_LE(layout.width, width);
        }
    }
}

TEST_F(Text, OverLongCharacterIsTheOnlyExcess) {
    // Each character is 18 wide and none fits in 10, so every line takes one character and keeps
    // its full width.
    const TextLayout layout = LayoutText(fonts(), "一二三", {}, 10);
    ASSERT_EQ(layout.lines.size(), 3u);
    for (const TextLine& line : layout.lines)
        EXPECT_FLOAT_EQ(line.width, 18);
}

TEST_F(Text, RunsFollowColoursAndFaces) {
    const TextLayout layout =
        LayoutText(fonts(), "三零🎟️<color='#B84A3A'>奖券</color>开奖", {}, 1000);
    ASSERT_EQ(layout.lines.size(), 1u);
    const std::vector<TextRun>& runs = layout.lines[0].runs;
    TTF_Font* main = fonts().Font(Fonts::Face::Main, 18, false);
    std::vector<std::string> texts;
    for (const TextRun& run : runs)
        texts.push_back(run.text);
    // Which runs appear depends on the fonts installed. With a fallback font the ticket is a run
    // of its own, without one it is dropped. The variation selector after it appears in neither
    // list.
    if (fonts().hasFallback()) {
        EXPECT_EQ(texts, (std::vector<std::string>{"三零", "🎟", "奖券", "开奖"}));
        EXPECT_EQ(runs[1].font, fonts().Font(Fonts::Face::Fallback, 18, false));
    } else {
        EXPECT_EQ(texts, (std::vector<std::string>{"三零", "奖券", "开奖"}));
    }
    EXPECT_EQ(runs.front().font, main);
    EXPECT_EQ(runs.back().font, main);
    // Counted from the end, because the coloured run is the third of four or the second of three.
    EXPECT_EQ(runs[runs.size() - 2].color, palette::kBrick);
    // Runs sit edge to edge.
    for (std::size_t i = 1; i < runs.size(); ++i)
        EXPECT_FLOAT_EQ(runs[i].x, runs[i - 1].x + runs[i - 1].width);
}

// A glyph no font has takes no room: the text is as wide as the text without it.
TEST_F(Text, MissingGlyphsDropWithoutHoles) {
    FontSources noFallback = FontSources::System();
    // Leaves only the Chinese fonts, so the emoji has no glyph anywhere.
    noFallback.fallback.clear();
    auto opened = Fonts::Open(noFallback);
    ASSERT_TRUE(opened.ok()) << opened.message();
    Fonts& bare = **opened;
    const float plain = LayoutText(bare, "三零奖券开奖", {}, 1000).width;
    EXPECT_FLOAT_EQ(LayoutText(bare, "三零🎟️奖券开奖", {}, 1000).width, plain);
    // With the fallback in use too, a private-use character and a lone variation selector must add
    // no width.
    EXPECT_FLOAT_EQ(LayoutText(fonts(), "三零\uE000奖券开奖\uFE0F", {}, 1000).width,
                    LayoutText(fonts(), "三零奖券开奖", {}, 1000).width);

    if (!fonts().hasFallback()) GTEST_SKIP() << "no fallback font";
    const TextLayout star = LayoutText(fonts(), "⭐欧皇⭐！", {}, 1000);
    EXPECT_EQ(Drawn(star), U"⭐欧皇⭐！\n");
    const Fonts::Glyph glyph = fonts().GlyphOf(U'⭐', 18, false);
    EXPECT_EQ(glyph.face, Fonts::Face::Fallback);
    EXPECT_GT(glyph.advance, 0);
    // The two stars add exactly their advances to the width of the three other characters.
    EXPECT_FLOAT_EQ(star.width, LayoutText(fonts(), "欧皇！", {}, 1000).width +
                                    2 * static_cast<float>(glyph.advance));
}

// Colour emoji come in one large bitmap size; they are drawn scaled to the text.
TEST_F(Text, FixedSizeEmojiFaceIsScaledToTheText) {
    const char* emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    if (!std::filesystem::exists(emoji)) GTEST_SKIP() << "no " << emoji;
    FontSources sources = FontSources::System();
    // Makes the colour font the only fallback, so the ticket cannot come from another face.
    sources.fallback = {emoji};
    auto opened = Fonts::Open(sources);
    ASSERT_TRUE(opened.ok()) << opened.message();
    Fonts& colour = **opened;
    const Fonts::Glyph ticket = colour.GlyphOf(U'🎟', 18, false);
    EXPECT_EQ(ticket.face, Fonts::Face::Fallback);
    // The advance has to be near the text size of 18, whatever size the bitmap has.
    EXPECT_GE(ticket.advance, 15);
    EXPECT_LE(ticket.advance, 22);

    const TextLayout layout = LayoutText(colour, "国🎟️国", {}, 1000);
    EXPECT_FLOAT_EQ(layout.width, static_cast<float>(36 + ticket.advance));
    // The surface belongs to the caller, which frees it below.
    SDL_Surface* s = RasteriseText(layout);
    ASSERT_NE(s, nullptr);
    // One line of 24.3, rounded up to whole pixels.
    EXPECT_EQ(s->h, 25);
    // The ticket's columns begin after the first character's 18 and run for its advance.
    const Ink ink = DarkestIn(*s, 18, 18 + ticket.advance);
    EXPECT_EQ(ink.alpha, 255);
    EXPECT_NE(ink.color.r, ink.color.b) << "drawn in the picture's colours, not the text's";
    SDL_FreeSurface(s);
}

TEST_F(Text, AlignmentPlacesLinesInTheBlock) {
    TextStyle style;
    style.align = TextStyle::Align::Center;
    // The block is as wide as its widest line, 4 × 18 = 72, and not the limit of 1000. The second
    // line is 36 wide, so centring moves it by (72 - 36) / 2 = 18 and right alignment by 36.
    const TextLayout centred = LayoutText(fonts(), "一二三四\n一二", style, 1000);
    ASSERT_EQ(centred.lines.size(), 2u);
    EXPECT_FLOAT_EQ(centred.width, 72);
    EXPECT_FLOAT_EQ(centred.lines[1].x, 18);
    EXPECT_FLOAT_EQ(centred.lines[1].runs[0].x, 18);
    style.align = TextStyle::Align::Right;
    EXPECT_FLOAT_EQ(LayoutText(fonts(), "一二三四\n一二", style, 1000).lines[1].x, 36);
    EXPECT_FLOAT_EQ(AlignOffset(TextStyle::Align::Center, 100, 40), 30);
}

TEST_F(Text, RasterisesOnlyWhenSomethingChanges) {
    TextImage image;
    const TextStyle style;
    // The counter is shared by all text images and may already have run up in other tests, so only
    // differences from here are compared.
    const long start = TextImage::rasterisations();
    EXPECT_TRUE(image.Update(renderer_, fonts(), kParagraph, style, 300, 1));
    EXPECT_TRUE(image.Update(renderer_, fonts(), kParagraph, style, 300, 1) == false);
    EXPECT_EQ(TextImage::rasterisations(), start + 1);

    TextStyle bold = style;
    bold.bold = true;
    EXPECT_TRUE(image.Update(renderer_, fonts(), "短句", style, 300, 1));
    // One unit of width more is a change, even though the short text fits on one line both times.
    EXPECT_TRUE(image.Update(renderer_, fonts(), "短句", style, 301, 1));
    EXPECT_TRUE(image.Update(renderer_, fonts(), "短句", bold, 301, 1));
    EXPECT_TRUE(image.Update(renderer_, fonts(), "短句", bold, 301, 2));
    EXPECT_FALSE(image.Update(renderer_, fonts(), "短句", bold, 301, 2));
    image.Invalidate();
    EXPECT_TRUE(image.Update(renderer_, fonts(), "短句", bold, 301, 2));
    // One for the paragraph, then one each for the new text, width, style, scale and the
    // invalidation.
    EXPECT_EQ(TextImage::rasterisations(), start + 6);

    // Empty text drops the old texture without counting as a rasterisation, and Update reports
    // false.
    EXPECT_FALSE(image.Update(renderer_, fonts(), "", style, 300, 1));
    EXPECT_EQ(image.texture(), nullptr);
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(TextImage::rasterisations(), start + 6);
}

// The texture has size × scale pixels while the logical size stays.
TEST_F(Text, TextureResolutionFollowsThePixelScale) {
    TextImage image;
    ASSERT_TRUE(image.Update(renderer_, fonts(), "一二三\n四", {}, 300, 1));
    const float w = image.width(), h = image.height();
    EXPECT_FLOAT_EQ(w, 54);
    // Two lines make 48.6, and the height may come out higher because a texture has whole pixels.
    EXPECT_GE(h, 2 * 18 * 1.35f);
    ASSERT_TRUE(image.Update(renderer_, fonts(), "一二三\n四", {}, 300, 2));
    int tw = 0, th = 0;
    SDL_QueryTexture(image.texture(), nullptr, nullptr, &tw, &th);
    // 54 logical units at scale 2.
    EXPECT_EQ(tw, 108);
    EXPECT_EQ(th, 98);  // ceil(2 lines × 24.3 × 2)
    EXPECT_FLOAT_EQ(image.width(), w);
    EXPECT_EQ(image.lineCount(), 2);
}

TEST_F(Text, PixelsCarryEachRunsColourInItsPlace) {
    const TextLayout layout =
        LayoutText(fonts(), "<color=#FF0000>国</color><color=#0000FF>国</color>\n国", {}, 1000);
    SDL_Surface* s = RasteriseText(layout);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, 36);
    const Ink left = DarkestIn(*s, 0, 18), right = DarkestIn(*s, 18, 36);
    EXPECT_EQ(left.alpha, 255);
    EXPECT_EQ(left.color, (Color{0xFF, 0, 0, 0xFF}));
    EXPECT_EQ(right.color, (Color{0, 0, 0xFF, 0xFF}));
    // The second line's glyph is drawn in the second line's box, under the red one.
    const int split = static_cast<int>(18 * 1.35f);
    EXPECT_EQ(DarkestIn(*s, 0, 18, 0, split).alpha, 255);
    EXPECT_EQ(DarkestIn(*s, 0, 18, split, s->h).alpha, 255);
    // The second line has a single glyph on the left, so nothing may show below the blue one.
    EXPECT_EQ(DarkestIn(*s, 18, 36, split, s->h).alpha, 0);
    SDL_FreeSurface(s);
}

}  // namespace
}  // namespace qm::ui
