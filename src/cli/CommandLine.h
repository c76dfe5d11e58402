#pragma once

#include <string>
#include <vector>

namespace chordmill {

// What the user asked for on the command line.
struct CliOptions {
    std::string tolerance = "0.002";
    std::string output;  // -o: the converted file instead of the unique name beside the input
    bool toStdout = false;
    bool table = false;
    bool dxf = false;
    bool force = false;  // replace existing files the run would write
    bool quiet = false;
    bool help = false;
    bool version = false;
    std::string picture;  // --picture: an .svg or .png of both tool paths
    std::string view = "xy";
    int pictureWidth = 1200, pictureHeight = 900;
    std::vector<std::string> inputs;
};

// Parses argv (without the program name). Answers false with a message for wrong usage.
bool ParseCommandLine(const std::vector<std::string>& args, CliOptions& options,
                      std::string& error);

std::string UsageText();

}  // namespace chordmill
