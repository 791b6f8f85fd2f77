// Techniques still being written, each in a file of its own; until then they
// find nothing, so Step goes on to the next technique (and finally gets
// stuck). Each function leaves this file when its real one lands.
#include "engine/techniques.h"

int XWingRows(CLogicalSolver&) {
  return 0;
}
int XWingColumns(CLogicalSolver&) {
  return 0;
}
int Swordfish(CLogicalSolver&) {
  return 0;
}
int Jellyfish(CLogicalSolver&) {
  return 0;
}
int XYWing(CLogicalSolver&) {
  return 0;
}
