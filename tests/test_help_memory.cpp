// The help reader when memory for a line cannot be had: this program's own
// strdup, which the reader's calls reach, refuses copies on request.
#include <cstdlib>
#include <cstring>

#include "ui_script.h"

namespace {
int copies_left = -1; // copies still granted; -1 grants all
}

extern "C" char *strdup(const char *text) noexcept
{
    if (copies_left == 0)
        return nullptr;
    if (copies_left > 0)
        --copies_left;
    const size_t size = strlen(text) + 1;
    char *copy = static_cast<char *>(malloc(size));
    if (copy)
        memcpy(copy, text, size);
    return copy;
}

namespace {

class help_memory : public ui_test {
protected:
    void TearDown() override
    {
        copies_left = -1;
        ui_test::TearDown();
    }
};

TEST_F(help_memory, reading_stops_and_keeps_the_lines_already_copied)
{
    FILE *file = fopen("help.txt", "w");
    ASSERT_NE(file, nullptr);
    fputs("one\ntwo\nthree\nfour\nfive\n", file);
    fclose(file);
    copies_left = 3;
    load_help_text();
    ASSERT_EQ(help_line_count, 3);
    EXPECT_STREQ(help_lines[0], "one");
    EXPECT_STREQ(help_lines[2], "three");
}

TEST_F(help_memory, no_memory_at_all_leaves_the_text_unread_for_the_next_visit)
{
    FILE *file = fopen("help.txt", "w");
    ASSERT_NE(file, nullptr);
    fputs("one\ntwo\n", file);
    fclose(file);
    copies_left = 0;
    load_help_text();
    EXPECT_EQ(help_line_count, 0);
    copies_left = -1;
    load_help_text();
    EXPECT_EQ(help_line_count, 2);
}

TEST_F(help_memory, missing_file_message_needs_no_memory)
{
    copies_left = 0;
    load_help_text();
    ASSERT_EQ(help_line_count, 1);
    EXPECT_STREQ(help_lines[0], "no help file found !");
}

} // namespace
