/*
 * Single bytes, strings and the closing finish are sent to a scripted printer, and the tests check
 * the result, the bytes sent and each frame shown while a fault waits for an answer. A fault runs
 * in a fixed order: a beep, the prompt, keys read until Retry or Abort, then the prompt erased.
 * Retry repeats the same step and may fail again; Abort makes the call return 0, where success
 * returns 1. The two helpers that inspect frames and the final screen are shared by the byte tests
 * and the finish test.
 */
#include "report/printer_channel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/screen_fixture.h"
#include "support/scripted_platform.h"

namespace orbalix {
namespace {

constexpr std::string_view PROMPT = " Printer Error - (R)etry/(A)bort ";
// Row 22 of a fresh screen while the prompt shows, and after it was erased.
constexpr std::string_view PROMPT_RUNS = "07*22 4F*33 07*25";
// Erasing leaves spaces in attribute FF instead of the row's former 07, so an erased prompt can be
// told from a row never written.
constexpr std::string_view ERASED_RUNS = "07*22 FF*33 07*25";

// Every frame presented while waiting for an answer shows the prompt in white on red; the
// frame of each beep comes before the prompt is drawn.
testing::AssertionResult prompt_in_every_frame(const ScriptedPlatform& platform) {
    std::size_t waits = 0;
    for (std::size_t i = 0; i < platform.frames.size(); ++i) {
        // tone_frames counts frames from 1, so the beep's frame at index i is recorded as i + 1.
        // Those frames are skipped because the prompt is not drawn yet.
        if (std::find(platform.tone_frames.begin(), platform.tone_frames.end(), i + 1) !=
            platform.tone_frames.end())
            continue;
        ++waits;
        const Screen& seen = platform.frames[i];
        if (seen.text_at(23, 22, 33) != PROMPT || attribute_runs(seen, 22) != PROMPT_RUNS)
            return testing::AssertionFailure() << "frame " << i << ": \"" << seen.text_at(1, 22, 80)
                                               << "\" " << attribute_runs(seen, 22);
    }
    // Without this check a run that presented no frame at all would pass.
    if (waits == 0) return testing::AssertionFailure() << "no frame waited for a key";
    return testing::AssertionSuccess();
}

// Text and colours are both compared, since blanks still in the prompt's colours would leave a red
// bar on the screen.
testing::AssertionResult prompt_erased(const Screen& screen) {
    if (screen.text_at(23, 22, 33) != std::string(33, ' ') ||
        attribute_runs(screen, 22) != ERASED_RUNS)
        return testing::AssertionFailure()
               << '"' << screen.text_at(1, 22, 80) << "\" " << attribute_runs(screen, 22);
    return testing::AssertionSuccess();
}

TEST(PrinterPutc, OnlyTheExactAcceptedStatusPasses) {
    struct Row {
        std::uint8_t status;
        bool fault;
    };
    // Most of the faulty values contain the 0x10 bit: 0x18 & 0x10 is 0x10, so a test of that bit
    // alone would let them pass.
    static constexpr Row ROWS[] = {
        {0x10, false}, {0x90, true},  // selected and not busy: the whole byte is compared, not a
                                      // mask
        {0x18, true},  {0x30, true}, {0x11, true}, {0x00, true}, {0x50, true}, {0xD0, true},
    };
    for (const Row& r : ROWS) {
        // The 'a' is queued for the good status as well, where it must stay unread; on a fault it
        // is the answer that ends the wait.
        ScriptedPlatform platform({'a'}, {r.status});  // parentheses: two lists, not one
        Console con{platform};
        const std::int16_t result = printer_putc(con, 'Q');
        EXPECT_EQ(platform.printed, "Q") << int{r.status};
        if (!r.fault) {
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(platform.frames.empty() && platform.tones.empty()) << "nothing is shown";
            EXPECT_EQ(platform.keys.size(), 1u) << "no key is read";
            continue;
        }
        EXPECT_EQ(result, 0) << int{r.status};
        EXPECT_EQ(platform.tones, (std::vector<Tone>{{500, 120}})) << int{r.status};
        EXPECT_TRUE(prompt_in_every_frame(platform)) << int{r.status};
        EXPECT_TRUE(prompt_erased(con.screen)) << int{r.status};
        EXPECT_EQ(con.current_attribute, 0xFF);
    }
}

TEST(PrinterPutc, SendsOnlyTheLowEightBits) {
    ScriptedPlatform platform;
    Console con{platform};
    // 0x1E6 & 0xFF is 0xE6, and the higher bit neither reaches the printer nor turns the call into
    // a fault.
    EXPECT_EQ(printer_putc(con, 0x1E6), 1);
    EXPECT_EQ(platform.printed, "\xE6");
}

TEST(PrinterPutc, IgnoresEveryKeyButRetryAndAbort) {
    // Esc, Enter, a digit, a letter, F1, Left and Alt+X: none answers, the prompt stays.
    ScriptedPlatform platform{{KEY_ESC, KEY_ENTER, '5', 'x', KEY_F1, 0x100 + SCAN_LEFT, 0x12D, 'r'},
                              {0x90, 0x10}};
    Console con{platform};
    EXPECT_EQ(printer_putc(con, 'Q'), 1);
    EXPECT_EQ(platform.printed, "QQ") << "the same byte again after Retry";
    EXPECT_EQ(platform.accepted, "Q");
    EXPECT_EQ(platform.tones.size(), 1u) << "ignored keys make no sound";
    // Eight keys are read, the seven ignored ones and the final 'r', so with the beep that makes
    // nine frames.
    EXPECT_EQ(platform.frames.size(), 9u) << "the beep, then one frame per key read";
    EXPECT_TRUE(prompt_in_every_frame(platform));
    EXPECT_TRUE(prompt_erased(con.screen));
}

TEST(PrinterPutc, EachRetryIsAFreshAttempt) {
    // Three faults meet three answers: 'r' and 'R' both send the byte again, and 'a' gives up
    // after the third attempt.
    ScriptedPlatform platform{{'r', 'R', 'a'}, {0x20, 0x08, 0x01}};
    Console con{platform};
    EXPECT_EQ(printer_putc(con, 'Q'), 0);
    EXPECT_EQ(platform.printed, "QQQ");
    EXPECT_EQ(platform.accepted, "");
    EXPECT_EQ(platform.tones, (std::vector<Tone>(3, Tone{500, 120})));
    // Each fault shows the prompt afresh: the frame of each beep shows it.
    for (const std::size_t frame : platform.tone_frames) {
        // Frame numbers are unsigned, so a zero would wrap round in the subtraction below and
        // index far outside the frames.
        ASSERT_GT(frame, 0u);
        const Screen& at_beep = platform.frames[frame - 1];
        // At the first beep the row is still untouched, hence 07*80. At later beeps it shows the
        // erased prompt, which proves that the prompt was removed before the byte was sent again.
        EXPECT_EQ(attribute_runs(at_beep, 22), frame == 1 ? "07*80" : ERASED_RUNS)
            << "the prompt is written after the beep, over the erased one";
    }
    EXPECT_TRUE(prompt_erased(con.screen));
}

// The print's own outcome (a command's exit status) asks Retry/Abort as a byte's fault does.
TEST(PrinterFinish, FaultAsksRetryOrAbortAtTheSamePlace) {
    ScriptedPlatform platform{{'r', 'a'}};
    platform.finish_statuses = {0x18, 0x11};
    Console con{platform};
    EXPECT_EQ(printer_finish(con), 0);
    EXPECT_EQ(platform.printer_finishes, 2) << "Retry finishes again";
    EXPECT_EQ(platform.tones, (std::vector<Tone>(2, Tone{500, 120})));
    EXPECT_TRUE(prompt_in_every_frame(platform));
    EXPECT_TRUE(prompt_erased(con.screen));

    ScriptedPlatform retried{'R'};
    // Only the first finish is scripted to fail; the retried one finds no status left and
    // succeeds, so the call returns 1.
    retried.finish_statuses = {0x18};
    Console again{retried};
    EXPECT_EQ(printer_finish(again), 1);
    EXPECT_EQ(retried.printer_finishes, 2);
}

TEST(PrinterPuts, StopsAtTheAbortedByteAndAtAZeroByte) {
    // Two bytes are accepted and 'c' is refused, so it counts as printed but not accepted, and 'd'
    // is never sent.
    ScriptedPlatform aborted{{'A'}, {0x10, 0x10, 0x08}};
    Console con{aborted};
    EXPECT_EQ(printer_puts(con, "abcdef"), 0);
    EXPECT_EQ(aborted.printed, "abc") << "nothing after the aborted byte";
    EXPECT_EQ(aborted.accepted, "ab");

    ScriptedPlatform platform;
    Console plain{platform};
    // The length is given explicitly because a view made from the bare literal would already end
    // at the zero byte. Stopping there is a success and returns 1, unlike an abort.
    EXPECT_EQ(printer_puts(plain, std::string_view("ab\0cd", 5)), 1);
    EXPECT_EQ(platform.printed, "ab");
}

}  // namespace
}  // namespace orbalix
