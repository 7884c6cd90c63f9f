#pragma once

#include <cstddef>
#include <cstdint>

// The page's side of the web platform, written in JavaScript (browser_host.js). Functions
// marked as waiting suspend the program (Asyncify) while the page's event loop runs on.
extern "C" {

// Hands the terminal emulator the bytes of one frame.
void orbalix_host_write(const std::uint8_t* bytes, std::size_t count);
// Copies up to capacity typed bytes that the page holds into bytes; returns how many.
std::size_t orbalix_host_take_input(std::uint8_t* bytes, std::size_t capacity);
// Whether the page holds typed bytes that have not been taken yet.
bool orbalix_host_input_waiting();
// Waits until typed bytes arrive, or timeout_ms have passed (never, when negative).
void orbalix_host_wait_input(int timeout_ms);
// Starts a square wave of this pitch and length, and returns at once.
void orbalix_host_sound(int frequency_hz, int duration_ms);
// Waits duration_ms.
void orbalix_host_sleep(int duration_ms);
// Hands over, as UTF-8, the words for what the screen now shows (see ScreenNarrator).
void orbalix_host_announce(const char* text, std::size_t length);
// Tells the page which kind of screen the program now waits on (ScreenNarrator::view).
void orbalix_host_waiting_on(const char* view, std::size_t length);
// Hands over one printed report as UTF-8 text.
void orbalix_host_report(const char* text, std::size_t length);
// Hands the page the meal as the text of a meal file and as CSV, both UTF-8: on a change
// (keep 1) for the page to keep, returning 0 when it could not; at the start (keep 0, no
// text) to show only.
int orbalix_host_meal(const char* text, std::size_t text_length, const char* csv,
                      std::size_t csv_length, int keep);
// Tells the page, in words, why the meal it gave cannot be used.
void orbalix_host_meal_fault(const char* text, std::size_t length);
// Tells the page that the program has ended, with its exit status (0 after F10, 1 after a
// table that could not be loaded).
void orbalix_host_ended(int status);
}
