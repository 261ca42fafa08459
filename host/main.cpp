// zelvarine: the desktop host. This first version starts the engine and exits.
#include "eng/engine.h"

int main() {
    eng::director().createView("zelvarine");
    eng::director().step();
    return 0;
}
