/*
 * Derives the city view's picture names and build animation from a site or a town size, keeping no
 * state of its own.
 */
#include "screens/city_pieces.h"

#include <algorithm>

namespace qm::city {

std::string SitePicture(std::string_view kind, bool built) {
    return "city/site_" + std::string(kind) + (built ? "" : "_building");
}

ui::anim::Clip BuildClip(const Site& site) {
    using namespace ui::anim;
    return Clip(std::string(site.trigger), {Show(0, true), Frame(0, SitePicture(site.kind, false)),
                                            Scale(0, 1, 0.4f, Ease::BackOut), Fade(0, 1, 0.3f),
                                            Frame(1.2f, SitePicture(site.kind, true)),
                                            Scale(0.92f, 1, 0.25f, Ease::BackOut).At(1.2f)});
}

std::string TownPicture(int size, bool towers) {
    // Sizes outside the range take the nearest picture: 7 gives "city/town_4" and -1 gives
    // "city/town_0", before any "_towers" ending.
    const int s = std::clamp(size, 0, kTownSizes - 1);
    return "city/town_" + std::to_string(s) + (towers ? "_towers" : "");
}

}  // namespace qm::city
