/*
 * Turns the argument list into CliOptions in one pass, then checks that the collected options fit
 * together, so their order on the command line does not matter to those checks. Pictures, their
 * size and the view are judged here, while the arc kinds, rewrite forms, tolerance and block rate
 * are stored as text. A profile can still fill that text in before RunCli has it parsed. The first
 * problem ends the parse with a message in error, and options may then be partly filled.
 * ParseBlockRate serves both the command line and profiles, so a rate follows the same rule in
 * either place.
 */
#include "cli/CommandLine.h"

#include <charconv>

#include "cli/PictureLoader.h"
#include "convert/ArcReport.h"

namespace chordmill {

namespace {

std::string LowerCase(std::string name) {
    for (char& c : name) {
        // Only A to Z change, whatever the locale; other bytes of the name, such as those of UTF-8
        // letters, stay as they are.
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return name;
}

// The ending is compared without regard to case, so Plot.SVG passes.
bool IsPictureName(const std::string& name) {
    return LowerCase(name).ends_with(".svg") || LowerCase(name).ends_with(".png");
}

// "WIDTHxHEIGHT", each from 16 to 20000 pixels.
bool ParsePictureSize(std::string_view text, int& width, int& height) {
    // The separator is the first lower-case x: "1200x900" splits at index 4 into "1200" and "900",
    // while "1200X900" is refused.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return false;
    }
    // from_chars stops at the first character that is no digit, so the end has to be compared as
    // well: in "1200x900px" the height would otherwise read as 900. An empty half fails with an
    // error code. Width is stored before height is read, so a refused size can leave a new width
    // behind.
    const auto read = [](std::string_view digits, int& value) {
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return ec == std::errc() && end == digits.data() + digits.size() && value >= 16 &&
               value <= 20000;
    };
    return read(text.substr(0, x), width) && read(text.substr(x + 1), height);
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CliOptions& options,
                      std::string& error) {
    bool onlyInputs = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" count as inputs, and so does everything after "--",
        // which lets a file name begin with a dash.
        if (onlyInputs || arg.empty() || arg[0] != '-' || arg == "-") {
            options.inputs.push_back(arg);
            continue;
        }
        // Fetches the value of the current option, from "--name=value" or from the next argument.
        // Only the first equals sign splits, so "--output=a=b.nc" gives "a=b.nc". An option given
        // twice keeps its last value.
        const auto valueOf = [&](std::string& target) {
            const std::size_t equals = arg.find('=');
            if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
                target = arg.substr(equals + 1);
                return true;
            }
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            // Advancing i here consumes the value, so the loop does not go on to read it as an
            // option or an input.
            target = args[++i];
            return true;
        };
        // Options with a value are matched by name, the part before any equals sign. Switches are
        // matched by the whole argument, so "--force=1" ends up as an unknown option.
        const std::string name = arg.substr(0, arg.find('='));
        if (arg == "--") {
            onlyInputs = true;
        } else if (name == "-t" || name == "--tolerance") {
            if (!valueOf(options.tolerance))
                return false;
            // The tolerance has a default text, so an empty string cannot show that it was not
            // given; ApplyProfile needs this flag to let the command line win.
            options.toleranceGiven = true;
        } else if (name == "--convert") {
            if (!valueOf(options.convert))
                return false;
        } else if (name == "--keep") {
            if (!valueOf(options.keep))
                return false;
        } else if (name == "--rewrite") {
            if (!valueOf(options.rewrite))
                return false;
        } else if (name == "--max-block-rate") {
            if (!valueOf(options.maxBlockRate))
                return false;
        } else if (name == "--report") {
            if (!valueOf(options.report))
                return false;
        } else if (name == "--profile") {
            if (!valueOf(options.profile))
                return false;
        } else if (name == "-o" || name == "--output") {
            if (!valueOf(options.output))
                return false;
        } else if (name == "--picture") {
            if (!valueOf(options.picture))
                return false;
        } else if (name == "--view") {
            if (!valueOf(options.view))
                return false;
        } else if (name == "--picture-size") {
            std::string size;
            if (!valueOf(size))
                return false;
            if (!ParsePictureSize(size, options.pictureWidth, options.pictureHeight)) {
                error =
                    "--picture-size takes WIDTHxHEIGHT in pixels, each 16 to 20000, such as "
                    "1200x900";
                return false;
            }
        } else if (arg == "--stdout") {
            options.toStdout = true;
        } else if (arg == "--table") {
            options.table = true;
        } else if (arg == "--dxf") {
            options.dxf = true;
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "-q" || arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // Help and version need no input file, so they leave before the checks below. A malformed
    // option anywhere in the list has already failed in the loop.
    if (options.help || options.version) {
        return true;
    }
    if (options.inputs.empty()) {
        error = "no input file given";
        return false;
    }
    // RunCli converts each input with the same options, so several inputs would all be written to
    // this one file.
    if (!options.output.empty() && options.inputs.size() != 1) {
        error = "--output takes exactly one input file";
        return false;
    }
    if (!options.report.empty()) {
        if (!IsArcReportName(options.report)) {
            error = "--report takes a file name ending in .csv or .json";
            return false;
        }
        // A table run ends before a report is begun, and several inputs would share the one report
        // file.
        if (options.inputs.size() != 1 || options.table) {
            error =
                "--report tells of one converted program: give exactly one input, without "
                "--table";
            return false;
        }
    }
    // Checked even without --picture, which the default "xy" passes. The names must stay in step
    // with ParseViewKind, whose outcome WritePicture does not look at.
    if (options.view != "xy" && options.view != "xz" && options.view != "yz" &&
        options.view != "iso") {
        error = "--view takes xy, xz, yz or iso";
        return false;
    }
    if (!options.picture.empty()) {
        if (!IsPictureName(options.picture)) {
            error = "--picture takes a file name ending in .svg or .png";
            return false;
        }
        if (!DrawsPng() && LowerCase(options.picture).ends_with(".png")) {
            error =
                "this build draws pictures as SVG only (PNG needs the Qt picture module, which it "
                "has not): give --picture a name ending in .svg";
            return false;
        }
        // The same limits as for --report: a table run draws nothing, and each further input would
        // draw into the same file.
        if (options.inputs.size() != 1 || options.table) {
            error =
                "--picture draws one converted program: give exactly one input, without "
                "--table";
            return false;
        }
    }
    // The converter looks at table first, so with both set the program would never be printed.
    if (options.toStdout && options.table) {
        error = "--stdout and --table cannot be used together";
        return false;
    }
    // Drawings are made only on the path that converts to a file; the other two would drop the
    // request silently.
    if ((options.toStdout || options.table) && options.dxf) {
        error = "--dxf writes files; it cannot be used with --stdout or --table";
        return false;
    }
    return true;
}

// The defaults quoted here (0.002, xy, 1200x900) are plain text repeated from CliOptions, so a
// change there has to be made here too. Only the picture endings follow the build, through
// DrawsPng.
std::string UsageText() {
    return "Usage: chordmill-cli [options] INPUT...\n"
           "Converts the arcs (G02/G03) of NC programs into G01 chords within a tolerance.\n"
           "An INPUT that is a folder means the file NcFile.NC in it.\n"
           "The converted program is written beside the input as NAME_R01.ext (the first free\n"
           "number).\n"
           "\n"
           "Options:\n"
           "  -t, --tolerance TOL  largest distance between arc and chord (default 0.002,\n"
           "                       at least 0.0001)\n"
           "      --convert KINDS  convert only these arcs (default all); KINDS is a comma\n"
           "                       list of all, none, xy, zx, yz (the plane), helix, full\n"
           "                       (whole circles), over180, r (given with R), comp (under\n"
           "                       G41/G42), radius-below:N, radius-above:N\n"
           "      --keep KINDS     copy these arcs as they stand (default none)\n"
           "      --rewrite FORMS  write the arcs that stay in forms the control takes:\n"
           "                       ijk (R arcs with I/J/K), half (arcs over 180 degrees in\n"
           "                       pieces of at most 180), quadrant (pieces at every quadrant)\n"
           "      --max-block-rate N  warn of chords that need more than N blocks a second\n"
           "                       at the programmed feed\n"
           "      --report FILE    also write a row for every arc: what became of it and\n"
           "                       where (.csv or .json; one input only)\n"
           "      --profile FILE   read convert, keep, rewrite, tolerance and max-block-rate\n"
           "                       from FILE (key = value lines); options given here win\n"
           "  -o, --output FILE    write the converted program to FILE (one input only)\n"
           "      --stdout         write the converted program to standard output, no file\n"
           "      --table          print the interpreted table instead of converting\n"
           "      --dxf            also write DXF drawings of the tool path before and after\n"
           "      --force          replace files that exist already (a drawing or picture\n"
           "                       of the same name); without it the run refuses and writes\n"
           "                       nothing. The file of --output is always replaced.\n"
           "      --picture FILE   also draw both tool paths, the chords coloured by their\n"
           "                       deviation, into FILE (" +
           std::string(DrawsPng() ? ".svg or .png" : ".svg") +
           "; one input only)\n"
           "      --view VIEW      the picture's view: xy (default), xz, yz or iso\n"
           "      --picture-size WxH  the picture's size in pixels (default 1200x900)\n"
           "  -q, --quiet          print only errors and warnings\n"
           "  -h, --help           show this help\n"
           "      --version        show the version\n"
           "\n"
           "Exit status: 0 done, 1 an input could not be read or converted or a file could not\n"
           "be written, 2 wrong usage.\n";
}

bool ParseBlockRate(std::string_view text, double& rate, std::string& error) {
    // The fixed format takes no exponent: "1e3" stops at the e and fails the end check, while
    // "250" and "62.5" are read whole.
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), rate, std::chars_format::fixed);
    // The range tests are written as negations so that "nan", which from_chars accepts, fails
    // them; "inf" fails the upper bound. rate may already hold the refused number, so callers must
    // go by the result.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !(rate > 0) ||
        !(rate < 1e9)) {
        error = std::string("the block rate \"") + std::string(text) +
                "\" cannot be used: give the blocks a second the control takes, such as 250";
        return false;
    }
    return true;
}

}  // namespace chordmill
