/*
 * Reads a profile of key = value lines and fills in the options that the command line left open.
 * Each line passes through the same steps: comment and blanks are cut off, Setting finds the
 * option for the key, repeats are refused, and CheckValue tries the value. The values stay text,
 * which RunCli parses again once the profile is applied. A bad line stops the reading, with the
 * settings of earlier lines already stored.
 */
#include "cli/Profile.h"

#include <set>

#include "convert/ArcSelection.h"
#include "convert/Tolerance.h"
#include "platform/FileError.h"
#include "platform/TStringList.h"

namespace chordmill {

namespace {

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    // A character to keep exists by now, so the backward search succeeds: " keep " has first 1 and
    // last 4, which gives length 4.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Whether value suits key; error says why not.
bool CheckValue(const std::string& key, const std::string& value, std::string& error) {
    if (key == "convert" || key == "keep") {
        ArcKinds kinds;
        return ArcKinds::Parse(value, kinds, error);
    }
    if (key == "rewrite") {
        RewriteForms forms;
        return RewriteForms::Parse(value, forms, error);
    }
    if (key == "tolerance") {
        double tolerance = 0;
        String message;
        if (!ParseTolerance(value, tolerance, message)) {
            error = message;
            return false;
        }
        return true;
    }
    // Whatever key is left is taken as max-block-rate, so Setting must have refused unknown keys
    // first.
    double rate = 0;
    return ParseBlockRate(value, rate, error);
}

// The option a key sets, and whether the command line gave it already.
std::string* Setting(const std::string& key, CliOptions& options, bool& given) {
    given = false;
    if (key == "convert") {
        given = !options.convert.empty();
        return &options.convert;
    }
    if (key == "keep") {
        given = !options.keep.empty();
        return &options.keep;
    }
    if (key == "rewrite") {
        given = !options.rewrite.empty();
        return &options.rewrite;
    }
    if (key == "tolerance") {
        given = options.toleranceGiven;
        return &options.tolerance;
    }
    if (key == "max-block-rate") {
        given = !options.maxBlockRate.empty();
        return &options.maxBlockRate;
    }
    return nullptr;
}

}  // namespace

bool ApplyProfile(const std::string& path, CliOptions& options, std::string& error) {
    TStringList lines;
    try {
        lines.LoadFromFile(path);
    } catch (const FileError& failure) {
        error = std::string("cannot read the profile: ") + failure.what();
        return false;
    }
    std::set<std::string> seen;
    for (int line = 1; line <= lines.Count(); ++line) {
        std::string_view text = lines[line - 1];
        // Left in place, the mark would become part of the first key and make it unknown.
        if (line == 1 && text.starts_with("\xEF\xBB\xBF")) {
            text.remove_prefix(3);  // a byte-order mark that editors write
        }
        const std::string where = path + ":" + std::to_string(line) + ": ";
        // A # starts a comment anywhere in the line, even inside a value.
        const std::string_view content = Trimmed(text.substr(0, text.find('#')));
        if (content.empty()) {
            continue;
        }
        const std::size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            error = where + "write a setting as key = value, such as keep = xy";
            return false;
        }
        const std::string key(Trimmed(content.substr(0, equals)));
        const std::string value(Trimmed(content.substr(equals + 1)));
        bool given = false;
        std::string* setting = Setting(key, options, given);
        if (setting == nullptr) {
            error = where + "unknown setting \"" + key +
                    "\": a profile holds convert, keep, rewrite, tolerance and max-block-rate";
            return false;
        }
        // Without this set, a repeated key would pass for one given on the command line, since its
        // option is no longer empty.
        if (!seen.insert(key).second) {
            error = where + key + " is set twice: keep one of the lines";
            return false;
        }
        std::string why;
        if (!CheckValue(key, value, why)) {
            error = where + key + ": " + why;
            return false;
        }
        // The value was checked before this, so a mistake in the profile is reported even where
        // the command line overrides it.
        if (!given) {
            *setting = value;
        }
    }
    return true;
}

}  // namespace chordmill
