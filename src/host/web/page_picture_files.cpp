// The page has no PNG or GIF files: it shows its pictures on the canvas and
// hands them to scripts as colour numbers instead.  Asked for a file, it
// says so, and the run ends as for any output file that failed.
#include "app/shared/error.h"
#include "host/web/web_hosts.h"

namespace {

bool NoPng(const char*, const Page&, int, Error& error) {
  return Fail(error, "PNG pictures cannot be written in the page");
}

bool NoGif(const char* path, int, Error& error) {
  return Fail(error, "%s: GIF pictures cannot be written in the page", path);
}

bool NoFrame(Error&) { return true; }
bool NothingToClose(bool, Error&) { return true; }

}  // namespace

const PictureFiles kPageNoPictureFiles = {NoPng, NoGif, NoFrame, NothingToClose};
