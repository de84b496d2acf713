/*
 * Looks up the listed cairo functions by name on the first call and keeps the outcome, table or
 * failure, so later calls do not try again.
 */
#include "app/paper/cairo_library.hpp"

namespace varn {

const LateLibrary<CairoLibrary>& cairo_library() {
  static const LateLibrary<CairoLibrary> load = load_late_library<CairoLibrary>(
      cairo_client, "PDF drawing library", [](void* handle, CairoLibrary& table) -> const char* {
#define VARN_CAIRO_LOOK_UP(function) \
  if (!late_function(handle, #function, table.function)) return #function;
        VARN_CAIRO_CALLS(VARN_CAIRO_LOOK_UP)
#undef VARN_CAIRO_LOOK_UP
        return nullptr;
      });
  return load;
}

}  // namespace varn
