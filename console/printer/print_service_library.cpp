/*
 * Loads the print service's client library by name into a table of function pointers, and keeps
 * one such load for the whole run.
 */
#include "console/printer/print_service_library.hpp"

#include <cstdlib>

namespace varn {

PrintServiceLoad load_print_service_library(const char* name) {
  return load_late_library<PrintServiceLibrary>(
      name, "print service client", [](void* handle, PrintServiceLibrary& table) -> const char* {
// The return leaves the lambda: the first function not found ends the look-up and its name is the
// result.
#define VARN_PRINT_SERVICE_LOOK_UP(function) \
  if (!late_function(handle, #function, table.function)) return #function;
        VARN_PRINT_SERVICE_CALLS(VARN_PRINT_SERVICE_LOOK_UP)
#undef VARN_PRINT_SERVICE_LOOK_UP
        return nullptr;
      });
}

const PrintServiceLoad& print_service_library() {
  // Set on the first call only, so a failed load is kept too and not tried again.
  static const PrintServiceLoad load = [] {
    const char* named = std::getenv(print_service_client_variable);
    return load_print_service_library(named != nullptr && *named != '\0' ? named
                                                                         : print_service_client);
  }();
  return load;
}

}  // namespace varn
