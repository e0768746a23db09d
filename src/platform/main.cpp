#include "control/main_loop.h"

int main(int argc, char** argv) {
  (void)argc;
  return RunSimulation(argv[1]);
}
