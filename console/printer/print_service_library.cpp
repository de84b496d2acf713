#include "console/printer/print_service_library.hpp"

#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace varn {

namespace {

// Looks up one function; false when the library lacks it.
template <typename Pointer>
bool look_up(void* handle, const char* name, Pointer& pointer) {
  // dlsym gives a function's address as an object pointer; POSIX requires the cast.
  pointer = reinterpret_cast<Pointer>(dlsym(handle, name));
  return pointer != nullptr;
}

}  // namespace

PrintServiceLoad load_print_service_library(const char* name) {
  PrintServiceLoad load;
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    load.failure =
        std::string("print service client not installed (") + (why != nullptr ? why : name) + ")";
    return load;
  }
  auto library = std::make_unique<PrintServiceLibrary>();
  const char* missing = nullptr;
#define VARN_PRINT_SERVICE_LOOK_UP(function) \
  if (missing == nullptr && !look_up(handle, #function, library->function)) missing = #function;
  VARN_PRINT_SERVICE_CALLS(VARN_PRINT_SERVICE_LOOK_UP)
#undef VARN_PRINT_SERVICE_LOOK_UP
  if (missing != nullptr) {
    dlclose(handle);
    load.failure = std::string("print service client ") + name + " lacks " + missing;
    return load;
  }
  // Kept for the rest of the run, as the library is.
  load.library = library.release();
  return load;
}

const PrintServiceLoad& print_service_library() {
  static const PrintServiceLoad load = [] {
    const char* named = std::getenv(print_service_client_variable);
    return load_print_service_library(named != nullptr && *named != '\0' ? named
                                                                         : print_service_client);
  }();
  return load;
}

}  // namespace varn
