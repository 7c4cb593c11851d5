/*
 * Splits text with colour tags into runs of one colour each. Tokenise cuts the text into plain
 * pieces and well-formed tags, MatchTags pairs the opening tags with closing ones, and
 * ParseRichText walks the result with a stack of colours. A tag without a partner is kept as
 * ordinary text. Tokens are views into the caller's text, and the spans hold their own copies.
 */
#include "ui/rich_text.h"

#include <cstddef>

namespace qm::ui {
namespace {

struct Token {
    enum class Kind { Text, Open, Close } kind = Kind::Text;
    std::string_view text;  // as written, shown when the tag is left unmatched
    Color color;            // of an opening tag
    bool matched = false;
};

// Only `s` is lowered, and only in ASCII, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The length of a tag at the start of s ("<color=…>" or "</color>"), or 0 if there is none.
std::size_t ParseTag(std::string_view s, Token& tag) {
    constexpr std::string_view kClose = "</color>";
    if (StartsWithNoCase(s, kClose)) {
        tag.kind = Token::Kind::Close;
        tag.text = s.substr(0, kClose.size());
        return kClose.size();
    }
    constexpr std::string_view kOpen = "<color=";
    if (!StartsWithNoCase(s, kOpen)) return 0;
    const std::size_t end = s.find('>', kOpen.size());
    if (end == std::string_view::npos) return 0;
    std::string_view value = s.substr(kOpen.size(), end - kOpen.size());
    // Quotes are optional, but a value of two or more characters that starts with one must end
    // with the same one, or the whole tag is plain text.
    if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"')) {
        if (value.back() != value.front()) return 0;
        value = value.substr(1, value.size() - 2);
    }
    if (!Color::Parse(value, tag.color)) return 0;
    tag.kind = Token::Kind::Open;
    tag.text = s.substr(0, end + 1);
    return end + 1;
}

Token TextToken(std::string_view text) {
    Token t;
    t.text = text;
    return t;
}

std::vector<Token> Tokenise(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t textStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        Token tag;
        const std::size_t length = text[i] == '<' ? ParseTag(text.substr(i), tag) : 0;
        // Not a tag: the character stays in the current run, which still begins at textStart.
        if (length == 0) {
            ++i;
            continue;
        }
        if (i > textStart) tokens.push_back(TextToken(text.substr(textStart, i - textStart)));
        tokens.push_back(tag);
        i += length;
        textStart = i;
    }
    if (textStart < text.size()) tokens.push_back(TextToken(text.substr(textStart)));
    return tokens;
}

// A closing tag pairs with the nearest opening tag still unpaired. With two opening tags and one
// closing, the second opening tag is matched and the first stays unmatched.
void MatchTags(std::vector<Token>& tokens) {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == Token::Kind::Close && !open.empty()) {
            tokens[open.back()].matched = tokens[i].matched = true;
            open.pop_back();
        }
    }
}

}  // namespace

std::vector<TextSpan> ParseRichText(std::string_view text, Color base) {
    std::vector<Token> tokens = Tokenise(text);
    MatchTags(tokens);
    std::vector<TextSpan> spans;
    // The base colour stays at the bottom: each matched closing tag pops what its own opening tag
    // pushed, so back() has a colour to return.
    std::vector<Color> colors{base};
    for (const Token& token : tokens) {
        if (token.matched && token.kind == Token::Kind::Open) {
            colors.push_back(token.color);
        } else if (token.matched && token.kind == Token::Kind::Close) {
            colors.pop_back();
        } else if (!token.text.empty()) {
            // Unmatched tags arrive here as well. A piece in the same colour as the last span
            // joins it, so a stray closing tag between two words leaves a single span.
            if (spans.empty() || spans.back().color != colors.back())
                spans.push_back({std::string(), colors.back()});
            spans.back().text += token.text;
        }
    }
    return spans;
}

}  // namespace qm::ui
