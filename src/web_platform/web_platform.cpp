#include "web_platform/web_platform.h"

#include "clock/monotonic_clock.h"
#include "console/cp437_text.h"
#include "console/sound_cues.h"
#include "web_platform/browser_host.h"

namespace orbalix {
namespace {

// The page's terminal emulator shows truecolor and UTF-8, and paints erased cells in the
// background colour.
constexpr TerminalCapabilities PAGE_TERMINAL{ColorMode::TRUECOLOR, true, true};
// A printed report is a few kilobytes; room for a long meal from the start.
constexpr std::size_t REPORT_CAPACITY = 64 * 1024;
// Bytes moved into the decoder at once: no more than its queue holds.
constexpr std::size_t INPUT_CHUNK = 512;

}  // namespace

WebPlatform::WebPlatform() : renderer_{PAGE_TERMINAL} {
    frame_.reserve(MAX_FRAME_BYTES);
    report_.reserve(REPORT_CAPACITY);
    const std::string_view enter = Renderer::enter_sequence();
    orbalix_host_write(reinterpret_cast<const std::uint8_t*>(enter.data()), enter.size());
}

void WebPlatform::present(const Screen& screen) {
    narrator_.presented(screen);
    renderer_.render(screen, frame_);
    if (!frame_.empty())
        orbalix_host_write(reinterpret_cast<const std::uint8_t*>(frame_.data()), frame_.size());
}

bool WebPlatform::take_input() {
    std::uint8_t bytes[INPUT_CHUNK];
    const std::size_t count = orbalix_host_take_input(bytes, sizeof bytes);
    decoder_.feed(bytes, count);
    return count > 0;
}

bool WebPlatform::keys_waiting() {
    return decoder_.has_key() || orbalix_host_input_waiting();
}

KeyStroke WebPlatform::wait_key() {
    for (;;) {
        // New bytes are taken only when no key is ready, so the decoder's queue never fills.
        if (const std::optional<KeyStroke> key = decoder_.next(monotonic_ms())) return *key;
        if (take_input()) continue;
        // Nothing typed is left: what the screen now shows is said once, not at every key of
        // a paste.
        const std::string words = narrator_.take_words();
        if (!words.empty()) orbalix_host_announce(words.data(), words.size());
        orbalix_host_waiting_on(narrator_.view().data(), narrator_.view().size());
        // The decoder's wait for a lone Esc is the only time-out.
        orbalix_host_wait_input(decoder_.wait_ms(monotonic_ms()));
    }
}

void WebPlatform::note_tone(int frequency_hz, int duration_ms) {
    const auto is = [frequency_hz, duration_ms](SoundCue cue) {
        return frequency_hz == cue.frequency_hz && duration_ms == cue.duration_ms;
    };
    if (is(REJECTED_KEY_CUE)) narrator_.key_refused();
    if (is(ERROR_CUE)) narrator_.error_sounded();
}

void WebPlatform::tone(int frequency_hz, int duration_ms) {
    note_tone(frequency_hz, duration_ms);
    orbalix_host_sound(frequency_hz, duration_ms);
    orbalix_host_sleep(duration_ms);
}

void WebPlatform::start_tone(int frequency_hz, int duration_ms) {
    note_tone(frequency_hz, duration_ms);
    orbalix_host_sound(frequency_hz, duration_ms);
}

bool WebPlatform::printer_open() {
    report_.clear();
    return true;
}

std::uint8_t WebPlatform::printer_put(std::uint8_t byte) {
    report_ += static_cast<char>(byte);
    return 0x10;
}

void WebPlatform::printer_close() {
    if (report_.empty()) return;
    const std::string text = cp437_text_to_utf8(report_);
    orbalix_host_report(text.data(), text.size());
    report_.clear();
}

}  // namespace orbalix
