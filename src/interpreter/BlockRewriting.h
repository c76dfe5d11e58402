#pragma once

#include "platform/String.h"

// The M code that changes the tool and the position a tool change sends the tool to.
struct ToolChangeRule {
    int code = 6;
    double x = 0.0;
    double y = 0.0;
    double z = 500.0;
};

// Which special blocks RewriteSpecialBlocks found.
struct SpecialBlock {
    bool dwell = false;       // the block's X was a dwell time, not a position
    bool toolChange = false;  // the block changes the tool
};

// Turns the code text of a block into the working text that the word groups read, for the
// blocks whose words do not say where the tool goes: a dwell's X is a time, a reference
// return's axis words are not positions, a tool change, a subprogram end and a coordinate
// setting move the tool without saying so, and a block that returns to absolute mode carries
// the position reached so far (previousEnd: X, Y, Z) for every axis it does not program.
SpecialBlock RewriteSpecialBlocks(String& working, const ToolChangeRule& toolChange,
                                  const double (&previousEnd)[3]);
