/*
 * Gives a panel what its node's interface supplies, the theme and routines, with a default theme
 * or a logged error when there is none, and mounts a ready-made panel on an existing node.
 */
#include "ui/panel.h"

#include "core/util/log.h"
#include "ui/interface.h"
#include "ui/layout.h"
#include "ui/theme.h"

namespace qm::ui {

const Theme& Panel::theme() const {
    if (Interface* i = ui()) return i->theme();
    return Theme::Default();
}

void Panel::StartRoutine(Routine routine) {
    if (Interface* i = ui()) {
        i->StartRoutine(node(), std::move(routine));
    } else {
        log::Error("面板不在场景中，无法启动协程");
    }
}

Node& Panel::Make(Node& parent, layout::Element element) {
    return layout::Build(parent, std::move(element), theme());
}

// The reference is taken first because the move leaves `panel` null.
void MountOn(Node& node, std::unique_ptr<Panel> panel) {
    Panel& ref = *panel;
    node.SetPanel(std::move(panel));
    ref.Build(node);
    ref.RefreshShow();
}

}  // namespace qm::ui
