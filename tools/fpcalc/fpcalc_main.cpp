// wingsim-fpcalc: the program's software floating point, one operation a line.
#include <cstring>
#include <iostream>
#include <string>

#include "fpcalc_eval.h"

// Passes standard input line by line to EvaluateLine and prints the results; given any argument,
// it exits before reading input.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::cout << CalculatorHelp();
      return 0;
    }
    std::cerr << "wingsim-fpcalc: unknown argument '" << argv[i] << "' (try --help)\n";
    return 2;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    std::string result = EvaluateLine(line);
    // An empty result prints not even a newline, so output can have fewer lines than input.
    if (!result.empty()) std::cout << result << '\n';
  }
  return 0;
}
