#include <iostream>

#include "tool.h"

namespace qm::tool {

void ConsoleDialogs::SetAlert(std::string_view titleText, std::string_view infoText,
                              std::function<void()> callback) {
    std::cerr << "alert\t" << titleText << '\t' << infoText << '\n';
    if (callback) callback();
}

void ConsoleDialogs::SetConfirm(std::string_view titleText, std::string_view infoText,
                                std::function<void()>, std::function<void()> cancelCallback,
                                std::string_view, std::string_view) {
    std::cerr << "confirm\t" << titleText << '\t' << infoText << '\n';
    // Nobody is there to agree.
    if (cancelCallback) cancelCallback();
}

void ConsoleDialogs::SetRemind(std::string_view infoText, float) {
    std::cerr << "remind\t\t" << infoText << '\n';
}

int Refuse(const std::string& message) {
    std::cerr << "quillmere-tool: " << message << '\n';
    return kBadInput;
}

}  // namespace qm::tool
