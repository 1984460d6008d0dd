#pragma once

#include <filesystem>
#include <string>

namespace pantrio::sim {

// The folder of the running executable, from /proc/self/exe: modules are found beside the program,
// never through the working folder or the loader's search path, which whoever starts us can change.
// Empty with `error` set when it cannot be read.
std::filesystem::path executableFolder(std::string& error);

// Loads `folder/file` (once per process; a later call finds the same copy) and looks up `symbol`.
// Null with `error` set, naming the file and the loader's reason, when either step fails. The module
// stays loaded for the life of the process: its code may be on any stack until exit.
void* loadModuleSymbol(const std::filesystem::path& folder, const std::string& file, const char* symbol,
                       std::string& error);

}  // namespace pantrio::sim
