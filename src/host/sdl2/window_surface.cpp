#include "host/sdl2/window_surface.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/sdl2/status_strip.h"

namespace {

// The 640 x 350 picture filled a 4:3 screen.
constexpr int kAspectWidth = 4;
constexpr int kAspectHeight = 3;
// The picture's shape in pixels at the page's width, and with the strip
// below it.
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

// Where the picture goes on a surface of the given size, and which page
// column each of its columns shows.
struct Layout {
  int surface_width = 0, surface_height = 0;
  int left = 0, top = 0, width = 0, height = 0;
  int strip_height = 0;          // below the picture, as wide
  std::vector<int> page_column;  // for each picture column
  std::vector<int> strip_row;    // the strip's pixel row for each strip row shown
};

Layout layout;
int strip_rows = 0;  // 0: no strip
StripPixels shown_strip;
// Strip rows drawn but not yet sent to the display: they go with the next
// picture's rows, in one update, or when the window waits idle.
bool strip_pending = false;
SDL_Rect strip_band;
// What the surface shows; a background colour of -1 means nothing yet.
Page shown_page;
int shown_background = -1;
bool row_changed[kScreenHeight];

// Each picture pixel shows the page pixel under its centre; a centre on the
// border between two takes the first (as image tools' nearest-neighbour
// sampling does).
int PageIndexUnder(int picture_index, int page_size, int picture_size) {
  return ((2 * picture_index + 1) * page_size - 1) / (2 * picture_size);
}

int PageRowOf(int picture_row) { return PageIndexUnder(picture_row, kScreenHeight, layout.height); }

// The picture and the strip below it keep their shape together: as wide as
// the surface allows, scaled alike.
int StripRowsHeight() { return StripHeight(strip_rows); }

void PlaceWithStrip(int surface_width, int surface_height) {
  const int with_strip_height = kPictureHeight + StripRowsHeight();
  layout.width = surface_width;
  if (surface_width * with_strip_height > surface_height * kPictureWidth)
    layout.width = surface_height * kPictureWidth / with_strip_height;
  layout.height = layout.width * kAspectHeight / kAspectWidth;
  layout.strip_height = layout.width * StripRowsHeight() / kPictureWidth;
}

void PlacePicture(int surface_width, int surface_height) {
  layout.surface_width = surface_width;
  layout.surface_height = surface_height;
  layout.strip_height = 0;
  if (strip_rows > 0) {
    PlaceWithStrip(surface_width, surface_height);
  } else if (surface_width * kAspectHeight > surface_height * kAspectWidth) {
    layout.height = surface_height;
    layout.width = surface_height * kAspectWidth / kAspectHeight;
  } else {
    layout.width = surface_width;
    layout.height = surface_width * kAspectHeight / kAspectWidth;
  }
  layout.left = (surface_width - layout.width) / 2;
  layout.top = (surface_height - layout.height - layout.strip_height) / 2;
  layout.page_column.resize(layout.width);
  for (int x = 0; x < layout.width; ++x)
    layout.page_column[x] = PageIndexUnder(x, kScreenWidth, layout.width);
  layout.strip_row.resize(layout.strip_height);
  for (int y = 0; y < layout.strip_height; ++y)
    layout.strip_row[y] = PageIndexUnder(y, StripRowsHeight(), layout.strip_height);
}

// Marks the page rows that differ from the picture shown and takes them
// over; all rows when everything must be drawn.
bool NoteChangedRows(const Page& page, bool all) {
  bool any = false;
  for (int y = 0; y < kScreenHeight; ++y) {
    row_changed[y] = all || std::memcmp(page.pixel[y], shown_page.pixel[y], kScreenWidth) != 0;
    if (row_changed[y] && &page != &shown_page)
      std::memcpy(shown_page.pixel[y], page.pixel[y], kScreenWidth);
    any = any || row_changed[y];
  }
  return any;
}

// The page's colour numbers as the surface's pixel values.
void MapPalette(const SDL_PixelFormat* format, int background_colour, uint32_t* palette) {
  for (int colour = 0; colour < 16; ++colour) {
    const uint32_t rgb = PaletteRgb(colour == 0 ? background_colour : colour);
    palette[colour] = SDL_MapRGB(format, static_cast<uint8_t>(rgb >> 16),
                                 static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
  }
}

// One picture row from a page row through the 16-entry table; this file
// is built with the vectoriser on (it is outside the simulation).
void DrawRow(const uint8_t* page_row, const uint32_t* palette, uint8_t* out, int bytes_per_pixel) {
  const int* column = layout.page_column.data();
  if (bytes_per_pixel == 4) {
    auto* out32 = reinterpret_cast<uint32_t*>(out);
    for (int x = 0; x < layout.width; ++x) out32[x] = palette[page_row[column[x]] & 15];
    return;
  }
  // Displays of fewer bits a pixel: the value's low bytes, little-endian.
  for (int x = 0; x < layout.width; ++x)
    std::memcpy(out + x * bytes_per_pixel, &palette[page_row[column[x]] & 15], bytes_per_pixel);
}

// Draws the picture rows whose page row changed; returns the bands of
// surface rows drawn, at most one per changed page row.
int DrawChangedRows(SDL_Surface* surface, const uint32_t* palette, SDL_Rect* bands) {
  int count = 0;
  for (int y = 0; y < layout.height; ++y) {
    const int page_row = PageRowOf(y);
    if (!row_changed[page_row]) continue;
    const int bytes_per_pixel = surface->format->BytesPerPixel;
    uint8_t* out = static_cast<uint8_t*>(surface->pixels) + (layout.top + y) * surface->pitch +
                   layout.left * bytes_per_pixel;
    DrawRow(shown_page.pixel[page_row], palette, out, bytes_per_pixel);
    if (count > 0 && bands[count - 1].y + bands[count - 1].h == layout.top + y) {
      ++bands[count - 1].h;
    } else {
      bands[count++] = SDL_Rect{layout.left, layout.top + y, layout.width, 1};
    }
  }
  return count;
}

// One picture row's columns first to last (exclusive) from a page row
// through the 16-entry table.
void DrawSpan(const uint8_t* page_row, const uint32_t* palette, uint8_t* out, int bytes_per_pixel,
              int first, int last) {
  const int* column = layout.page_column.data();
  if (bytes_per_pixel == 4) {
    auto* out32 = reinterpret_cast<uint32_t*>(out);
    for (int x = first; x < last; ++x) out32[x] = palette[page_row[column[x]] & 15];
    return;
  }
  for (int x = first; x < last; ++x)
    std::memcpy(out + x * bytes_per_pixel, &palette[page_row[column[x]] & 15], bytes_per_pixel);
}

// The first picture column that shows page column page_x or one after it.
int PictureColumnOf(int page_x) {
  const std::vector<int>& columns = layout.page_column;
  return static_cast<int>(std::lower_bound(columns.begin(), columns.end(), page_x) -
                          columns.begin());
}

// The first strip row shown that shows the strip's pixel row strip_y or one
// after it.
int ShownStripRowOf(int strip_y) {
  const std::vector<int>& rows = layout.strip_row;
  return static_cast<int>(std::lower_bound(rows.begin(), rows.end(), strip_y) - rows.begin());
}

// The strip's colours are fixed: mapped once per surface format.
const uint32_t* StripPalette(const SDL_PixelFormat* format) {
  static uint32_t palette[16];
  static uint32_t mapped_format = SDL_PIXELFORMAT_UNKNOWN;
  if (mapped_format != format->format) {
    MapPalette(format, 0, palette);
    mapped_format = format->format;
  }
  return palette;
}

// Draws the strip's pixels in box below the picture; returns the window's
// rectangle that shows them (empty for none).
SDL_Rect DrawStripBox(SDL_Surface* surface, const StripBox& box) {
  const uint32_t* palette = StripPalette(surface->format);
  const int bytes_per_pixel = surface->format->BytesPerPixel;
  const int strip_top = layout.top + layout.height;
  const int first_x = PictureColumnOf(box.left), last_x = PictureColumnOf(box.right);
  const int first_y = ShownStripRowOf(box.top), last_y = ShownStripRowOf(box.bottom);
  if (last_y <= first_y || last_x <= first_x) return SDL_Rect{0, 0, 0, 0};
  for (int y = first_y; y < last_y; ++y) {
    uint8_t* out = static_cast<uint8_t*>(surface->pixels) + (strip_top + y) * surface->pitch +
                   layout.left * bytes_per_pixel;
    DrawSpan(shown_strip.pixel[layout.strip_row[y]], palette, out, bytes_per_pixel, first_x,
             last_x);
  }
  return SDL_Rect{layout.left + first_x, strip_top + first_y, last_x - first_x, last_y - first_y};
}

// Draws the runs of changed cells; returns the rectangle around them.
SDL_Rect DrawStrip(SDL_Surface* surface, const StripChange& change) {
  SDL_Rect around{0, 0, 0, 0};
  for (int k = 0; k < change.count; ++k) {
    const SDL_Rect drawn = DrawStripBox(surface, RunBox(change.runs[k]));
    if (drawn.w <= 0 || drawn.h <= 0) continue;
    if (around.w <= 0) {
      around = drawn;
    } else {
      SDL_UnionRect(&around, &drawn, &around);
    }
  }
  return around;
}

StripBox WholeStrip() { return StripBox{0, 0, kStripWidth, kStripHeight}; }

// Widens the pending rectangle to hold band too.
void AddPendingBand(const SDL_Rect& band) {
  if (band.w <= 0 || band.h <= 0) return;
  if (!strip_pending) {
    strip_band = band;
  } else {
    SDL_UnionRect(&strip_band, &band, &strip_band);
  }
  strip_pending = true;
}

void Draw(SDL_Window* window, const Page& page, int background_colour, bool all) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || surface->format->BytesPerPixel < 2) return;
  const bool resized = surface->w != layout.surface_width || surface->h != layout.surface_height;
  all = all || resized || background_colour != shown_background;
  if (!NoteChangedRows(page, all) && !strip_pending) return;
  shown_background = background_colour;
  if (resized) PlacePicture(surface->w, surface->h);
  uint32_t palette[16];
  MapPalette(surface->format, background_colour, palette);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (all) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  static SDL_Rect bands[kScreenHeight + 1];
  int count = DrawChangedRows(surface, palette, bands);
  if (all && layout.strip_height > 0) DrawStripBox(surface, WholeStrip());
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!all && strip_pending) bands[count++] = strip_band;
  strip_pending = false;
  if (all) {
    SDL_UpdateWindowSurface(window);
  } else if (count > 0) {
    SDL_UpdateWindowSurfaceRects(window, bands, count);
  }
}

}  // namespace

void SurfaceShowPage(SDL_Window* window, const Page& page, int background_colour) {
  Draw(window, page, background_colour, false);
}

void SurfaceRedraw(SDL_Window* window) {
  if (shown_background >= 0) Draw(window, shown_page, shown_background, true);
}

void SurfaceUseStrip(int rows) {
  strip_rows = rows;
  strip_pending = false;
  ClearStatusStrip(shown_strip);
}

int SurfaceSmallestHeight() {
  return strip_rows > 0 ? kPictureHeight + StripRowsHeight() : kPictureHeight;
}

// Only the strip's characters that changed are drawn; they reach the
// display with the next picture (one update for both) or SurfaceSendStrip.
// Before the first picture, or at a new size, the strip waits to be drawn
// with the whole picture.
void SurfaceShowStatus(SDL_Window* window, const StatusLine& status) {
  const StripChange change = DrawStatusStrip(status, shown_strip);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (change.Empty() || surface == nullptr || surface->format->BytesPerPixel < 2 ||
      layout.strip_height == 0)
    return;
  if (shown_background < 0 || surface->w != layout.surface_width ||
      surface->h != layout.surface_height)
    return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  AddPendingBand(DrawStrip(surface, change));
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void SurfaceSendStrip(SDL_Window* window) {
  if (!strip_pending) return;
  strip_pending = false;
  SDL_UpdateWindowSurfaceRects(window, &strip_band, 1);
}

void SurfaceForget() {
  shown_background = -1;
  layout = Layout{};
}
