// Techniques still being written, each in a file of its own; until then they
// find nothing, so Step goes on to the next technique (and finally gets
// stuck). Each function leaves this file when its real one lands.
#include "engine/techniques.h"

