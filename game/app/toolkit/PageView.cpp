/*
 * Pairs page begins with ends: a non-empty name_ marks the open page, and clearing it keeps a
 * second end silent.
 */
#include "game/app/toolkit/PageView.h"

#include <utility>

#include "game/host/TQUmeng.h"

namespace pantrio {

PageView::~PageView() {
    end();
}

void PageView::begin(std::string name) {
    end();
    name_ = std::move(name);
    TQUmeng::beginLogPageView(name_);
}

void PageView::end() {
    if (name_.empty()) {
        return;
    }
    TQUmeng::endLogPageView(name_);
    name_.clear();
}

}  // namespace pantrio
