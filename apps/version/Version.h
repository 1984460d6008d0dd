#pragma once

#include <string>

namespace pantrio {

// What the apps' --version says after their name: the project's version and the commit the build
// was made from ("0.1 (commit 1a2b3c4d5e6f)", a "+" after it when files differed from the commit).
[[nodiscard]] std::string versionText();

}  // namespace pantrio
