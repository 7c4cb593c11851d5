/*
 * Draws the row of menu buttons at the bottom of the city and switches between the pages behind
 * them. Build makes the buttons, has MakePages mount a page for each entry, and opens the first.
 * Button clicks and hotkeys both end in ChoiceMenu, which swaps the visible page and has
 * ShowChoice move the highlight. One index runs through it all: entry, button, page node and
 * choicedID must agree.
 */
#include "screens/city_menu.h"

#include <SDL_keyboard.h>

#include "ui/layout.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

constexpr float kMenuLeft = 24;  // the buttons line up with the pages' left edge
// Within a slot of 90 by 100 this leaves 12 between neighbouring buttons and 20 above and below
// each.
constexpr float kButtonWidth = 78;
constexpr float kButtonHeight = 60;

// "建造（B）"
std::string HotkeyHint(const CityPage& page) {
    // A page without a hotkey gets its label alone.
    if (page.hotkey == SDLK_UNKNOWN) return page.label;
    return page.label + "（" + SDL_GetKeyName(page.hotkey) + "）";
}

}  // namespace

CityMenu::CityMenu(GameContext& context, std::vector<CityPage> pages, ui::NodeRef pageLayer)
    : GamePanel(context), pages_(std::move(pages)), pageLayer_(std::move(pageLayer)) {}

void CityMenu::Build(ui::Node& root) {
    const float count = static_cast<float>(pages_.size());
    // The highlight goes in first so that the buttons after it lie over it.
    std::vector<Element> buttons{Picture("MenuHighlight", "ui/menu_highlight")
                                     .Place(0, 0, 0.5f, 0.5f, kButtonSpacing / 2, kBandHeight / 2,
                                            kButtonSpacing, kBandHeight)
                                     .Hidden()
                                     .Bind(choicedBg)};
    // Sized before the loop because Bind is handed the individual elements; growing the vector
    // afterwards would move them.
    buttons_.resize(pages_.size());
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const int id = static_cast<int>(i);
        buttons.push_back(Button(
                              "MenuButton" + std::to_string(i), pages_[i].label,
                              [this, id] { ChoiceMenu(id); }, Theme::ButtonLook::Tab)
                              .Place(0, 0, 0.5f, 0.5f,
                                     static_cast<float>(i) * kButtonSpacing + kButtonSpacing / 2,
                                     kBandHeight / 2, kButtonWidth, kButtonHeight)
                              .Tooltip(HotkeyHint(pages_[i]))
                              .Bind(buttons_[i]));
    }
    Make(root, Box("MenuBand", {Box("MenuAnchor", std::move(buttons))
                                    .At(kMenuLeft, 0, count * kButtonSpacing, kBandHeight)})
                   .Look(Theme::PanelLook::Wood)
                   .At(0, ui::kCanvasHeight - kBandHeight, ui::kCanvasWidth, kBandHeight));
    // The pages come after the band, and ShowChoice comes last, since it needs both the bound
    // highlight and the page nodes.
    MakePages();
    // The menu starts on its first page.
    choicedID = 0;
    for (const ui::NodeRef& page : sceneList) {
        if (page) page->visible = false;
    }
    if (ui::Node* first = page(0)) first->visible = true;
    ShowChoice();
}

// Each page on a node of its own, under the layer the city keeps for them; the page places its
// own root.
void CityMenu::MakePages() {
    ui::Node* layer = pageLayer_.get();
    // Without a layer no pages are made. page() then returns null for every id, the highlight
    // stays hidden and ChoiceMenu does nothing.
    if (!layer) return;
    for (const CityPage& entry : pages_) {
        ui::Node& n = layer->Add(entry.name);
        n.Stretch();
        ui::MountOn(n, entry.make(game));
        // Added in the order of pages_, which keeps a button's id valid as an index here.
        sceneList.emplace_back(n);
    }
}

ui::Node* CityMenu::page(int id) const {
    // Callers may pass any id; one outside the list gives null.
    if (id < 0 || id >= static_cast<int>(sceneList.size())) return nullptr;
    return sceneList[static_cast<std::size_t>(id)].get();
}

void CityMenu::ChoiceMenu(int id) {
    // Checked before anything changes, so an id without a page leaves the open one showing.
    if (!page(id)) return;
    // Hidden before the new page is shown; choosing the open page again hides it and shows it once
    // more.
    if (ui::Node* open = page(choicedID)) open->visible = false;
    // Set before ShowChoice, which reads it to place the highlight and pick the lit button.
    choicedID = id;
    ShowChoice();
    page(id)->visible = true;
}

// The highlight behind the chosen button, (id × 90 + 45, 50) from the buttons' anchor.
void CityMenu::ShowChoice() {
    const Theme& t = theme();
    choicedBg->visible = page(choicedID) != nullptr;
    choicedBg->Place(0, 0, 0.5f, 0.5f,
                     static_cast<float>(choicedID) * kButtonSpacing + kButtonSpacing / 2,
                     kBandHeight / 2, kButtonSpacing, kBandHeight);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const bool chosen = static_cast<int>(i) == choicedID;
        buttons_[i]->style =
            t.button(chosen ? Theme::ButtonLook::TabActive : Theme::ButtonLook::Tab);
    }
}

bool CityMenu::KeyPressed(SDL_Keycode key, Uint16 mods) {
    if ((mods & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return false;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        // Pages without a hotkey are passed over, so an unknown key cannot open them. If two pages
        // share a key, the earlier one wins.
        if (pages_[i].hotkey != SDLK_UNKNOWN && pages_[i].hotkey == key) {
            ChoiceMenu(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

}  // namespace qm
