#pragma once

namespace orbalix {

// Makes every signal whose default action ends the program remove the unfinished new file
// of a durable write before the program ends as that signal ends it (its status unchanged);
// a signal ignored when the program started stays ignored, and one that already has a
// handler keeps it. SIGXFSZ is ignored, so that a
// write past the file size limit fails and is reported instead of ending the program.
void clean_up_on_ending_signals();

}  // namespace orbalix
