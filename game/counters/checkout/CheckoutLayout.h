#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/counters/base/LayoutFile.h"

namespace pantrio::checkout {

// The checkout's layout file "s97InfoList.plist", read as every counter reads its layout: every
// fixed picture, the wallet place of each coin and the drawer place of each slot.
//
//   const CheckoutLayout layout = CheckoutLayout::read();
//   for (const CheckoutLayout::Picture& p : layout.pictures()) { ... }
//   engine::Point home = layout.coin(3);
class CheckoutLayout {
public:
    static constexpr const char* kFile = "s97InfoList.plist";
    using Picture = LayoutFile::Picture;

    // A missing or damaged file gives an empty layout (the reader logs why).
    static CheckoutLayout read() { return CheckoutLayout(LayoutFile::read(kFile)); }

    // "infoAry", in file order.
    [[nodiscard]] const std::vector<Picture>& pictures() const { return file_.pictures(); }
    // The place of coin n ("coinPositionAry") or slot i ("coinShadowPositionAry"); an entry the file
    // lacks reads as the origin, so a short list never reads past its end.
    [[nodiscard]] engine::Point coin(int n) const;
    [[nodiscard]] engine::Point slot(int i) const;

    // One text per shortfall for a visit with this many coins and slots; empty when the layout is
    // enough.
    [[nodiscard]] std::vector<std::string> shortfalls(int coinCount, int slotCount) const;

private:
    explicit CheckoutLayout(LayoutFile file) : file_(std::move(file)) {}

    LayoutFile file_;
};

}  // namespace pantrio::checkout
