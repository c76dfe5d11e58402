/*
 * Sends a request to end the program through one process-wide, replaceable handler, and throws
 * ProgramEnded should that handler return.
 */
#include "platform/ExitHandler.h"

#include <cstdlib>
#include <utility>

namespace chordmill {

namespace {

void EndProcess(int code) {
    std::exit(code);
}

ExitHandler& CurrentHandler() {
    // Built on first use, so a handler can be installed even during another file's static
    // initialisation.
    static ExitHandler handler = EndProcess;
    return handler;
}

}  // namespace

ExitHandler SetExitHandler(ExitHandler handler) {
    if (!handler) {
        handler = EndProcess;
    }
    return std::exchange(CurrentHandler(), std::move(handler));
}

void EndProgram(int code) {
    CurrentHandler()(code);
    throw ProgramEnded(code);
}

}  // namespace chordmill
