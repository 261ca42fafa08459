// zelvarine: the desktop host. Everything it does lives in the zv_host library (host/lib).
#include "host.h"

int main(int argc, char** argv) { return zvhost::main(argc, argv); }
