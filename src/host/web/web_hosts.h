// The web host: the program in a browser page.  The system is the page's
// clock and its start-up question, the display its canvas and key events,
// the devices its gamepads.  Waiting hands control back to the browser.
#pragma once

#include "app/output/picture_files.h"
#include "app/shared/host_port.h"

extern const SystemPort kWebSystem;
extern const DisplayPort kWebDisplay;
extern const DevicePort kWebDevices;
// No picture files: asked for one, the run says the page has none.
extern const PictureFiles kPageNoPictureFiles;

// Hands the recording, the trace and the standard streams written so far
// to the page's files, for downloads during the flight.
void WebFlushOutputs();
// Hands the picture shown now to the page (for scripted runs).
void WebReportFinalPicture();
