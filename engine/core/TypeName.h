#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The class name of a type as written in the code, without namespaces: "TQMainLayer" for
// pantrio::TQMainLayer. Used by the trace and the node dump.
[[nodiscard]] std::string typeName(const std::type_info& type);

// The dynamic class of a polymorphic object (the most derived one).
//   typeName(*node)  // "Sprite"
template <class T>
[[nodiscard]] std::string typeName(const T& object) {
    return typeName(typeid(object));
}

}  // namespace engine
