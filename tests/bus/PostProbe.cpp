// `bus_post_probe --post ID`: the --post command line of the program, alone.
#include "platform/bus/PostCommand.h"

int main(int argc, char** argv) {
    return platform::PostFromCommandLine(argc, argv).value_or(3);
}
