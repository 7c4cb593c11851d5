#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/geometry.h"

namespace qm::ui {

// A piece of text drawn in one colour.
struct TextSpan {
    std::string text;
    Color color;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Splits rich text into colour spans. Tags: <color='#RRGGBB'>…</color>, also with double quotes
// or none, and #RRGGBBAA. Spans nest, and a closing tag restores the colour outside it. A tag
// that does not parse, an unknown tag, an opening tag never closed and a closing tag with
// nothing open are kept as text. Adjacent pieces of one colour are merged; no span is empty.
std::vector<TextSpan> ParseRichText(std::string_view text, Color base);

}  // namespace qm::ui
