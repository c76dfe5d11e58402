#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace chordmill {

// What the user asked for on the command line.
struct CliOptions {
    std::string tolerance = "0.002";
    // Which arcs become chords, and what else to check and tell about them. Each is empty
    // unless given; a profile fills those the command line leaves empty.
    std::string convert;
    std::string keep;
    std::string rewrite;
    std::string maxBlockRate;
    std::string report;   // --report: a CSV or JSON file with a row for every arc
    std::string profile;  // --profile: a file of settings for one machine
    bool toleranceGiven = false;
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

// The blocks a second a control takes: a number above 0. False with a message otherwise.
bool ParseBlockRate(std::string_view text, double& rate, std::string& error);

}  // namespace chordmill
