/*
 * Checks how loading a food table turns the file found on disk into an outcome, a message on row
 * 24 of the screen, an error cue and the session's foods. The tests put a file in a temporary
 * folder, load it by a relative name into a fresh session on a scripted platform, then inspect
 * what that recorded. One test gives up root's rights in a child process, since file permissions
 * do not bind root.
 */
#include "app/food_table_loader.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support/food_fixtures.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace orbalix {
namespace {

constexpr std::string_view OPENING = " Error Opening NUTR.DAT";
constexpr std::string_view READING = " Error Reading NUTR.DAT";

// A complete table is 51102 bytes, 501 records of 102; foods past the names given are fillers, so
// food 501 is "FILLER 501".
std::string full_file() { return food_file_bytes(make_food_table({"ALPHA", "BETA"})); }

TEST(LoadFoodTable, EveryKindOfFileGetsItsResultAndMessage) {
    struct Row {
        const char* what;
        std::function<void()> make;
        int result;
        std::string_view message;
    };
    // 51101 bytes is one short of a table and gives a read error, while bytes past 51102 are
    // ignored. The FIFO has no writer, so a plain blocking open for reading would hang there
    // instead of giving a result.
    const Row rows[] = {
        {"missing", [] {}, 0, OPENING},
        {"empty", [] { write_file("nutr.dat", ""); }, 0, READING},
        {"one byte short", [] { write_file("nutr.dat", full_file().substr(0, 51101)); }, 0, READING},
        {"exact", [] { write_file("nutr.dat", full_file()); }, 1, ""},
        {"longer", [] { write_file("nutr.dat", full_file() + "trailing bytes"); }, 1, ""},
        {"a directory", [] { std::filesystem::create_directory("nutr.dat"); }, 0, OPENING},
        {"a FIFO", [] { ::mkfifo("nutr.dat", 0600); }, 0, OPENING},
    };
    for (const Row& r : rows) {
        TempFolder folder;
        r.make();
        ScriptedPlatform platform;
        Session session{platform};
        const FoodFileResult loaded = load_food_table(session, "nutr.dat");
        EXPECT_EQ(loaded.outcome == FoodFileOutcome::LOADED ? 1 : 0, r.result) << r.what;
        EXPECT_EQ(session.console.screen.cursor_shape, 0x2000) << r.what;
        if (r.result == 1) {
            EXPECT_TRUE(platform.tones.empty()) << r.what;
            EXPECT_EQ(session.foods[2].name(), "BETA") << r.what;
            EXPECT_EQ(session.foods[501].name(), "FILLER 501") << r.what;
        } else {
            EXPECT_EQ(platform.tones, (std::vector<Tone>{{500, 120}})) << r.what;
            // The message is 23 characters with its leading blank, so it fills columns 5 to 27 and
            // leaves the cursor on 28.
            EXPECT_EQ(session.console.screen.bytes_at(5, 24, 23), r.message) << r.what;
            for (int column = 5; column < 28; ++column)
                EXPECT_EQ(session.console.screen.at(column, 24).attribute, 0x70) << r.what;
            EXPECT_EQ(session.console.screen.cursor_column, 28) << r.what;
            EXPECT_EQ(session.console.screen.cursor_row, 24) << r.what;
        }
    }
}

// Runs check as an unprivileged user and returns 0 when it held, 1 when it did not. Root
// opens every file, so when the tests run as root the check runs in a child process as
// nobody; 2 then says that the child could not become nobody.
int as_unprivileged_user(const std::function<bool()>& check) {
    if (::geteuid() != 0) return check() ? 0 : 1;
    const pid_t child = ::fork();
    if (child < 0) return 2;
    if (child == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
        const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
        // The order matters: setgroups and setgid need root's rights, which setuid gives up. _exit
        // then ends the child without running exit handlers or flushing output buffers copied from
        // the parent.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 ||
            ::geteuid() == 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    // A child killed by a signal has no exit status to pass on, so it counts as a check that did
    // not hold.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 1;
    return WEXITSTATUS(status);
}

TEST(LoadFoodTable, UnreadableFileCannotBeOpened) {
    TempFolder folder;
    write_file("nutr.dat", full_file());
    std::filesystem::permissions("nutr.dat", std::filesystem::perms::none);
    // The folder itself stays open to others: only the file is refused.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all |
                                                    std::filesystem::perms::others_exec);
    // The check may run in a forked child, where a failed EXPECT would not reach the parent, so it
    // joins its conditions into one bool; both 1 and 2 fail here.
    EXPECT_EQ(as_unprivileged_user([] {
                  ScriptedPlatform platform;
                  Session session{platform};
                  const FoodFileResult result = load_food_table(session, "nutr.dat");
                  return result.outcome == FoodFileOutcome::OPEN_FAILED &&
                         food_file_failure_cause("nutr.dat", result) ==
                             "nutr.dat: Permission denied" &&
                         session.console.screen.bytes_at(5, 24, 23) == OPENING;
              }),
              0);
}

TEST(LoadFoodTable, FailuresSayTheirWordsAndCause) {
    struct Row {
        const char* what;
        std::function<void()> make;
        std::string message;
    };
    // 510 bytes is five whole records (5 x 102), so ending on a record boundary does not save a
    // short table. The words say NUTR.DAT whatever the file is called; the cause names the t.dat
    // passed in.
    const Row rows[] = {
        {"missing", [] {}, "Error Opening NUTR.DAT: t.dat: No such file or directory"},
        {"a directory", [] { std::filesystem::create_directory("t.dat"); },
         "Error Opening NUTR.DAT: t.dat: not a regular file"},
        {"short", [] { write_file("t.dat", full_file().substr(0, 510)); },
         "Error Reading NUTR.DAT: t.dat: 510 bytes, but a food table holds 51102 (501 foods of 102)"},
        {"empty", [] { write_file("t.dat", ""); },
         "Error Reading NUTR.DAT: t.dat: 0 bytes, but a food table holds 51102 (501 foods of 102)"},
        {"loaded", [] { write_file("t.dat", full_file()); }, ""},
    };
    for (const Row& r : rows) {
        TempFolder folder;
        r.make();
        ScriptedPlatform platform;
        Session session{platform};
        const FoodFileResult result = load_food_table(session, "t.dat");
        EXPECT_EQ(load_failure_message("t.dat", result), r.message) << r.what;
        // The screen's message is the same words.
        if (!r.message.empty()) {
            EXPECT_EQ(session.console.screen.bytes_at(6, 24, 22), load_failure_words(result));
        }
    }
}

TEST(LoadFoodTable, RecordsAreTakenByteForByte) {
    TempFolder folder;
    FoodTable foods = make_food_table({});
    // Exactly 50 bytes, so the name fills its field with no zero to end it, and name() must still
    // give all 50.
    foods[1].set_name("FIFTY BYTES OF NAME WITH NO ZERO AT ALL 0123456789");
    // Carriage return, line feed and 0x1A are bytes that a text-mode read could change or stop at;
    // the explicit length of 12 counts them in.
    foods[2].set_name(std::string_view("CR\x0D LF\x0A EOF\x1A", 12));
    foods[3].set_value(1, 100.0f);
    foods[3].set_value(2, -5.5f);
    foods[4].bytes[60] = 0x1A;
    write_file("nutr.dat", food_file_bytes(foods));
    ScriptedPlatform platform;
    Session session{platform};
    ASSERT_EQ(load_food_table(session, "nutr.dat").outcome, FoodFileOutcome::LOADED);
    EXPECT_EQ(session.foods[1].name().size(), 50u);
    EXPECT_EQ(session.foods[2].name(), std::string_view("CR\x0D LF\x0A EOF\x1A", 12));
    EXPECT_EQ(session.foods[3].value(1), 100.0f);
    EXPECT_EQ(session.foods[3].value(2), -5.5f);
    for (int n = 1; n <= FOOD_COUNT; ++n)
        ASSERT_EQ(session.foods[static_cast<std::size_t>(n)].bytes, foods[static_cast<std::size_t>(n)].bytes) << n;
    // Foods are numbered from 1 and the file begins with food 1, so slot 0 is not loaded and keeps
    // an empty record.
    EXPECT_EQ(session.foods[0].bytes, FoodRecord{}.bytes);
    EXPECT_EQ(session.foods[0].name(), "");
}

}  // namespace
}  // namespace orbalix
