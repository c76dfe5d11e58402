// Writes the DXF drawing of one NC program with the templates beside this program, so that
// the drawings can be checked with a DXF library.
#include <exception>
#include <iostream>

#include "dxf/Nctodxf.h"
#include "interpreter/Ncgeometry.h"
#include "platform/TStringList.h"

using namespace chordmill;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Usage: chordmill-dxf-sample PROGRAM.NC DRAWING.dxf\n";
        return 2;
    }
    try {
        TStringList program;
        program.LoadFromFile(argv[1]);
        kNcGeometry geometry;
        geometry.ReadLines(program);
        TStringList drawing;
        kNcToDxf(&geometry).MakeDxf(drawing);
        drawing.SaveToFile(argv[2]);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
