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
constexpr double title_baseline = top + title_size;
constexpr double source_baseline = title_baseline + 15;
constexpr double setting_baseline = source_baseline + 13;
constexpr double heads_baseline = setting_baseline + 19;
constexpr double heading_row = 11;  // from one row of the links' headings to the next
constexpr double rule_drop = 5;     // from the last of them to the rule
constexpr double body_drop = 14;    // from the rule to the first row's baseline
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

// The centre of the line's pad `k`.
double pad_x(const GridLine& line, std::size_t k) {
  const bool gap = line.a_from > 0 && k >= line.a_from;
  return first_pad + pad_pitch * static_cast<double>(k) + (gap ? field_gap : 0);
}

// The lines a row takes: its lines of pads, or one without them.
std::size_t row_lines(const PadRow& row, const LinkGrid& grid) {
  return row.links.size() == 0 ? 1 : grid.lines().size();
}

// cairo and fontconfig keep their fonts for the life of the process. At its end they
// are let go, so that a leak check (the sanitizer builds') sees only the program's own.
void release_font_caches() {
  const CairoLibrary* cairo = cairo_library().library.get();
  if (cairo == nullptr) return;
  cairo->cairo_debug_reset_static_data();
  cairo->FcFini();
}

cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length) {
  const auto* sink = static_cast<const PdfSheet::Sink*>(closure);
  (*sink)(std::string_view(reinterpret_cast<const char*>(data), length));
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<PaperSize> paper_named(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const PaperSize& paper : {a4_paper, letter_paper}) {
    if (lower == paper.name) return paper;
  }
  return std::nullopt;
}

namespace {

RunFailure unloaded(const std::string& why) {
  RunFailure failure(RunFailure::Kind::Quiet, {}, CallSite::current());
  failure.with_detail(why);
  return failure;
}

// cairo, or the run's end when it is not there: "varn: PDF drawing library not
// installed (...)" and status 1.
const CairoLibrary& loaded_cairo() {
  const LateLibrary<CairoLibrary>& load = cairo_library();
  if (load.library == nullptr) throw unloaded(load.failure);
  return *load.library;
}

}  // namespace

// The cairo objects of a document being drawn.
struct PdfSheet::Drawing {
  const CairoLibrary& cairo = loaded_cairo();
  Sink sink;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;

  Drawing(Sink to, const PaperSize& paper, const PdfHead& head) : sink(std::move(to)) {
    static const bool released_at_exit = std::atexit(release_font_caches) == 0;
    (void)released_at_exit;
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
    cairo.cairo_destroy(cr);
    cairo.cairo_surface_finish(surface);
    cairo.cairo_surface_destroy(surface);
  }

  void font(const char* face, double size, bool bold = false) const {
    cairo.cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL,
                                 bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo.cairo_set_font_size(cr, size);
  }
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
    : paper_(paper), head_(std::move(head)), grid_(head_.columns), total_pages_(total_pages) {
  if (sink) drawing_ = std::make_unique<Drawing>(std::move(sink), paper_, head_);
}

PdfSheet::~PdfSheet() = default;

void PdfSheet::start_page(bool columns) {
  end_page();
  ++page_;
  page_open_ = true;
  y_ = setting_baseline + 2 * text_line;
  if (drawing_) {
    const Drawing& d = *drawing_;
    const double right = paper_.width_pt - margin;
    d.font(sans, title_size, true);
    d.text(margin, title_baseline, head_.title);
    d.font(sans, text_size);
    const std::string of = total_pages_ > 0 ? " of " + std::to_string(total_pages_) : "";
    d.right_text(right, title_baseline, "page " + std::to_string(page_) + of);
    d.text(margin, source_baseline, head_.source);
    d.right_text(right, source_baseline, head_.date);
    d.text(margin, setting_baseline, head_.setting);
  }
  if (columns) y_ = draw_columns(heads_baseline);
}

double PdfSheet::columns_height() const {
  const std::size_t rows = std::max<std::size_t>(grid_.heading_rows(), 1);
  return heading_row * static_cast<double>(rows - 1) + rule_drop + body_drop;
}

double PdfSheet::grid_end() const {
  double end = first_pad;
  for (const GridLine& line : grid_.lines()) end = std::max(end, pad_x(line, line.count - 1));
  return end + pad_pitch;
}

double PdfSheet::pads_end(const PadRow& row) const {
  return row.links.size() == 0 ? first_pad : grid_end();
}

// The titles of the columns from `baseline` down, the names of the links over their
// pads (the stems in bold, as the titles), and a rule; the baseline of the row under it.
double PdfSheet::draw_columns(double baseline) {
  if (!drawing_) return baseline + columns_height();
  const Drawing& d = *drawing_;
  d.font(sans, small_size, true);
  if (head_.named_rows) {
    d.right_text(location_right, baseline, "LOC");
    d.text(name_x, baseline, "NAME");
  }
  d.text(label_x, baseline, "SIDE");
  d.right_text(mhz_right, baseline, "MHZ");
  const auto each_row = [&](auto draw) {
    double at = baseline;
    for (std::size_t j = 0; j < grid_.lines().size(); ++j) {
      const std::vector<GridHeadingRow>& rows = grid_.headings()[j];
      for (std::size_t r = 0; r < rows.size(); ++r) {
        draw(grid_.lines()[j], j, r, rows[r], at);
        at += heading_row;
      }
    }
  };
  each_row([&](const GridLine& line, std::size_t j, std::size_t r, const GridHeadingRow& row,
               double at) {
    if (j > 0 && r == 0) d.right_text(mhz_right, at, "LINE " + std::to_string(j + 1));
    if (!row.titles) return;
    for (const GridLabel& label : row.labels) {
      d.text(pad_x(line, label.link) - pad_radius, at, label.text);
    }
  });
  const double box_x = grid_end() + box_gap;
  d.text(box_x - 2, baseline, "OK");
  d.text(box_x + box_size + box_gap, baseline, "NOTES");
  d.font(sans, small_size);
  each_row(
      [&](const GridLine& line, std::size_t, std::size_t, const GridHeadingRow& row, double at) {
        if (row.titles) return;
        for (const GridLabel& label : row.labels) {
          d.centred_text(pad_x(line, label.link), at, label.text);
        }
      });
  const double rule_y = baseline + columns_height() - body_drop;
  d.rule(margin, paper_.width_pt - margin, rule_y);
  return rule_y + body_drop;
}

void PdfSheet::end_page() {
  if (!page_open_) return;
  page_open_ = false;
  if (drawing_) drawing_->cairo.cairo_show_page(drawing_->cr);
}

void PdfSheet::room_for(double height, bool columns) {
  if (!page_open_ || y_ + height - row_height > paper_.height_pt - bottom) start_page(columns);
}

void PdfSheet::draw_row(const PadRow& row, double baseline) {
  std::vector<PadPlace> places;
  std::vector<double> baselines;  // of each pad's line
  if (row.links.size() > 0) {
    for (std::size_t j = 0; j < grid_.lines().size(); ++j) {
      const GridLine& line = grid_.lines()[j];
      const double line_baseline = baseline + row_height * static_cast<double>(j);
      for (std::size_t k = 0; k < line.count; ++k) {
        places.push_back({page_ - 1, pad_x(line, k), line_baseline - pad_raise});
        baselines.push_back(line_baseline);
      }
    }
  }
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
      d.centred_text(places[i].x_pt, baselines[i], std::string(1, row.letters[i]));
    }
  }
  const double box_x = pads_end(row) + box_gap;
  if (row.box) d.box(box_x, baseline);
  d.font(sans, small_size);
  d.text(box_x + box_size + box_gap, baseline, row.note);
}

void PdfSheet::add_channel(std::string_view location, std::string_view name,
                           const std::vector<PadRow>& rows, std::string_view under_name) {
  const auto with_pads = std::find_if(rows.begin(), rows.end(),
                                      [](const PadRow& row) { return row.links.size() > 0; });
  const bool new_columns = with_pads != rows.end() && !grid_.fits(with_pads->links);
  if (new_columns) grid_ = LinkGrid(with_pads->links);
  double height = channel_gap;
  for (const PadRow& row : rows) height += row_height * static_cast<double>(row_lines(row, grid_));
  const double above = new_columns ? columns_height() : 0;
  if (!page_open_ || y_ + above + height - row_height > paper_.height_pt - bottom) {
    start_page(true);
  } else if (new_columns) {
    y_ = draw_columns(y_);
  }
  if (drawing_) {
    const Drawing& d = *drawing_;
    d.font(sans, text_size, true);
    d.right_text(location_right, y_, std::string(location));
    d.font(sans, text_size);
    d.text(name_x, y_, std::string(name));
    d.font(sans, small_size);
    d.text(name_x, y_ + row_height, std::string(under_name));
  }
  for (const PadRow& row : rows) {
    draw_row(row, y_);
    y_ += row_height * static_cast<double>(row_lines(row, grid_));
  }
  y_ += channel_gap;
}

void PdfSheet::add_text(std::string_view text) {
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
  drawing_.reset();
}

}  // namespace varn
