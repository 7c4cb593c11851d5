#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "screens/game_panel.h"
#include "ui/layout.h"
#include "ui/node.h"

namespace qm {

namespace ui {
class Button;
class Chart;
class Label;
class Slider;
}  // namespace ui

// The market page of the city: goods bought and sold at the day's prices, the chosen good's
// price history, the two lottery tickets, and a shopkeeper who talks every few seconds.
class Market final : public GamePanel {
public:
    // What the shopkeeper says, a line drawn at a time; one of the greetings opens the page.
    static constexpr std::array<std::string_view, 13> _shopkeeperWord{
        "我感觉有个邪恶的存在在观察我。",
        "要么买，要么死。",
        "太阳很高，但我的价格可不高。",
        "啤酒饮料矿泉水、花生瓜子八宝粥，前面的...咳，串场了。",
        "你存钱这么孟浪，花钱如此谨慎，你究竟是什么人？",
        "快下手吧兄弟，这价格实惠的我都想掏钱了！",
        "因贪婪而送命，你不是第一个，也不是最后一个。",
        "听人们说，九座金字塔可以让死去的黑皇帝复活。",
        "任何时间，任何地点，超级侦探……有人抢劫！我要报案。",
        "鸡金是真正的金融产品，它具备让你亏得跳楼、赚的发疯的高级特性。",
        "奇货投资？不，波动太大，鸡金就很稳定，我只加八百倍杠杆。",
        "你经常来看我，是不是喜欢我？",
        "我卖给你的那块石料也给他们了？你明儿再想我的东西，可不能够了！"};
    static constexpr std::array<std::string_view, 2> kGreetings{
        "欢迎你，我可爱的小钱袋子...呃，我是说...可爱的小胖子。",
        "赶紧带走我珍贵商品，将无用的钱财暂存在我这里吧。"};
    // Seconds before the first line after the greeting, and between lines.
    static constexpr float kGreetingMin = 5.3f;
    static constexpr float kGreetingMax = 12;
    static constexpr float kWordMin = 4.5f;
    static constexpr float kWordMax = 10;

    explicit Market(GameContext& context) : GamePanel(context) {}
    // Lays the page out and starts it: bread chosen, one unit a trade, a greeting, and a redraw
    // on every day.
    void Build(ui::Node& root) override;
    // The prices, the ticket labels and the chart.
    void RefreshShow() override;
    // The shopkeeper's timer, in real seconds while the page is shown.
    void Update(float dt) override;
    // Left and right choose the neighbouring good.
    bool KeyPressed(SDL_Keycode key, Uint16 mods) override;

    void RefreshPrice();
    // The slider moved: 1 to 100 units a trade.
    void ChangeShoppingNumber();
    void OnClickGood(ui::Node& shopButton);
    // 1 for the 30-coin ticket, 2 for the 308-coin one.
    void OnClickWork(int level);
    void Buy();
    void Sell();
    // The price history of the good last chosen, with the band its sell price moves in.
    void RefreshChart();

    // The goods buttons, in the market's order, each named after its good.
    const std::vector<ui::Node*>& goods() const { return goods_; }

    ui::Slider* shopCount = nullptr;
    ui::Label* shopCountText = nullptr;
    ui::Label* priceText = nullptr;
    ui::Label* priceUnitText = nullptr;
    ui::Label* shopkeeperText = nullptr;
    ui::Label* sellPriceRateText = nullptr;
    ui::Label* lotteryText = nullptr;
    ui::Label* lottery308Text = nullptr;
    ui::Node* shopItem = nullptr;  // the goods button highlighted
    ui::NodeRef buyButton;
    ui::NodeRef sellButton;
    ui::NodeRef workButtonLock;
    ui::Chart* chart = nullptr;
    int _shoppingUnit = 1;
    std::string _choiceKey;
    std::string _chartNow;
    float _timer = 0;

private:
    ui::layout::Element Goods();
    ui::layout::Element Trade();
    ui::layout::Element History();
    ui::layout::Element Side();
    void Highlight(ui::Node& button, bool chosen);

    std::vector<ui::Node*> goods_;
    ui::Label* chartTitle_ = nullptr;
    ui::Label* stockText_ = nullptr;
};

}  // namespace qm
