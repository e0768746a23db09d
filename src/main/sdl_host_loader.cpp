#include "main/sdl_host_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "app/shared/error.h"
#include "host/sdl2/sdl_host.h"

namespace {

const SdlHost* loaded = nullptr;

std::string ModuleName() { return std::string(WINGSIM_PROGRAM) + "-sdl2.so"; }

// The first place that holds the module, or "" when none does.
std::string FindModule(const char* program_folder) {
  if (program_folder == nullptr || *program_folder == 0) return "";
  const std::string folder(program_folder);
  for (const std::string& path :
       {folder + "/" + ModuleName(), folder + "/../lib/wingsim/" + ModuleName(),
        folder + "/../lib/games/wingsim/" + ModuleName()}) {
    if (access(path.c_str(), F_OK) == 0) return path;
  }
  return "";
}

const SdlHost* Open(const std::string& path, Error& error) {
  // Bound now, so a missing symbol is this error and not a crash later.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    Fail(error, "%s", dlerror());
    return nullptr;
  }
  const auto entry = reinterpret_cast<SdlHostEntry>(dlsym(module, kSdlHostEntryName));
  const SdlHost* host = entry != nullptr ? entry() : nullptr;
  if (host == nullptr || std::strcmp(host->program, WINGSIM_PROGRAM) != 0) {
    Fail(error, "%s is not %s's window module", path.c_str(), WINGSIM_PROGRAM);
    dlclose(module);
    return nullptr;
  }
  // Never closed: SDL's threads and handlers live as long as the program.
  return host;
}

}  // namespace

const SdlHost* LoadSdlHost(const char* program_folder, Error& error) {
  if (loaded != nullptr) return loaded;
  const std::string path = FindModule(program_folder);
  if (path.empty()) {
    Fail(error, "%s is not installed beside the program", ModuleName().c_str());
    return nullptr;
  }
  loaded = Open(path, error);
  return loaded;
}
