/*
 * Turns off stdio syncing before anything else, then returns RunCli's result as the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "platform/Console.h"

using namespace chordmill;

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const StandardStreams streams;
    return RunCli(CommandLineArguments(argc, argv), std::cout, std::cerr);
}
