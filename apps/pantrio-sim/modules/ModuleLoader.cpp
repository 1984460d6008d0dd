#include "apps/pantrio-sim/modules/ModuleLoader.h"

#include <dlfcn.h>

#include <system_error>

namespace pantrio::sim {

std::filesystem::path executableFolder(std::string& error) {
    std::error_code failure;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        error = "cannot find the running program (/proc/self/exe): " + failure.message();
        return {};
    }
    return self.parent_path();
}

void* loadModuleSymbol(const std::filesystem::path& folder, const std::string& file, const char* symbol,
                       std::string& error) {
    const std::string where = (folder / file).string();
    // Binding every symbol now turns a module that does not fit this program into an error here,
    // rather than a crash in the middle of a run.
    void* module = dlopen(where.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* why = dlerror();
        error = "cannot load the module " + where + ": " + (why != nullptr ? why : "unknown reason");
        return nullptr;
    }
    dlerror();
    void* entry = dlsym(module, symbol);
    if (entry == nullptr) {
        const char* why = dlerror();
        error = "the module " + where + " has no " + symbol + ": " + (why != nullptr ? why : "null symbol");
        return nullptr;
    }
    return entry;
}

}  // namespace pantrio::sim
