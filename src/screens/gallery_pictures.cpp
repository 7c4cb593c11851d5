/*
 * Pages through the known pictures, 21 to a page, and sums up which table paths lack one. Build
 * makes the empty cells and the pager; the first RefreshShow collects the paths and fills the
 * cells. The pager buttons move the grid and call RefreshShow again, which reuses the collected
 * lists.
 */
#include "screens/gallery_pictures.h"

#include <algorithm>

#include "core/util/format.h"
#include "managers/data_manager.h"
#include "ui/interface.h"
#include "ui/pictures.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

// Seven columns take 7 * 160 = 1120 pixels and three rows 3 * 176 = 528. The picture leaves 64 of
// a cell's height for its two lines of text and the gaps.
constexpr float kCellWidth = 160;
constexpr float kCellHeight = 176;
constexpr float kPicture = 112;

}  // namespace

// Both lists are emptied first, so without an interface they stay empty and the next RefreshShow
// tries again.
void GalleryPictures::FindPictures() {
    paths_.clear();
    missing_.clear();
    ui::Interface* interface = ui();
    if (!interface) return;
    ui::Pictures& pictures = interface->pictures();
    paths_ = pictures.Paths();
    // Missing paths keep the order of the tables, which decides the one the summary names.
    for (const std::string& p : PicturePaths(game.data.excel)) {
        if (!pictures.Exists(p)) missing_.push_back(p);
    }
}

void GalleryPictures::Build(ui::Node& root) {
    const Theme& t = theme();
    Make(root,
         Column("Pictures",
                {Box("Grid").Height(kRows * kCellHeight),
                 Row("Pager", {Button(
                                   "PicturesPrevious", "上一页",
                                   [this] {
                                       // Redraws only when the grid reports that it changed page.
                                       if (grid_.PreviousPage()) RefreshShow();
                                   },
                                   Theme::ButtonLook::Secondary),
                               Text("PicturesPage", Theme::Text::Body)
                                   .NoWrap()
                                   .Center()
                                   .Bind(page_)
                                   .Width(ui::Sizing::Px(120)),
                               Button(
                                   "PicturesNext", "下一页",
                                   [this] {
                                       if (grid_.NextPage()) RefreshShow();
                                   },
                                   Theme::ButtonLook::Secondary),
                               Text("Summary", Theme::Text::Muted).NoWrap().Fill().Bind(summary_)})
                     .Gap(t.Space(2))
                     .Align(ui::Align::Center)})
             .Look(Theme::PanelLook::Parchment)
             .Stretch(t.Space(4), t.Space(2), t.Space(4), t.Space(2))
             .Padding(t.Space(2.5f))
             .Gap(t.Space(2)));
    // Must follow Make, because it looks up the "Grid" box made there.
    grid_.Build(
        *root.Find("Grid"),
        [](int slot) {
            // Slots run row by row: slot 9 is column 2, row 1, so its cell is at 320, 176.
            const int column = slot % kColumns, row = slot / kColumns;
            const float x = static_cast<float>(column) * kCellWidth;
            const float y = static_cast<float>(row) * kCellHeight;
            // RefreshShow finds the children by the names "Picture", "Name" and "Folder", so a
            // rename must be made there too.
            return Column("Cell" + std::to_string(slot),
                          {Picture("Picture", "").Size(kPicture, kPicture),
                           Text("Name", Theme::Text::Small).NoWrap().Center(),
                           Text("Folder", Theme::Text::Muted).NoWrap().Center()})
                .At(x, y, kCellWidth, kCellHeight)
                .Align(ui::Align::Center)
                .Gap(2);
        },
        t, kColumns * kRows);
}

void GalleryPictures::RefreshShow() {
    // The search runs only while the list is empty; pictures added after it was filled do not
    // appear on this panel.
    if (paths_.empty()) FindPictures();
    grid_.Show(static_cast<int>(paths_.size()), [this](ui::Node& view, int item) {
        const std::string& path = paths_[static_cast<std::size_t>(item)];
        // Splits at the last slash: "a/b/c" gives the name "c" and the folder "a/b". Without a
        // slash the whole path is the name, and the folder is cleared so that a reused cell does
        // not keep its old one.
        const std::size_t slash = path.rfind('/');
        view.Find("Picture")->As<ui::Image>()->picture = path;
        view.Find("Name")->As<ui::Label>()->text =
            slash == std::string::npos ? path : path.substr(slash + 1);
        view.Find("Folder")->As<ui::Label>()->text =
            slash == std::string::npos ? std::string() : path.substr(0, slash);
    });
    // The grid counts pages from 0, the reader from 1.
    page_->text = Format("{0} / {1}", grid_.page() + 1, grid_.pageCount());
    // Only the first missing path is named, to keep the summary on its one line; the full list is
    // in missing().
    summary_->text = missing_.empty() ? Format("共 {0} 张图片，表格里的图片都在。", paths_.size())
                                      : Format("共 {0} 张图片；表格缺少 {1} 张：{2}", paths_.size(),
                                               missing_.size(), missing_.front());
}

}  // namespace qm
