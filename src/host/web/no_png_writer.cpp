// The page has no PNG library: it shows its pictures on the canvas and
// hands them to scripts as colour numbers instead.
#include "app/png_writer.h"

bool WritePagePng(const char*, const Page&, int, std::string* error) {
  if (error != nullptr) *error = "PNG pictures cannot be written in the page";
  return false;
}
