/*
 * Puts four gallery pages under a header of tabs and shows one at a time. Build makes all the
 * pages at once and hides all but the first. A tab calls ShowPage, which stores the index, and
 * RefreshShow then restyles the tabs and switches visibility. Tabs, page makers and page nodes are
 * matched by index alone.
 */
#include "screens/gallery_screen.h"

#include "managers/gui_manager.h"
#include "screens/gallery_animations.h"
#include "screens/gallery_pictures.h"
#include "screens/gallery_sounds.h"
#include "screens/gallery_widgets.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

}  // namespace

// Built once on the first call, so the returned reference stays valid. The order here is the order
// of the tabs.
const std::vector<GalleryScreen::Page>& GalleryScreen::Pages() {
    static const std::vector<Page> pages{
        {"Widgets", "界面"}, {"Pictures", "图片"}, {"Animations", "动画"}, {"Sounds", "声音"}};
    return pages;
}

void GalleryScreen::Build(ui::Node& root) {
    const Theme& t = theme();
    game.gui.RefreshNewScene(root);
    root.Attach<ui::Image>(t.panel(Theme::PanelLook::Backdrop));
    std::vector<Element> tabs;
    const std::vector<Page>& pages = Pages();
    // Sized before the loop because Bind takes a reference to an element, which growing the vector
    // would invalidate.
    tabs_.resize(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        tabs.push_back(Button(
                           std::string("Tab") + pages[i].name, pages[i].tab,
                           [this, i] { ShowPage(static_cast<int>(i)); }, Theme::ButtonLook::Tab)
                           .Width(96)
                           .Height(40)
                           .Bind(tabs_[i]));
    }
    Make(root, Row("Header", {Text("Title", Theme::Text::OnWoodTitle, "界面样张").NoWrap().Fill(),
                              Row("Tabs", std::move(tabs)).Gap(t.Space(1))})
                   .Look(Theme::PanelLook::Wood)
                   .At(0, 0, ui::kCanvasWidth, t.headerHeight)
                   .Padding(ui::Insets::Sides(t.Space(3), 0))
                   .Align(ui::Align::Center));
    // Must have one maker for each entry of Pages(), in the same order, or a tab opens the wrong
    // page.
    const std::vector<std::function<std::unique_ptr<ui::Panel>()>> makers{
        [this] { return std::make_unique<GalleryWidgets>(game); },
        [this] { return std::make_unique<GalleryPictures>(game); },
        [this] { return std::make_unique<GalleryAnimations>(game); },
        [this] { return std::make_unique<GallerySounds>(game); }};
    pages_.resize(pages.size());
    // The first page starts visible to agree with page_, which starts at 0.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        Make(root, Child(pages[i].name, makers[i])
                       .Stretch(0, t.headerHeight, 0, 0)
                       .Bind(pages_[i])
                       .With([i](ui::Node& n, const Theme&) { n.visible = i == 0; }));
    }
}

// An index out of range is ignored and the current page stays.
void GalleryScreen::ShowPage(int page) {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return;
    page_ = page;
    RefreshShow();
}

void GalleryScreen::RefreshShow() {
    const Theme& t = theme();
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const bool chosen = static_cast<int>(i) == page_;
        tabs_[i]->style = t.button(chosen ? Theme::ButtonLook::TabActive : Theme::ButtonLook::Tab);
        if (ui::Node* p = pages_[i].get()) {
            // Refreshes a page only as it goes from hidden to shown, so clicking the open tab
            // again does not refresh it. The test needs the old visibility and so must come before
            // the assignment below.
            if (chosen && !p->visible && p->panel()) p->panel()->RefreshShow();
            p->visible = chosen;
        }
    }
}

}  // namespace qm
