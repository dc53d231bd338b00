/*
 * Runs every registered benchmark through RunBenchmarksWithPeerRatios, returning its status.
 */
#include "peer_reporter.h"

int main(int argc, char **argv) {
    return RunBenchmarksWithPeerRatios(argc, argv);
}
