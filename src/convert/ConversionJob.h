#pragma once

#include <cstddef>
#include <stop_token>
#include <vector>

#include "convert/ArcSelection.h"
#include "convert/ConvertBlocks.h"
#include "convert/ConvertedProgram.h"
#include "convert/LineSink.h"
#include "convert/OutputFiles.h"
#include "convert/StreamConversion.h"
#include "interpreter/Ncgeometry.h"
#include "platform/Progress.h"
#include "platform/String.h"
#include "platform/TStringList.h"

namespace chordmill {

// What a job made of one program besides the converted lines.
struct JobResult {
    ConversionReport report;
    bool holdsBlock = false;  // some line holds more than blanks
    bool inch = false;        // its first G20 or G21 word is G20
};

// One conversion of one program, the same for both front ends: the window runs each step on
// a worker thread, the command line on its own. Every step throws RunError: of kind Stopped
// soon after stop is requested, File when a file cannot be read or written, and
// UnbalancedComment as reading does. rowDone, when given, runs once per row on the job's
// thread.
class ConversionJob {
  public:
    ConversionJob(OutputNames names, double tolerance, std::stop_token stop,
                  MessagePump rowDone = {});

    // Which arcs become chords and who hears of each; every arc when not called.
    void ChooseArcs(const ArcChoice& choice) { arcChoice_ = choice; }

    // Reads the whole program into table, showing the reading in progress when given.
    void Read(kNcGeometry& table, ProgressControl* progress);
    // Converts the rows of table into converted; firstLines, when given, receives the index of
    // each row's first converted line (and the count last), follower the copied lines and
    // the arcs' plans as ConvertRows hands them.
    JobResult Convert(const kNcGeometry& table, LineSink& converted,
                      std::vector<int>* firstLines = nullptr, ConvertedLines* follower = nullptr);
    // Reads, converts and writes block by block into target, so memory does not grow with
    // the program, and draws both programs as the lines pass when withDrawings. Nothing is
    // put in place unless every block converted; written counts the files in place, in the
    // order of OutputPaths, also when a later one fails.
    JobResult ConvertToFiles(kNcGeometry& table, const String& target, bool withDrawings,
                             std::size_t& written);
    // Reads and converts block by block into converted, keeping nothing else; follower, when
    // given, hears the copied lines and plans as ConvertRows hands them.
    JobResult ConvertStreaming(kNcGeometry& table, LineSink& converted,
                               ConvertedLines* follower = nullptr);
    // Saves the converted program as target and, when withDrawings, the drawings of both
    // programs; written counts the files in place, also when a later one fails.
    void Write(const TStringList& original, const ConvertedProgram& converted, const String& target,
               bool withDrawings, std::size_t& written);

  private:
    MessagePump RowPump() const;
    // The choice, with kept told of the lines that keep an arc.
    ArcChoice ChoiceWith(KeptArcLines& kept) const;

    OutputNames names_;
    double tolerance_;
    std::stop_token stop_;
    MessagePump rowDone_;
    ArcChoice arcChoice_;
};

}  // namespace chordmill
