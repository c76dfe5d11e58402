#include "cli/CommandLine.h"

bool ParseCommandLine(const std::vector<std::string>& args, CliOptions& options,
                      std::string& error) {
    bool onlyInputs = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyInputs || arg.empty() || arg[0] != '-' || arg == "-") {
            options.inputs.push_back(arg);
            continue;
        }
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
            target = args[++i];
            return true;
        };
        const std::string name = arg.substr(0, arg.find('='));
        if (arg == "--") {
            onlyInputs = true;
        } else if (name == "-t" || name == "--tolerance") {
            if (!valueOf(options.tolerance))
                return false;
        } else if (name == "-o" || name == "--output") {
            if (!valueOf(options.output))
                return false;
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
    if (options.help || options.version) {
        return true;
    }
    if (options.inputs.empty()) {
        error = "no input file given";
        return false;
    }
    if (!options.output.empty() && options.inputs.size() != 1) {
        error = "--output takes exactly one input file";
        return false;
    }
    if (options.toStdout && options.table) {
        error = "--stdout and --table cannot be used together";
        return false;
    }
    if ((options.toStdout || options.table) && options.dxf) {
        error = "--dxf writes files; it cannot be used with --stdout or --table";
        return false;
    }
    return true;
}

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
           "  -o, --output FILE    write the converted program to FILE (one input only)\n"
           "      --stdout         write the converted program to standard output, no file\n"
           "      --table          print the interpreted table instead of converting\n"
           "      --dxf            also write DXF drawings of the tool path before and after\n"
           "      --force          replace files that exist already (a drawing of the same\n"
           "                       name); without it the run refuses and writes nothing.\n"
           "                       The file of --output is always replaced.\n"
           "  -q, --quiet          print only errors\n"
           "  -h, --help           show this help\n"
           "      --version        show the version\n"
           "\n"
           "Exit status: 0 done, 1 an input could not be read or converted or a file could not\n"
           "be written, 2 wrong usage.\n";
}
