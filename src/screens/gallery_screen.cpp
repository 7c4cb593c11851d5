#include "screens/gallery_screen.h"

#include "managers/gui_manager.h"
#include "screens/look.h"
#include "ui/widgets.h"

namespace qm {
namespace {

using ui::Color;
using ui::Node;
using ui::TextStyle;
namespace palette = ui::palette;

}  // namespace

GalleryScreen::GalleryScreen(ui::Interface& ui, GUIManager& gui) : Scene(ui), gui_(gui) {
    Node& root = this->root();
    root.Attach<ui::Image>(Color{226, 210, 178, 255});
    gui_.RefreshNewScene(root);

    look::Header(root, "界面样张");

    Node& panel = root.Add("Panel");
    panel.SetRect(40, 80, 560, 600);
    panel.Attach<ui::Image>(palette::kParchment, 8).shadow = 10;
    Node& text = panel.Add("Text");
    text.SetRect(24, 20, 512, 0);
    text.fitHeight = true;
    text.Attach<ui::Label>(
        "<color='#B84A3A'>【简述】</color>这是一段说明文字，用来查看中文的换行、标点和颜色。"
        "\n　　第二段以两个全角空格开头，逗号、句号等标点不会出现在行首。"
        "三零🎟️奖券开奖 · ⭐欧皇⭐！",
        TextStyle{18, palette::kInk});

    Node& slider = panel.Add("Slider");
    slider.SetRect(24, 250, 300, 28);
    slider.Attach<ui::Slider>().value = 0.6f;
    Node& bar = panel.Add("Progress");
    bar.SetRect(24, 300, 300, 16);
    bar.Attach<ui::ProgressBar>().SetValue(30, 120);
    Node& input = panel.Add("Input");
    input.SetRect(24, 340, 300, 44);
    input.Attach<ui::TextInput>().style = TextStyle{18, palette::kInk};
    Node& choice = panel.Add("Choice");
    choice.SetRect(24, 404, 300, 44);
    auto& dropdown = choice.Attach<ui::Dropdown>();
    dropdown.options = {"一号服务器", "二号服务器", "三号服务器"};
    dropdown.style = TextStyle{18, palette::kInk};

    Node& buttons = root.Add("Buttons");
    buttons.SetRect(640, 80, 600, 600);
    look::WoodButton(buttons, "ShowAlert", "消息框", 0, 0, 200, 48, [this] {
        gui_.SetAlert("提示", "　　阁下，这是一个消息框。它的高度随文字变化，文字很长时可以滚动。");
    });
    look::WoodButton(buttons, "ShowConfirm", "确认框", 0, 64, 200, 48, [this] {
        gui_.SetConfirm(
            "流民到来",
            "一群流民来到了领地附近，他们派人过来询问，是否可以入城讨生活。\n\n"
            "　　传讯官大致看了一眼，有3位流浪的人聚集在外面。如果您允许他们进来，需要一天来安置。",
            {}, {}, "驱赶", "安置");
    });
    look::WoodButton(buttons, "ShowPrompt", "输入框", 0, 128, 200, 48,
                     [this] { gui_.SetInputConfirm("修改名字", "请输入新的名字：", {}, {}); });
    look::WoodButton(buttons, "ShowToast", "提示条", 0, 192, 200, 48,
                     [this] { gui_.SetRemind("经验已获得！"); });
    look::WoodButton(buttons, "ShowLong", "长消息", 0, 256, 200, 48, [this] {
        std::string message;
        for (int i = 0; i < 40; ++i)
            message += "很长的消息会在消息框里滚动，不会被截断。";
        gui_.SetAlert("长消息", message);
    });
}

}  // namespace qm
