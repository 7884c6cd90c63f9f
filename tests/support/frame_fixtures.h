/*
 * Holds the expected screens for the title, its two load failures and the main screen, as glyph
 * rows paired with attribute runs. The failure screens are derived by copying and replacing row
 * 24, so a change to the title reaches them too. screen_matches expands both halves and compares
 * every cell, blanks included, so the foreground half of an attribute counts even under a space.
 * Each row must come to 80 glyphs and 80 attributes: "77*22 4E*34 0F 77*23" is 22 + 34 + 1 + 23.
 * The high hex digit is the background and the low one the foreground, with 0x80 for blinking.
 */
#pragma once

#include "support/screen_fixture.h"

namespace orbalix {

// The frame screens as the layout tables draw them: the grey of the title screen is 0x77
// (set_background on the startup attribute 0x07), that of the main screen 0x7F.
inline const ScreenFixture TITLE_SCREEN{{
    "                                                                                ",
    "                                                                                ",
    "                      ╔════════════════════════════════╗                        ",
    "                      ║            ORBALIX             ║                        ",
    "                      ║                                ║                        ",
    "                      ║  (C) 2026 ORBALIX Developers   ║                        ",
    "                      ║                                ║                        ",
    "                      ║          Version 1.0           ║                        ",
    "                      ╚════════════════════════════════╝                        ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                        ┌───────────────────────────┐                           ",
    "                        │   Loading Data File ...   │                           ",
    "                        └───────────────────────────┘                           ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
}, {
    "77*80",
    "77*80",
    "77*22 4E*34 77*24",
    "77*22 4E*34 0F 77*23",
    "77*22 4E*34 0F 77*23",
    "77*22 4E*34 0F 77*23",
    "77*22 4E*34 0F 77*23",
    "77*22 4E*34 0F 77*23",
    "77*22 4E*34 0F 77*23",
    "77*26 0F*31 77*23",
    "77*80",
    "77*80",
    "77*80",
    "77*80",
    "77*80",
    "77*80",
    "77*80",
    "77*80",
    "77*24 1F*29 77*27",
    "77*24 1F*3 9F*23 1F*3 0F 77*26",
    "77*24 1F*29 0F 77*26",
    "77*26 0F*28 77*26",
    "77*80",
    "77*80",
    "77*80",
}};

// The title screen with the load failure's message and prompt on row 24 in black on grey;
// the rest of the row keeps the grey fill.
inline const ScreenFixture OPEN_FAILURE_SCREEN = [] {
    // A copy, so TITLE_SCREEN itself stays unchanged. The string views in it point at string
    // literals, which live as long as the program, so copying them leaves nothing dangling.
    ScreenFixture screen = TITLE_SCREEN;
    // Index 23 is row 24, since the arrays count from 0 and the screen from 1. The replacement is
    // padded to 80 glyphs, because a shorter row would be reported as a bad fixture.
    screen.glyphs[23] =
        "     Error Opening NUTR.DAT - Press Any Key                                     ";
    // 4 + 40 + 36 makes 80. The black on grey run covers columns 5 to 44, while the 38 characters
    // of the message stand in columns 6 to 43, so the run takes in one blank on either side.
    screen.attributes[23] = "77*4 70*40 77*36";
    return screen;
}();

// Built from OPEN_FAILURE_SCREEN and therefore defined below it: inline variables in one header
// are initialised in the order of their definitions, and the copy needs a finished source.
inline const ScreenFixture READ_FAILURE_SCREEN = [] {
    ScreenFixture screen = OPEN_FAILURE_SCREEN;
    // Only the glyphs change. "Reading" is as long as "Opening", so the attribute run copied with
    // the screen still fits the message; a text of another length would need its own runs.
    screen.glyphs[23] =
        "     Error Reading NUTR.DAT - Press Any Key                                     ";
    return screen;
}();

// The large box fills columns 10 to 70 of rows 7 to 19. Its shadow, attribute 0F, is column 71
// from row 8 on and columns 14 to 71 of row 20, so it begins one row below the top and four
// columns in from the left. The title box in rows 2 to 4 has no shadow. In row 24 each key label's
// 4E run is two cells wider than its text: "F1 - Help" has 9 characters in columns 5 to 13 and the
// run 11 cells in columns 4 to 14. Moving a label means changing both halves.
inline const ScreenFixture MAIN_SCREEN{{
    "                                                                                ",
    "                        ┌────────────────────────────┐                          ",
    "                        │          ORBALIX           │                          ",
    "                        └────────────────────────────┘                          ",
    "                                                                                ",
    "                                                                                ",
    "         ╔═══════════════════════════════════════════════════════════╗          ",
    "         ║                                                           ║          ",
    "         ║                                                           ║          ",
    "         ║                                                           ║          ",
    "         ║                                                           ║          ",
    "         ║                                                           ║          ",
    "         ║                                                           ║          ",
    "         ║                                                           ║          ",
    "         ║                                                           ║          ",
    "         ║                                                           ║          ",
    "         ║                                                           ║          ",
    "         ║                                                           ║          ",
    "         ╚═══════════════════════════════════════════════════════════╝          ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "    F1 - Help      F3 - Display     F5 - Print     F8 - Clear     F10 - Exit    ",
    "                                                                                ",
}, {
    "7F*80",
    "7F*24 4E*30 7F*26",
    "7F*24 4E*30 7F*26",
    "7F*24 4E*30 7F*26",
    "7F*80",
    "7F*80",
    "7F*9 1F*61 7F*10",
    "7F*9 1F*61 0F 7F*9",
    "7F*9 1F*61 0F 7F*9",
    "7F*9 1F*61 0F 7F*9",
    "7F*9 1F*61 0F 7F*9",
    "7F*9 1F*61 0F 7F*9",
    "7F*9 1F*61 0F 7F*9",
    "7F*9 1F*61 0F 7F*9",
    "7F*9 1F*61 0F 7F*9",
    "7F*9 1F*61 0F 7F*9",
    "7F*9 1F*61 0F 7F*9",
    "7F*9 1F*61 0F 7F*9",
    "7F*9 1F*61 0F 7F*9",
    "7F*13 0F*58 7F*9",
    "7F*80",
    "7F*80",
    "7F*80",
    "7F*3 4E*11 7F*4 4E*14 7F*3 4E*12 7F*3 4E*12 7F*3 4E*12 7F*3",
    "7F*80",
}};

}  // namespace orbalix
