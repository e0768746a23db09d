// The page has no PNG or GIF library: it shows its pictures on the canvas
// and hands them to scripts as colour numbers instead.  Asked for a file,
// it says so, and the run ends as for any output file that failed.
#include "app/pictures/gif_writer.h"
#include "app/pictures/png_writer.h"
#include "app/shared/error_report.h"

bool WritePagePng(const char*, const Page&, int, std::string* error) {
  if (error != nullptr) *error = "PNG pictures cannot be written in the page";
  return false;
}

bool GifOpen(const char* path, int) {
  ReportError("%s: GIF pictures cannot be written in the page", path);
  return false;
}

bool GifIsOpen() { return false; }
void GifWriteFrame() {}
bool GifClose(bool) { return true; }
