// Standard input, output and error as the program expects to find them.
#pragma once

// Opens /dev/null on any of descriptors 0, 1 and 2 that the program was
// started without.  Otherwise the first file the program opens would take
// that number, and the console's messages would be written into it.
// Returns true when standard output was one of them.
bool ReserveStandardStreams();
