/*
 * Answers host calls from a fixed method table instead of a Java VM. Both call methods pass the
 * same three gates: an exact table match, the return type the caller asked for, and arguments that
 * fit the signature. An accepted call is reported to the installed handler, and a refused one
 * leaves no effect.
 */
#include "engine/jni/DesktopHost.h"

#include <string_view>

namespace engine {

namespace {

// Whether the arguments fit the parameter list of a signature such as "(Ljava/lang/String;I)V".
// Only the parameter types the bridge can pass are understood.
bool argumentsFit(std::string_view sig, const std::vector<HostArg>& args) {
    constexpr std::string_view kString = "Ljava/lang/String;";
    // For "(Ljava/lang/String;I)V" with a text and an int, the position goes from 1 to 19 to 20,
    // where the ')' is found.
    std::size_t at = 1;  // after '('
    for (const HostArg& arg : args) {
        if (sig.substr(at, kString.size()) == kString) {
            if (!std::holds_alternative<std::string>(arg)) {
                return false;
            }
            at += kString.size();
        } else if (at < sig.size() && sig[at] == 'I') {
            if (!std::holds_alternative<int>(arg)) {
                return false;
            }
            ++at;
        } else if (at < sig.size() && sig[at] == 'Z') {
            if (!std::holds_alternative<bool>(arg)) {
                return false;
            }
            ++at;
        } else {
            return false;
        }
    }
    // Standing on ')' proves that no parameter is left over, so too few arguments are refused here
    // and too many inside the loop.
    return at < sig.size() && sig[at] == ')';
}

}  // namespace

bool DesktopHost::isKnown(const std::string& cls, const std::string& method, const std::string& sig) const {
    for (const HostMethod& m : methods_) {
        if (cls == m.cls && method == m.method && sig == m.sig) {
            return true;
        }
    }
    return false;
}

bool DesktopHost::callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig,
                                 const std::vector<HostArg>& args) {
    if (!isKnown(cls, method, sig) || !sig.ends_with(")V") || !argumentsFit(sig, args)) {
        return false;
    }
    if (onCall_) {
        onCall_(method, args);
    }
    return true;
}

std::optional<bool> DesktopHost::callStaticBool(const std::string& cls, const std::string& method,
                                                const std::string& sig, const std::vector<HostArg>& args) {
    if (!isKnown(cls, method, sig) || !sig.ends_with(")Z") || !argumentsFit(sig, args)) {
        return std::nullopt;
    }
    // The handler runs before the flag is read, so a handler that calls setNetworkOk changes the
    // answer to this very call.
    if (onCall_) {
        onCall_(method, args);
    }
    // The only boolean method of the host is the network check.
    return networkOk_;
}

}  // namespace engine
