// The help reader when memory for a line cannot be had: this program's own
// strdup, which the reader's calls reach, refuses copies on request.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// A visit that finds too little memory, then the next visit with enough.
struct memory_case {
    const char *name;
    const char *text; // the help file; null when there is none
    int copies;       // line copies granted at the first visit
    std::vector<std::string> first_visit;
    std::vector<std::string> next_visit;
};

void PrintTo(const memory_case &c, std::ostream *os)
{
    *os << c.name;
}

std::vector<std::string> lines_read()
{
    std::vector<std::string> lines;
    for (int i = 0; i < help_line_count; ++i)
        lines.push_back(help_lines[i]);
    return lines;
}

class help_memory_case : public help_memory, public testing::WithParamInterface<memory_case> {};

TEST_P(help_memory_case, reading_keeps_what_was_copied_and_reads_all_next_time)
{
    const memory_case &c = GetParam();
    if (c.text) {
        FILE *file = fopen("help.txt", "w");
        ASSERT_NE(file, nullptr);
        fputs(c.text, file);
        fclose(file);
    }
    copies_left = c.copies;
    load_help_text();
    const std::vector<std::string> first = lines_read();
    forget_help_text();
    copies_left = -1;
    load_help_text();
    const std::vector<std::string> next = lines_read();
    EXPECT_EQ(first, c.first_visit);
    EXPECT_EQ(next, c.next_visit);
}

INSTANTIATE_TEST_SUITE_P(
    help_memory, help_memory_case,
    testing::Values(
        // Reading stops at the first refused copy and keeps the lines before it.
        memory_case{"three_copies_for_five_lines", "one\ntwo\nthree\nfour\nfive\n", 3,
                    {"one", "two", "three"}, {"one", "two", "three", "four", "five"}},
        // No memory at all leaves the text unread for the next visit.
        memory_case{"no_memory", "one\ntwo\n", 0, {}, {"one", "two"}},
        // The missing-file message needs no memory.
        memory_case{"missing_file", nullptr, 0, {"no help file found !"}, {"no help file found !"}}),
    [](const testing::TestParamInfo<memory_case> &info) { return std::string(info.param.name); });

} // namespace
