#include "terminal_codec/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace orbalix {
namespace {

constexpr KeyStroke F(int n) { return {0, static_cast<std::uint8_t>(0x3A + n)}; }
constexpr KeyStroke EXT(std::uint8_t scan) { return {0, scan}; }
constexpr KeyStroke CH(char c, std::uint8_t scan) { return {static_cast<std::uint8_t>(c), scan}; }
constexpr KeyStroke UP{0, 0x48}, DOWN{0, 0x50}, LEFT{0, 0x4B}, RIGHT{0, 0x4D};
constexpr KeyStroke HOME{0, 0x47}, END{0, 0x4F}, PGUP{0, 0x49}, PGDN{0, 0x51};
constexpr KeyStroke INS{0, 0x52}, DEL{0, 0x53};
constexpr KeyStroke ESC{27, 0x01}, ENTER{13, 0x1C}, BACKSPACE{8, 0x0E}, TAB{9, 0x0F};

// Keystrokes as "(character,scan)" pairs in hex, so that a failure shows what came out.
std::string describe(const std::vector<KeyStroke>& keys) {
    std::string out;
    for (const KeyStroke& k : keys) {
        char text[16];
        std::snprintf(text, sizeof text, "(%02X,%02X)", k.character, k.scan);
        out += text;
    }
    return out;
}

void feed(KeyDecoder& decoder, std::string_view bytes) {
    decoder.feed(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Every key that is ready at now_ms.
void drain(KeyDecoder& decoder, std::int64_t now_ms, std::vector<KeyStroke>& keys) {
    while (const std::optional<KeyStroke> key = decoder.next(now_ms)) keys.push_back(*key);
}

// Feeds the bytes at time 0, whole or one byte per read, and collects the keys ready then
// and after the Esc wait.
std::vector<KeyStroke> decode(std::string_view bytes, bool byte_by_byte, bool kitty = false) {
    KeyDecoder decoder;
    if (kitty) feed(decoder, "\x1B[?1u");
    std::vector<KeyStroke> keys;
    if (byte_by_byte) {
        for (char c : bytes) {
            feed(decoder, std::string_view(&c, 1));
            drain(decoder, 0, keys);
        }
    } else {
        feed(decoder, bytes);
        drain(decoder, 0, keys);
    }
    drain(decoder, ESC_WAIT_MS, keys);
    EXPECT_EQ(decoder.wait_ms(ESC_WAIT_MS), -1) << "still pending after " << describe(keys);
    return keys;
}

struct Row {
    std::string_view bytes;
    std::vector<KeyStroke> keys;
};

// Each row decodes to its keys, read whole and read one byte at a time.
void expect_rows(const std::vector<Row>& rows, bool kitty = false) {
    for (const Row& r : rows) {
        const std::string want = describe(r.keys);
        std::string shown;
        for (const char ch : r.bytes) {
            const auto c = static_cast<unsigned char>(ch);
            char text[8];
            std::snprintf(text, sizeof text, c < 0x20 || c > 0x7E ? "\\x%02X" : "%c", c);
            shown += text;
        }
        EXPECT_EQ(describe(decode(r.bytes, false, kitty)), want) << shown;
        EXPECT_EQ(describe(decode(r.bytes, true, kitty)), want) << shown << " byte by byte";
    }
}

TEST(KeyDecoder, PlainBytesAndControlKeys) {
    expect_rows({
        {"a", {CH('a', 0x1E)}}, {"A", {CH('A', 0x1E)}}, {"1", {CH('1', 0x02)}},
        {" ", {CH(' ', 0x39)}}, {"~", {CH('~', 0x29)}}, {"?", {CH('?', 0x35)}},
        {"\r", {ENTER}}, {"\n", {ENTER}}, {"\x7F", {BACKSPACE}}, {"\x08", {BACKSPACE}},
        {"\t", {TAB}},
        // Control keys are keys, not signals or flow control.
        {"\x03", {CH(3, 0x2E)}}, {"\x1A", {CH(0x1A, 0x2C)}}, {"\x1C", {CH(0x1C, 0x2B)}},
        {"\x13", {CH(0x13, 0x1F)}}, {"\x11", {CH(0x11, 0x10)}},
        {std::string_view("\0", 1), {}},  // Ctrl+Space
    });
}

TEST(KeyDecoder, AltCombinationsGiveThePcScanCodes) {
    expect_rows({
        {"\x1Bq", {EXT(0x10)}}, {"\x1Bp", {EXT(0x19)}}, {"\x1B" "a", {EXT(0x1E)}},
        {"\x1Bl", {EXT(0x26)}}, {"\x1Bz", {EXT(0x2C)}}, {"\x1Bx", {EXT(0x2D)}},
        {"\x1Bm", {EXT(0x32)}}, {"\x1B" "d", {EXT(0x20)}}, {"\x1B" "D", {EXT(0x20)}},
        {"\x1BX", {EXT(0x2D)}}, {"\x1BP", {EXT(0x19)}},  // nothing follows within the wait
        {"\x1B" "1", {EXT(0x78)}}, {"\x1B" "9", {EXT(0x80)}}, {"\x1B" "0", {EXT(0x81)}},
        // Alt with keys the program never sees as Alt combinations.
        {"\x1B-", {}}, {"\x1B\r", {}}, {"\x1B\x7F", {}}, {"\x1B\xC3\xA9", {{0x82, 0}}},
        // ESC followed by ESC: the first one is Esc.
        {"\x1B\x1B", {ESC, ESC}}, {"\x1B\x1B[A", {ESC, UP}}, {"\x1B\x1Bx", {ESC, EXT(0x2D)}},
    });
}

TEST(KeyDecoder, Xterm) {
    expect_rows({
        {"\x1BOP", {F(1)}}, {"\x1BOQ", {F(2)}}, {"\x1BOR", {F(3)}}, {"\x1BOS", {F(4)}},
        {"\x1B[15~", {F(5)}}, {"\x1B[17~", {F(6)}}, {"\x1B[18~", {F(7)}},
        {"\x1B[19~", {F(8)}}, {"\x1B[20~", {F(9)}}, {"\x1B[21~", {F(10)}},
        {"\x1B[A", {UP}}, {"\x1B[B", {DOWN}}, {"\x1B[C", {RIGHT}}, {"\x1B[D", {LEFT}},
        {"\x1B[H", {HOME}}, {"\x1B[F", {END}},
        // In keypad-transmit mode the cursor keys come as SS3.
        {"\x1BOA", {UP}}, {"\x1BOB", {DOWN}}, {"\x1BOC", {RIGHT}}, {"\x1BOD", {LEFT}},
        {"\x1BOH", {HOME}}, {"\x1BOF", {END}},
        {"\x1B[2~", {INS}}, {"\x1B[3~", {DEL}}, {"\x1B[5~", {PGUP}}, {"\x1B[6~", {PGDN}},
        // Modified keys: Shift leaves the grey keys alone; the rest are other PC keys.
        {"\x1B[1;2A", {UP}}, {"\x1B[6;2~", {PGDN}}, {"\x1B[1;5A", {}}, {"\x1B[1;3D", {}},
        {"\x1B[1;2P", {}}, {"\x1B[15;5~", {}}, {"\x1BO2P", {}}, {"\x1B[Z", {}},
        {"\x1B[23~", {}}, {"\x1B[24~", {}},  // F11, F12
        {"\x1B[27;5;99~", {CH(3, 0x2E)}},    // Ctrl+C in the modified-keys form
        {"\x1BOp", {CH('0', 0x0B)}}, {"\x1BOM", {ENTER}}, {"\x1BOk", {CH('+', 0x0D)}},
    });
}

TEST(KeyDecoder, LinuxConsole) {
    expect_rows({
        {"\x1B[[A", {F(1)}}, {"\x1B[[B", {F(2)}}, {"\x1B[[C", {F(3)}}, {"\x1B[[D", {F(4)}},
        {"\x1B[[E", {F(5)}}, {"\x1B[17~", {F(6)}}, {"\x1B[21~", {F(10)}},
        {"\x1B[1~", {HOME}}, {"\x1B[4~", {END}}, {"\x1B[3~", {DEL}}, {"\x1B[A", {UP}},
        {"\x1B[25~", {}}, {"\x1B[G", {}},  // Shift+F1, keypad 5
        {"\x1B[[Fx", {CH('x', 0x2D)}},   // not a function key: dropped, the next key kept
    });
}

TEST(KeyDecoder, TmuxAndScreen) {
    expect_rows({
        {"\x1B[1~", {HOME}}, {"\x1B[4~", {END}}, {"\x1B[7~", {HOME}}, {"\x1B[8~", {END}},
        {"\x1B[11~", {F(1)}}, {"\x1B[14~", {F(4)}}, {"\x1BOA", {UP}}, {"\x1B[B", {DOWN}},
        {"\x1B[5~\x1B[6~", {PGUP, PGDN}},
    });
}

TEST(KeyDecoder, KittyKeyboardProtocol) {
    expect_rows(
        {
            {"\x1B[27u", {ESC}}, {"\x1B[13u", {ENTER}}, {"\x1B[9u", {TAB}},
            {"\x1B[127u", {BACKSPACE}}, {"\x1B[27;2u", {ESC}}, {"\x1B[9;2u", {}},
            {"\x1B[97;5u", {CH(1, 0x1E)}}, {"\x1B[99;5u", {CH(3, 0x2E)}},
            {"\x1B[99;6u", {CH(3, 0x2E)}}, {"\x1B[100;3u", {EXT(0x20)}},
            {"\x1B[120;4u", {EXT(0x2D)}}, {"\x1B[49;3u", {EXT(0x78)}},
            {"\x1B[97;2u", {CH('A', 0x1E)}}, {"\x1B[233u", {{0x82, 0}}},
            {"\x1B[97;9u", {}}, {"\x1B[97;7u", {}}, {"\x1B[97;1:3u", {}},  // Super, Ctrl+Alt, release
            {"\x1B[P", {F(1)}}, {"\x1B[13~", {F(3)}}, {"\x1B[S", {F(4)}}, {"\x1B[1;5P", {}},
            {"\x1B[1;1:3A", {}}, {"\x1B[1;129A", {UP}},  // release; Num Lock changes nothing
            {"\x1B[57399u", {CH('0', 0x0B)}}, {"\x1B[57408u", {CH('9', 0x0A)}},
            {"\x1B[57414u", {ENTER}}, {"\x1B[57419u", {UP}}, {"\x1B[57426u", {DEL}},
            {"\x1B[57361u", {}}, {"\x1B[57428u", {}}, {"\x1B[57441u", {}},  // PrtSc, media, Shift
            {"\x1B[57427~", {}},  // keypad Begin
        },
        true);
}

TEST(KeyDecoder, Utf8BecomesCodePage437) {
    expect_rows({
        {"\xC3\xA9", {{0x82, 0}}}, {"\xC2\xB5", {{0xE6, 0}}}, {"\xCE\xBC", {{0xE6, 0}}},
        {"\xC3\xBC", {{0x81, 0}}}, {"\xE2\x96\x91", {{0xB0, 0}}},
        {"\xE2\x82\xAC", {}}, {"\xF0\x9F\x98\x80", {}},  // no CP437 byte for them
        // Broken UTF-8 is dropped; the byte that broke it is taken on its own.
        {"\xC3" "a", {CH('a', 0x1E)}}, {"\x80", {}}, {"\xFF", {}}, {"\xC0\xAF", {}},
        {"\xE0\x80\xAF", {}}, {"\xED\xA0\x80", {}}, {"\xF4\x90\x80\x80", {}},
        {"\xE2\x96\x1B[A", {UP}}, {"\xC2\x9B" "A", {CH('A', 0x1E)}},  // C1 CSI is no key
    });
}

TEST(KeyDecoder, RepliesReportsAndGarbageAreSwallowedWhole) {
    expect_rows({
        {"\x1B[?62;22c", {}}, {"\x1B[>1;4000;0c", {}}, {"\x1B[12;40R", {}},
        {"\x1B[1;1R", {}}, {"\x1B[?2026;2$y", {}}, {"\x1B[I\x1B[O", {}},
        {"\x1B[200~ab\x1B[201~", {CH('a', 0x1E), CH('b', 0x30)}},
        {"\x1B[<0;10;5M\x1B[<0;10;5m", {}}, {"\x1B[M !!x", {CH('x', 0x2D)}},
        {"\x1B]11;rgb:0000/0000/0000\x07z", {CH('z', 0x2C)}},
        {"\x1B]11;rgb:0000/0000/0000\x1B\\z", {CH('z', 0x2C)}},
        {"\x1B_Gi=1;OK\x1B\\", {}},
        {"\x1BP>|tmux 3.3a\x1B\\z", {CH('z', 0x2C)}},      // DCS: a version reply
        {"\x1BXany text\x1B\\z", {CH('z', 0x2C)}},       // SOS
        {"\x1B[1;2;3;4;5A", {}}, {"\x1B[1:2:3:4u", {}}, {"\x1B[99999999999999~", {}},
        {"\x1B[5?~", {}}, {"\x1B[1 ~", {}}, {"\x1B[x", {}}, {"\x1B[?1;2A", {}},
        // A broken sequence is dropped; the control byte or ESC that broke it is taken.
        {"\x1B[12\rX", {ENTER, CH('X', 0x2D)}}, {"\x1B[1\x1B[A", {UP}}, {"\x1BO\x1B[B", {DOWN}},
    });
}

TEST(KeyDecoder, LoneEscWaitsForTheRestOfASequence) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.wait_ms(0), -1);
    feed(decoder, "\x1B");
    EXPECT_EQ(decoder.next(100), std::nullopt);
    EXPECT_EQ(decoder.wait_ms(100), ESC_WAIT_MS);
    EXPECT_EQ(decoder.next(124), std::nullopt);
    EXPECT_EQ(decoder.wait_ms(124), 1);
    EXPECT_EQ(decoder.next(125), ESC);
    EXPECT_EQ(decoder.wait_ms(125), -1);
    EXPECT_EQ(decoder.next(200), std::nullopt);

    // Bytes arriving within the wait continue the sequence and restart the wait.
    feed(decoder, "\x1B");
    EXPECT_EQ(decoder.next(300), std::nullopt);
    feed(decoder, "[");
    EXPECT_EQ(decoder.next(320), std::nullopt);
    EXPECT_EQ(decoder.wait_ms(320), ESC_WAIT_MS);
    feed(decoder, "A");
    EXPECT_EQ(decoder.next(330), UP);
}

TEST(KeyDecoder, IncompleteSequenceIsDroppedAfterTheWait) {
    struct Case {
        std::string_view bytes;
        std::vector<KeyStroke> keys;
    };
    const Case CASES[] = {
        {"\x1B[", {}}, {"\x1B[1;5", {}}, {"\x1B[[", {}}, {"\x1B]11;rgb", {}},
        {"\x1B[M!", {}}, {"\xE2\x96", {}},
        {"\x1BO", {EXT(0x18)}},  // ESC O alone is Alt+Shift+O
    };
    for (const Case& c : CASES) {
        KeyDecoder decoder;
        std::vector<KeyStroke> keys;
        feed(decoder, c.bytes);
        drain(decoder, 0, keys);
        drain(decoder, ESC_WAIT_MS - 1, keys);
        EXPECT_EQ(describe(keys), "") << "too early for " << c.bytes;
        drain(decoder, ESC_WAIT_MS, keys);
        EXPECT_EQ(describe(keys), describe(c.keys)) << c.bytes;
        EXPECT_EQ(decoder.wait_ms(ESC_WAIT_MS), -1) << c.bytes;
        // What follows is read afresh, not as the rest of the dropped sequence.
        feed(decoder, "A");
        EXPECT_EQ(decoder.next(100), CH('A', 0x1E)) << c.bytes;
    }
}

TEST(KeyDecoder, BareCsiPIsDeleteWhereTheDialectSaysSoUntilTheKittyProtocolAnswers) {
    // st outside keypad-transmit mode: Delete is CSI P, and its keypad-mode keys read as ever.
    KeyDecoder st{KeyDialect{true}};
    feed(st, "\x1B[P\x1B[3~\x1BOP\x1B[1;2P\x1BOA\x1BOM");
    std::vector<KeyStroke> keys;
    drain(st, 0, keys);
    EXPECT_EQ(describe(keys), describe({DEL, DEL, F(1), UP, ENTER}));
    // Under the kitty keyboard protocol, CSI P is F1 whatever the description says.
    feed(st, "\x1B[?1u\x1B[P");
    EXPECT_EQ(st.next(0), F(1));
    // Elsewhere (xterm's modified F1, the protocol's F1) CSI P stays F1.
    KeyDecoder plain;
    feed(plain, "\x1B[P");
    EXPECT_EQ(plain.next(0), F(1));
}

TEST(KeyDecoder, KeypadSs3KeysAreItsNumLockOffKeysWhereTheDialectSaysSo) {
    // st in keypad-transmit mode sends its keypad's arrows as SS3 x, r, t, v, and its digits
    // as themselves; the keys the same either way (Enter, +) stay as they are.
    KeyDecoder st{KeyDialect{.csi_p_is_delete = true, .keypad_moves = true}};
    feed(st, "\x1BOx\x1BOr\x1BOt\x1BOv\x1BOw\x1BOq\x1BOy\x1BOs\x1BOp\x1BOn\x1BOu"
             "\x1BOM\x1BOk" "8");
    std::vector<KeyStroke> keys;
    drain(st, 0, keys);
    EXPECT_EQ(describe(keys), describe({UP, DOWN, LEFT, RIGHT, HOME, END, PGUP, PGDN, INS, DEL,
                                        ENTER, CH('+', 0x0D), CH('8', 0x09)}));
    // Elsewhere they are the keypad's digits and point.
    KeyDecoder plain;
    feed(plain, "\x1BOx\x1BOn");
    keys.clear();
    drain(plain, 0, keys);
    EXPECT_EQ(describe(keys), describe({CH('8', 0x09), CH('.', 0x34)}));
}

TEST(KeyDecoder, KittyEscNeedsNoWaitAndSplitSequencesSurvive) {
    KeyDecoder decoder;
    feed(decoder, "\x1B[?1u");
    EXPECT_EQ(decoder.next(0), std::nullopt);  // the reply is not typed
    feed(decoder, "\x1B[27u");
    EXPECT_EQ(decoder.next(0), ESC);
    EXPECT_EQ(decoder.wait_ms(0), -1);
    // A lone ESC byte is a sequence cut between two reads: its rest is not typed.
    feed(decoder, "\x1B");
    EXPECT_EQ(decoder.next(0), std::nullopt);
    EXPECT_EQ(decoder.wait_ms(0), ESC_WAIT_MS);
    feed(decoder, "[57414u");
    EXPECT_EQ(decoder.next(1), ENTER);
    EXPECT_EQ(decoder.next(1), std::nullopt);
}

TEST(KeyDecoder, BurstOfTenThousandKeysArrivesInOrder) {
    struct Encoded {
        std::string_view bytes;
        KeyStroke key;
    };
    const Encoded CYCLE[] = {
        {"b", CH('b', 0x30)}, {"\x1B[A", UP},  {"\xC3\xA9", {0x82, 0}}, {"7", CH('7', 0x08)},
        {"\x1BOQ", F(2)},    {"\r", ENTER},   {"\x1B" "d", EXT(0x20)},  {"\x1B[21~", F(10)},
        {"\x1B[3~", DEL},    {"\x1B[?1;2c", {}},
    };
    std::string bytes;
    std::vector<KeyStroke> want;
    for (std::size_t i = 0; want.size() < 10'000; ++i) {
        const Encoded& e = CYCLE[i % std::size(CYCLE)];
        bytes += e.bytes;
        if (e.key != KeyStroke{}) want.push_back(e.key);
    }
    // In reads of the size the platforms read, and byte by byte, the keys taken between reads.
    for (const std::size_t chunk : {std::size_t{512}, std::size_t{1}}) {
        KeyDecoder decoder;
        std::vector<KeyStroke> got;
        for (std::size_t at = 0; at < bytes.size(); at += chunk) {
            feed(decoder, std::string_view(bytes).substr(at, chunk));
            drain(decoder, 0, got);
        }
        ASSERT_EQ(got.size(), want.size()) << chunk;
        EXPECT_EQ(describe(got), describe(want)) << chunk;
    }
}

TEST(KeyDecoder, FullQueueKeepsTheFirstKeys) {
    KeyDecoder decoder;
    const std::string bytes = std::string(KeyDecoder::QUEUE_CAPACITY, 'a') + "zz";
    feed(decoder, bytes);
    std::vector<KeyStroke> got;
    drain(decoder, 0, got);
    ASSERT_EQ(got.size(), KeyDecoder::QUEUE_CAPACITY);
    EXPECT_EQ(got.back(), CH('a', 0x1E));
    feed(decoder, "z");
    EXPECT_EQ(decoder.next(0), CH('z', 0x2C));
}

}  // namespace
}  // namespace orbalix
