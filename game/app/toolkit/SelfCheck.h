#pragma once

#include <string>
#include <vector>

namespace pantrio {

// The rules a scene keeps between any two frames (a weight equals what lies on the scale and stays
// in range; nothing is being dragged between touches; paid coins plus open slots make the amount).
// A layer with such rules derives from this too; the monkey and the tests ask the running scene's
// layer after every frame.
//
//   void selfCheck(std::vector<std::string>& faults) const override {
//       if (weight_ != unitsOnScale()) faults.push_back("weight " + ... + " but the scale holds " + ...);
//   }
class SelfCheck {
public:
    virtual ~SelfCheck() = default;
    // Appends one plain sentence per broken rule; appends nothing when all hold.
    virtual void selfCheck(std::vector<std::string>& faults) const = 0;

protected:
    SelfCheck() = default;
    SelfCheck(const SelfCheck&) = default;
    SelfCheck& operator=(const SelfCheck&) = default;
};

}  // namespace pantrio
