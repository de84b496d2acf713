#pragma once
// cairo, which draws the PDF sheets, loaded when a PDF is first drawn rather than at
// start-up (console/late_library.hpp): a run that makes no PDF loads neither it nor the
// font, image and X libraries it pulls in. The headers of libcairo2-dev (and of
// libfontconfig-dev) still give the types; the calls go through the table below.

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "console/late_library.hpp"

namespace varn {

// Each function of cairo that the PDF sheet calls, and fontconfig's one, which cairo
// brings in with it.
#define VARN_CAIRO_CALLS(X)              \
  X(FcFini)                              \
  X(cairo_arc)                           \
  X(cairo_create)                        \
  X(cairo_debug_reset_static_data)       \
  X(cairo_destroy)                       \
  X(cairo_fill)                          \
  X(cairo_line_to)                       \
  X(cairo_move_to)                       \
  X(cairo_new_path)                      \
  X(cairo_pdf_surface_create_for_stream) \
  X(cairo_pdf_surface_set_metadata)      \
  X(cairo_rectangle)                     \
  X(cairo_select_font_face)              \
  X(cairo_set_font_size)                 \
  X(cairo_set_line_width)                \
  X(cairo_show_page)                     \
  X(cairo_show_text)                     \
  X(cairo_stroke)                        \
  X(cairo_surface_destroy)               \
  X(cairo_surface_finish)                \
  X(cairo_text_extents)

struct CairoLibrary {
// The name is the member's and the function's: it cannot stand in parentheses.
#define VARN_CAIRO_POINTER(name) decltype(&::name) name = nullptr;  // NOLINT
  VARN_CAIRO_CALLS(VARN_CAIRO_POINTER)
#undef VARN_CAIRO_POINTER
};

inline constexpr const char* cairo_client = "libcairo.so.2";

// cairo, loaded on the first call; the same answer after it.
[[nodiscard]] const LateLibrary<CairoLibrary>& cairo_library();

}  // namespace varn
