// window.wingsim: scripted runs for tests and for anyone scripting the page.
//   await wingsim.ready
//   await wingsim.run({program, airplane, input, frames, trace, signal})
// A run is the program started as `--headless --frames N --input FILE`
// (and --trace unless trace is false) with standard input "y" (the answer
// to the start-up question): the same command line, the same bytes out.
// It leaves the visible screen alone, gives the browser control every few
// tens of milliseconds, ends when signal (an AbortSignal) aborts, and is
// bounded in frames and trace size (run_request.js).  Besides the
// picture's colour numbers it gives the 16 colours as 0xRRGGBB (palette).
// wingsim.screen tells what the page's own screen has shown
// (pictureCount(), firstPicture()).
import { firstPicture, pictureCount } from './screen.js';

// A run's code is fetched at the first run, so that the first picture
// does not wait for it.
const run = async (request) => (await import('./scripted_run.js')).run(request);

// The page's one global.  ready: resolves when the page's program is
// loaded (a run of the other loads it first).
export function install(ready) {
  window.wingsim = Object.freeze({
    ready,
    run,
    screen: Object.freeze({ pictureCount, firstPicture }),
  });
}
