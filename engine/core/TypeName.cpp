/*
 * Turns runtime type information into a short class name by demangling it and then cutting the
 * outer namespaces.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {

// Drops every namespace qualifier that is outside template brackets: "a::B<c::D>" -> "B<c::D>".
std::string withoutNamespace(const std::string& name) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char ch = name[i];
        if (ch == '<' || ch == '(') {
            ++depth;
        } else if (ch == '>' || ch == ')') {
            --depth;
        } else if (depth == 0 && ch == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            // For "a::B<c::D>" start becomes 3; the inner "::" is passed over because depth is 1
            // there.
            start = i + 2;
            ++i;
        }
    }
    return name.substr(start);
}

}  // namespace

std::string typeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must go back through std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string full =
        (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
    return withoutNamespace(full);
}

}  // namespace engine
