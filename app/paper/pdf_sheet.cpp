/*
 * Places rows of pads and lines of text on pages and, when given a sink, draws them with cairo as
 * a PDF. The layout state (page number, open page, next baseline) advances whether or not there is
 * a Drawing, so a sheet without a sink counts pages and records pad places exactly as a drawn one
 * would. add_channel and add_text first ask room_for, which starts a page when needed; start_page
 * closes the page before it and draws the heading. finish() closes the last page and destroys the
 * Drawing, which sends the remaining bytes to the sink.
 */
#include "app/paper/pdf_sheet.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "app/paper/cairo_library.hpp"
#include "console/run_failure.hpp"

namespace varn {

namespace {

// The page's frame, in points.
constexpr double margin = 36;
constexpr double top = 40;
constexpr double bottom = 40;
// The heading: title, file and date, setting; then the column heads and a rule.
constexpr double title_size = 13;
constexpr double text_size = 9;
constexpr double small_size = 7.5;
constexpr double mono_size = 8.5;
// Each baseline builds on the one before, so a change here moves all that follows: title 53,
// source 68, setting 81, heads 100, digits 111, rule 116, first row 130.
constexpr double title_baseline = top + title_size;
constexpr double source_baseline = title_baseline + 15;
constexpr double setting_baseline = source_baseline + 13;
constexpr double heads_baseline = setting_baseline + 19;
constexpr double digits_baseline = heads_baseline + 11;
constexpr double rule_y = digits_baseline + 5;
constexpr double body_top = rule_y + 14;  // the first row's baseline
constexpr double row_height = 15;
constexpr double channel_gap = 5;
constexpr double text_line = 11;
// The columns, from the left margin.
constexpr double location_right = margin + 24;
constexpr double name_x = margin + 30;
constexpr double label_x = margin + 122;
constexpr double mhz_right = margin + 196;
constexpr double first_pad = margin + 210;
constexpr double pad_pitch = 12;
constexpr double field_gap = 8;
constexpr double pad_radius = 4.2;
constexpr double pad_raise = 3;  // a pad's centre above the row's baseline
constexpr double box_size = 9;
constexpr double box_gap = 8;

constexpr const char* sans = "DejaVu Sans";
constexpr const char* mono = "DejaVu Sans Mono";

// The links run in one index, those of n() first, and the later group is shifted by the gap. With
// ten links in n(), index 0 is at 246, index 9 at 354 and index 10 at 246 + 120 + 8 = 374.
double pad_x(const SideLinks& links, std::size_t index) {
  const bool in_a = index >= links.n().digits.size();
  return first_pad + pad_pitch * static_cast<double>(index) + (in_a ? field_gap : 0);
}

// The test for no links keeps `size() - 1` from wrapping round. A row without links thus has its
// box and note start from the first pad's column.
double pads_end(const SideLinks& links) {
  return links.size() == 0 ? first_pad : pad_x(links, links.size() - 1) + pad_pitch;
}

// cairo and fontconfig keep their fonts for the life of the process. At its end they
// are let go, so that a leak check (the sanitizer builds') sees only the program's own.
void release_font_caches() {
  // A null table means cairo was not loaded, so there is nothing to let go. cairo goes first, as
  // its cached fonts hold fontconfig objects that FcFini would otherwise find in use.
  const CairoLibrary* cairo = cairo_library().library.get();
  if (cairo == nullptr) return;
  cairo->cairo_debug_reset_static_data();
  cairo->FcFini();
}

// `closure` is the address of the Drawing's own sink, given when the surface was made. The bytes
// are lent for the call, so a sink that keeps them must copy them.
cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length) {
  const auto* sink = static_cast<const PdfSheet::Sink*>(closure);
  (*sink)(std::string_view(reinterpret_cast<const char*>(data), length));
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<PaperSize> paper_named(std::string_view name) {
  std::string lower(name);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char may hold for bytes beyond ASCII.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const PaperSize& paper : {a4_paper, letter_paper}) {
    if (lower == paper.name) return paper;
  }
  return std::nullopt;
}

namespace {

// The reason goes into the detail, which main prints after the program's name before it returns 1.
RunFailure unloaded(const std::string& why) {
  RunFailure failure(RunFailure::Kind::Quiet, {}, CallSite::current());
  failure.with_detail(why);
  return failure;
}

// cairo, or the run's end when it is not there: "varn: PDF drawing library not
// installed (...)" and status 1.
const CairoLibrary& loaded_cairo() {
  const LateLibrary<CairoLibrary>& load = cairo_library();
  // The load's outcome is kept, so after a failure each later attempt to draw throws the same
  // reason.
  if (load.library == nullptr) throw unloaded(load.failure);
  return *load.library;
}

}  // namespace

// The cairo objects of a document being drawn.
struct PdfSheet::Drawing {
  // Initialized first, so a missing library throws before any cairo object exists that would need
  // releasing.
  const CairoLibrary& cairo = loaded_cairo();
  Sink sink;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;

  Drawing(Sink to, const PaperSize& paper, const PdfHead& head) : sink(std::move(to)) {
    // The static registers the handler once, however many documents are drawn. It runs after
    // cairo_library()'s own static is set up, and exit work goes in reverse order, so the handler
    // still finds the table alive.
    static const bool released_at_exit = std::atexit(release_font_caches) == 0;
    (void)released_at_exit;
    // cairo keeps the address of `sink` and writes through it until the surface is finished. That
    // is why a Drawing cannot be copied.
    surface = cairo.cairo_pdf_surface_create_for_stream(write_to_sink, &sink, paper.width_pt,
                                                        paper.height_pt);
    cairo.cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, head.title.c_str());
    cairo.cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "varn");
    // The sheet's own date, not the moment of writing: the same sheet, the same bytes.
    const std::string date = head.date + "T00:00:00";
    cairo.cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
    cr = cairo.cairo_create(surface);
  }
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;
  ~Drawing() {
    // The context goes before its surface. Finishing the surface writes the end of the PDF through
    // `sink`, which is still alive because members are destroyed after this body.
    cairo.cairo_destroy(cr);
    cairo.cairo_surface_finish(surface);
    cairo.cairo_surface_destroy(surface);
  }

  void font(const char* face, double size, bool bold = false) const {
    cairo.cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL,
                                 bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo.cairo_set_font_size(cr, size);
  }
  // Measures in the font last set, so font() must be called before any right-aligned or centred
  // text.
  double width_of(const std::string& text) const {
    cairo_text_extents_t extents{};
    cairo.cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
  }
  void text(double x, double baseline, const std::string& text) const {
    if (text.empty()) return;
    cairo.cairo_move_to(cr, x, baseline);
    cairo.cairo_show_text(cr, text.c_str());
  }
  void right_text(double right, double baseline, const std::string& text) const {
    this->text(right - width_of(text), baseline, text);
  }
  void centred_text(double centre, double baseline, const std::string& text) const {
    this->text(centre - width_of(text) / 2, baseline, text);
  }
  void pad(double x, double y, bool open) const {
    // Text leaves a current point behind, and cairo_arc would join it to the circle with a line.
    // An open link becomes a filled disc, a closed one a ring.
    cairo.cairo_new_path(cr);
    cairo.cairo_arc(cr, x, y, pad_radius, 0, 2 * 3.14159265358979323846);
    if (open) {
      cairo.cairo_fill(cr);
    } else {
      cairo.cairo_set_line_width(cr, 0.8);
      cairo.cairo_stroke(cr);
    }
  }
  void box(double x, double baseline) const {
    cairo.cairo_set_line_width(cr, 0.8);
    // The y given is the top edge: the box reaches from 8 points above the baseline to 1 below it.
    cairo.cairo_rectangle(cr, x, baseline - box_size + 1, box_size, box_size);
    cairo.cairo_stroke(cr);
  }
  void rule(double x0, double x1, double y) const {
    cairo.cairo_set_line_width(cr, 0.6);
    cairo.cairo_move_to(cr, x0, y);
    cairo.cairo_line_to(cr, x1, y);
    cairo.cairo_stroke(cr);
  }
};

PdfSheet::PdfSheet(PaperSize paper, PdfHead head, std::size_t total_pages, Sink sink)
    : paper_(paper), head_(std::move(head)), total_pages_(total_pages) {
  // Without a sink `drawing_` stays null, which the other methods take as layout only. The Drawing
  // gets `head_`, since `head` has already been moved from.
  if (sink) drawing_ = std::make_unique<Drawing>(std::move(sink), paper_, head_);
}

// Defined here because destroying the Drawing needs its full type, which is declared in this file.
PdfSheet::~PdfSheet() = default;

void PdfSheet::start_page(bool columns) {
  end_page();
  ++page_;
  page_open_ = true;
  // A page begun for text has no column heads, so its first line moves up to 81 + 22 = 103 instead
  // of 130.
  y_ = columns ? body_top : setting_baseline + 2 * text_line;
  if (!drawing_) return;
  const Drawing& d = *drawing_;
  const double right = paper_.width_pt - margin;
  d.font(sans, title_size, true);
  d.text(margin, title_baseline, head_.title);
  d.font(sans, text_size);
  // A total of 0 means the count is not known, and the label is then just "page 3" rather than
  // "page 3 of 5".
  const std::string of = total_pages_ > 0 ? " of " + std::to_string(total_pages_) : "";
  d.right_text(right, title_baseline, "page " + std::to_string(page_) + of);
  d.text(margin, source_baseline, head_.source);
  d.right_text(right, source_baseline, head_.date);
  d.text(margin, setting_baseline, head_.setting);
  if (!columns) return;
  d.font(sans, small_size, true);
  if (head_.named_rows) {
    d.right_text(location_right, heads_baseline, "LOC");
    d.text(name_x, heads_baseline, "NAME");
  }
  d.text(label_x, heads_baseline, "SIDE");
  d.right_text(mhz_right, heads_baseline, "MHZ");
  const SideLinks& links = head_.columns;
  if (links.size() > 0) {
    // The first character of a link's name heads its group, and the last one stands above its own
    // pad, so names must not be empty.
    d.text(pad_x(links, 0) - pad_radius, heads_baseline, std::string(links[0].name.substr(0, 1)));
  }
  if (links.has_a()) {
    const std::size_t first_a = links.n().digits.size();
    d.text(pad_x(links, first_a) - pad_radius, heads_baseline,
           std::string(links[first_a].name.substr(0, 1)));
  }
  const double box_x = pads_end(links) + box_gap;
  d.text(box_x - 2, heads_baseline, "OK");
  d.text(box_x + box_size + box_gap, heads_baseline, "NOTES");
  d.font(sans, small_size);
  for (std::size_t i = 0; i < links.size(); ++i) {
    const std::string_view name = links[i].name;
    d.centred_text(pad_x(links, i), digits_baseline, std::string(name.substr(name.size() - 1)));
  }
  d.rule(margin, right, rule_y);
}

void PdfSheet::end_page() {
  if (!page_open_) return;
  page_open_ = false;
  // Emits the page. As `page_open_` is cleared first, a second call adds no blank page.
  if (drawing_) drawing_->cairo.cairo_show_page(drawing_->cr);
}

void PdfSheet::room_for(double height, bool columns) {
  // `y_` is the next baseline, so one row is taken off the height to reach the last one. On a page
  // 842 points high the limit is 802: two rows with their gap (35) fit while `y_` is at most 782.
  if (!page_open_ || y_ + height - row_height > paper_.height_pt - bottom) start_page(columns);
}

void PdfSheet::draw_row(const PadRow& row, double baseline) {
  std::vector<PadPlace> places;
  for (std::size_t i = 0; i < row.links.size(); ++i) {
    // Pages count from 0 here but from 1 in the heading. The centre is raised 3 points so the pad
    // sits level with the text.
    places.push_back({page_ - 1, pad_x(row.links, i), baseline - pad_raise});
  }
  // Rows of letters leave no entry, so indexes in `pads_` count pad rows only; this is done before
  // the drawing test so that a counting sheet has them too.
  if (row.letters.empty()) pads_.push_back(places);
  if (!drawing_) return;
  const Drawing& d = *drawing_;
  d.font(sans, text_size);
  d.text(label_x, baseline, row.label);
  d.right_text(mhz_right, baseline, row.mhz);
  d.font(sans, text_size, true);
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (row.letters.empty()) {
      d.pad(places[i].x_pt, places[i].y_pt, row.links[i].open);
    } else if (i < row.letters.size() && row.letters[i] != ' ') {
      // `letters` may be shorter than the links; a blank or absent letter leaves its column empty.
      d.centred_text(places[i].x_pt, baseline, std::string(1, row.letters[i]));
    }
  }
  const double box_x = pads_end(row.links) + box_gap;
  if (row.box) d.box(box_x, baseline);
  d.font(sans, small_size);
  d.text(box_x + box_size + box_gap, baseline, row.note);
}

void PdfSheet::add_channel(std::string_view location, std::string_view name,
                           const std::vector<PadRow>& rows, std::string_view under_name) {
  // The rows are measured together so that a channel is not split at a page's end. Two rows take 2
  // * 15 + 5 = 35 points.
  const double height = row_height * static_cast<double>(rows.size()) + channel_gap;
  room_for(height, true);
  if (drawing_) {
    const Drawing& d = *drawing_;
    d.font(sans, text_size, true);
    d.right_text(location_right, y_, std::string(location));
    d.font(sans, text_size);
    d.text(name_x, y_, std::string(name));
    d.font(sans, small_size);
    // One row down, so it stands beside the channel's second row.
    d.text(name_x, y_ + row_height, std::string(under_name));
  }
  for (const PadRow& row : rows) {
    draw_row(row, y_);
    y_ += row_height;
  }
  y_ += channel_gap;
}

void PdfSheet::add_text(std::string_view text) {
  // The flag matters only if a new page is begun: on an open page text simply follows the rows.
  room_for(text_line, false);
  if (drawing_) {
    drawing_->font(mono, mono_size);
    drawing_->text(margin, y_, std::string(text));
  }
  y_ += text_line;
}

void PdfSheet::finish() {
  if (page_ == 0) start_page(true);  // an empty sheet still gets its page
  end_page();
  // Must follow end_page(), which still needs the context. Destroying the Drawing sends the last
  // bytes, so whatever the sink writes to must live until here.
  drawing_.reset();
}

}  // namespace varn
