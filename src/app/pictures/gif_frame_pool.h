// The GIF's frames encoded on worker threads.  The frame thread fills the
// next job of a fixed ring and submits it; the workers encode jobs in the
// order submitted, each with its own encoder; the frame thread writes the
// encoded jobs to the file in the same order.  When every job of the ring
// waits to be written, the frame thread waits for the oldest.  Everything
// is allocated when the pool starts.
#pragma once

#include "app/pictures/gif_frame_encoder.h"

// The workers a GIF is encoded on: WINGSIM_GIF_THREADS when it is a number
// from 1 to 8, else as many as the machine has cores, at most 8.
int GifThreadCount();

// Writes one encoded job, on the frame thread.
using GifJobWriter = void (*)(GifFrameJob& job);

// Starts threads workers (with encoders for a file whose colour map has
// file_background) and a ring of jobs.  False with giflib's error when an
// encoder could not start.
bool GifPoolOpen(int threads, int file_background, GifJobWriter write, int* gif_error);
bool GifPoolIsOpen();
// The job to fill next, after writing the oldest jobs while the ring is
// full (waiting for them to be encoded).
GifFrameJob& GifPoolNextJob();
// Hands the job from GifPoolNextJob to the workers, then writes the jobs
// already encoded, in order, without waiting.
void GifPoolSubmit();
// Waits for every job submitted and writes them in order.
void GifPoolDrain();
// Ends the workers (after GifPoolDrain, or dropping what was not written).
void GifPoolClose();
