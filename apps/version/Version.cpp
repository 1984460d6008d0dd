/*
 * Joins two build-time macros into the version text; without PANTRIO_VERSION it starts with "0".
 */
#include "apps/version/Version.h"

#include "PantrioCommit.h"

#ifndef PANTRIO_VERSION
#define PANTRIO_VERSION "0"
#endif

namespace pantrio {

std::string versionText() {
    return std::string(PANTRIO_VERSION) + " (commit " + PANTRIO_COMMIT + ")";
}

}  // namespace pantrio
