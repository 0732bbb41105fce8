// Stands in for vantrel's main() in the tests of the headless modes: status 3 means the
// arguments would have started the window.
#include "braid/headless/RunHeadless.h"

int main(int argc, char** argv) {
    return RunHeadless(argc, argv).value_or(3);
}
