/*
 * Lists sounds as rows of buttons, with two volume sliders and a line naming the last button
 * pressed. The clips are plain tables that Build turns into buttons; each button calls its clip's
 * function on the game's sound manager and then Played. The sliders write straight to the sound
 * manager, and RefreshShow reads the volumes back from it.
 */
#include "screens/gallery_sounds.h"

#include "core/util/format.h"
#include "managers/sound_manager.h"
#include "ui/layout.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using namespace ui::layout;
using ui::Theme;

// One clip: its button's name and text, and how it is played.
struct Clip {
    // Names the button's node; the text is both the button's caption and what Played reports.
    const char* name;
    const char* text;
    // A plain function pointer, so the lambdas in the tables may capture nothing; the sound
    // manager is passed in at the click.
    void (*play)(SoundManager&);
};

// Stopping is an entry like the others, so it gets a button and is reported in the same way.
constexpr Clip kMusic[] = {
    {"CityMusic", "城市", [](SoundManager& s) { s.PlayMusicByScene("City"); }},
    {"FightMusic", "战斗", [](SoundManager& s) { s.PlayMusicByScene("Fight"); }},
    {"NoMusic", "停止", [](SoundManager& s) { s.StopMusic(); }},
};
constexpr Clip kEffects[] = {
    {"FightStart", "出征号角", [](SoundManager& s) { s.PlaySoundByScene("FightStart"); }},
    {"FightEnd", "战斗结束", [](SoundManager& s) { s.PlaySoundByScene("FightEnd"); }},
    {"FightFit", "获得奖励", [](SoundManager& s) { s.PlaySoundByScene("FightFit"); }},
};
// These go through PlayInterfaceSound instead of PlaySoundByScene, to be heard on their own
// channel.
constexpr Clip kInterface[] = {
    {"Click", "点击", [](SoundManager& s) { s.PlayInterfaceSound("Click"); }},
    {"Strike", "打击", [](SoundManager& s) { s.PlayInterfaceSound("Strike"); }},
};

}  // namespace

void GallerySounds::Build(ui::Node& root) {
    const Theme& t = theme();
    // Makes one row from a table, with a button for each clip in table order.
    auto row = [this, &t](const char* name, std::span<const Clip> clips) {
        std::vector<Element> buttons;
        for (const Clip& c : clips) {
            // The clip is copied into the handler, since the loop's reference is gone by the time
            // of a click. Its strings are literals, so the copied pointers stay valid.
            buttons.push_back(Button(
                                  c.name, c.text,
                                  [this, c] {
                                      c.play(game.sound);
                                      Played(c.text);
                                  },
                                  Theme::ButtonLook::Secondary)
                                  .Width(140));
        }
        return Row(name, std::move(buttons)).Gap(t.Space(1.5f));
    };
    // Makes a labelled slider from 0 to 1. The pointer is passed by reference so that Bind fills
    // in the member RefreshShow uses later.
    auto volume = [&t](const char* name, const char* text, ui::Slider*& bound,
                       std::function<void(float)> changed) {
        // The suffixes keep the node names apart: "MusicVolume" is the slider itself, inside
        // "MusicVolumeRow" and next to "MusicVolumeLabel".
        return Row(std::string(name) + "Row",
                   {Text(std::string(name) + "Label", Theme::Text::Body, text)
                        .NoWrap()
                        .Width(ui::Sizing::Px(t.Space(12))),
                    Slider(name, 0, 1, std::move(changed)).Bind(bound).Fill()})
            .Gap(t.Space(2))
            .Align(ui::Align::Center);
    };
    Make(root,
         Surface("Sounds", Theme::PanelLook::Parchment,
                 {Text("MusicTitle", Theme::Text::Heading, "音乐（循环）"), row("Music", kMusic),
                  Text("EffectsTitle", Theme::Text::Heading, "战斗音效"), row("Effects", kEffects),
                  Text("InterfaceTitle", Theme::Text::Heading, "界面音效（独立声道，不打断音效）"),
                  row("Interface", kInterface), Text("VolumeTitle", Theme::Text::Heading, "音量"),
                  volume("MusicVolume", "音乐", music_,
                         [this](float v) { game.sound.SetMusicVolume(v); }),
                  volume("SoundVolume", "音效", sound_,
                         [this](float v) { game.sound.SetSoundVolume(v); }),
                  Text("Playing", Theme::Text::Muted).Bind(playing_)})
             .Place(0.5f, 0, 0.5f, 0, 0, t.Space(4), 720, 0)
             .FitHeight()
             .Padding(t.Space(3))
             .Gap(t.Space(1.5f)));
}

// Called after the clip's function, whether or not a sound was heard.
void GallerySounds::Played(const char* what) {
    playing_->text = Format("刚刚播放：{0}", what);
}

// Keeps no copy of the volumes, so a change made elsewhere shows when the page is next opened.
// Build must have run, since the sliders are used without a check.
void GallerySounds::RefreshShow() {
    // The sliders show the channels' volumes, as the settings panel does.
    music_->SetValue(game.sound.musicVolume());
    sound_->SetValue(game.sound.soundVolume());
}

}  // namespace qm
