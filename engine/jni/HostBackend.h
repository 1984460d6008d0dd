#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// An argument of a host call: a text (a Java string), an int or a boolean.
using HostArg = std::variant<std::string, int, bool>;

// A static method of a host class: class path, name and JNI signature.
struct HostMethod {
    std::string_view cls;
    std::string_view method;
    std::string_view sig;
};

// Calls static methods of the host's classes by class path, name and JNI signature.
// `cls` is a slash-separated class path such as "com/tavimo/english/pantrio/PlumoGameActivity".
class HostBackend {
public:
    virtual ~HostBackend() = default;

    // False when the class or method could not be found (nothing was called).
    virtual bool callStaticVoid(const std::string& cls, const std::string& method, const std::string& sig,
                                const std::vector<HostArg>& args) = 0;
    // Nullopt when the class or method could not be found.
    virtual std::optional<bool> callStaticBool(const std::string& cls, const std::string& method,
                                               const std::string& sig, const std::vector<HostArg>& args) = 0;
};

}  // namespace engine
