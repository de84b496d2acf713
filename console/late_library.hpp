#pragma once
// A shared library loaded when it is first needed rather than at start-up, so that a
// run that never needs it loads neither it nor the libraries it pulls in. Its user
// lists the functions it calls as a table of pointers (the headers still give their
// types) and fills it here; the library stays loaded for the rest of the run.

#include <dlfcn.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace varn {

template <typename Table>
struct LateLibrary {
  std::unique_ptr<const Table> library;  // null when it cannot be loaded
  std::string failure;                   // then why, for standard error
};

// Sets `pointer` to the function `name` of the library; false when it lacks it.
template <typename Pointer>
bool late_function(void* handle, const char* name, Pointer& pointer) {
  // dlsym gives a function's address as an object pointer; POSIX requires the cast.
  pointer = reinterpret_cast<Pointer>(dlsym(handle, name));
  return pointer != nullptr;
}

// Loads the library `name` and fills its table with `fill(handle, table)`, which
// returns the name of a function the library lacks, or null. The failures say what
// the library is for: "WHAT not installed (REASON)", "WHAT NAME lacks FUNCTION".
template <typename Table, typename Fill>
LateLibrary<Table> load_late_library(const char* name, std::string_view what, Fill fill) {
  LateLibrary<Table> load;
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    load.failure = std::string(what) + " not installed (" + (why != nullptr ? why : name) + ")";
    return load;
  }
  auto table = std::make_unique<Table>();
  if (const char* missing = fill(handle, *table); missing != nullptr) {
    dlclose(handle);
    load.failure = std::string(what) + " " + name + " lacks " + missing;
    return load;
  }
  load.library = std::move(table);
  return load;
}

}  // namespace varn
