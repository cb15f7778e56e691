// The engine against scripted game trees: the hooks record every call, and
// the plain full-width search is the reference for moves and coin tosses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "cpu/search.h"
#include "search_oracle.h"
#include "test_support.h"

namespace {

// A node of a scripted tree: who moves after the move that leads here, the
// worth of the node for SOUTH when it is evaluated, and its moves.
struct fake_node {
    int32_t next_side;
    int32_t value_south;
    std::vector<int32_t> children;   // node numbers; a handle points at one of them
    std::vector<int32_t *> handles;
};

std::vector<fake_node> tree;
std::vector<int32_t> position;        // node numbers, one per pushed level
std::vector<std::string> calls;
int32_t root_side = SOUTH;

int32_t add_node(int32_t next_side, int32_t value_south)
{
    tree.push_back({next_side, value_south, {}, {}});
    return (int32_t)tree.size() - 1;
}

void link(int32_t parent, std::vector<int32_t> children)
{
    tree[parent].children = std::move(children);
}

// Handles point into the children vectors, so take them once the tree is built.
void start_tree(int32_t side)
{
    for (fake_node &node : tree) {
        node.handles.clear();
        for (int32_t &child : node.children)
            node.handles.push_back(&child);
    }
    position.assign(1, 0);
    calls.clear();
    root_side = side;
}

std::string name(const char *what, int32_t side, const int32_t *move = nullptr)
{
    std::string s = std::string(what) + " " + std::to_string(side);
    if (move)
        s += " n" + std::to_string(*move);
    return s;
}

void fake_push()
{
    calls.push_back("push");
    position.push_back(position.back());
}

void fake_pop()
{
    calls.push_back("pop");
    position.pop_back();
}

int32_t **fake_generate(int32_t side, int32_t *count)
{
    calls.push_back(name("generate", side));
    fake_node &node = tree[position.back()];
    *count = (int32_t)node.handles.size();
    return node.handles.empty() ? nullptr : node.handles.data();
}

int32_t fake_apply(int32_t side, int32_t *move)
{
    calls.push_back(name("apply", side, move));
    position.back() = *move;
    return tree[*move].next_side;
}

void fake_after_move(int32_t side, int32_t *move)
{
    calls.push_back(name("after", side, move));
}

int32_t fake_evaluate(int32_t side)
{
    calls.push_back(name("evaluate", side));
    const int32_t v = tree[position.back()].value_south;
    return side == SOUTH ? v : -v;
}

const search_hook_table fake_hooks = {fake_push, fake_pop, fake_generate,
                                      fake_apply, fake_after_move, fake_evaluate};

int32_t *engine_search(int32_t side, int32_t depth)
{
    start_tree(side);
    return engine_best_move(fake_hooks, side, depth);
}

// A root whose moves are leaves worth the given values for SOUTH, SOUTH to move.
void leaf_root(const std::vector<int32_t> &values)
{
    tree.clear();
    add_node(SOUTH, 0);
    std::vector<int32_t> children;
    for (int32_t v : values)
        children.push_back(add_node(NORTH, v));
    link(0, children);
}

TEST(SearchEngine, NoMoveAtRootReturnsNullWithoutTossOrOtherHooks)
{
    leaf_root({});
    srand(5);
    EXPECT_EQ(engine_search(SOUTH, 3), nullptr);
    EXPECT_TRUE(rand_calls_since(5, 0));
    EXPECT_EQ(calls, std::vector<std::string>{"generate 0"});
}

TEST(SearchEngine, SingleMoveIsReturnedWithoutToss)
{
    for (int32_t value : {-40, 0, 40}) {
        leaf_root({value});
        srand(5);
        int32_t *move = engine_search(SOUTH, 2);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(*move, 1);
        EXPECT_TRUE(rand_calls_since(5, 0)) << value;
    }
}

TEST(SearchEngine, DepthOneCallsOnlyTheListedHooks)
{
    leaf_root({4, -2, 9});
    engine_search(SOUTH, 1);
    const std::vector<std::string> expected = {
        "generate 0",
        "push", "apply 0 n1", "evaluate 0", "after 0 n1", "pop",
        "push", "apply 0 n2", "evaluate 0", "after 0 n2", "pop",
        "push", "apply 0 n3", "evaluate 0", "after 0 n3", "pop"};
    EXPECT_EQ(calls, expected);
}

TEST(SearchEngine, EqualRootValuesTossOnceAndFavourTheLaterMove)
{
    // 3, 5, 5: the second move wins on value, the third only on an odd toss.
    for (int parity : {0, 1}) {
        leaf_root({3, 5, 5});
        const unsigned seed = seed_for_tosses(1, parity);
        srand(seed);
        int32_t *move = engine_search(SOUTH, 1);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(*move, parity ? 3 : 2);
        EXPECT_TRUE(rand_calls_since(seed, 1));
    }
}

TEST(SearchEngine, ValuesAreSeenFromTheRootSide)
{
    // The same leaves searched for NORTH: the worst for SOUTH is NORTH's best.
    leaf_root({3, -6, 5});
    srand(1);
    int32_t *move = engine_search(NORTH, 1);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(*move, 2);
    EXPECT_TRUE(rand_calls_since(1, 0));
}

TEST(SearchEngine, ExtraTurnKeepsValueAndPassedTurnNegatesIt)
{
    tree.clear();
    add_node(SOUTH, 0);
    const int32_t again = add_node(SOUTH, 0); // SOUTH moves again after it
    const int32_t passed = add_node(NORTH, 0);
    link(0, {again, passed});
    link(again, {add_node(NORTH, 2), add_node(NORTH, 7)});
    link(passed, {add_node(SOUTH, -1), add_node(SOUTH, 4)});
    start_tree(SOUTH);
    search_hooks = fake_hooks;
    // SOUTH's own best follow-up, unchanged; NORTH's best reply leaves SOUTH -1.
    EXPECT_EQ(search_value(SOUTH, tree[0].handles[0], 1), 7);
    EXPECT_EQ(search_value(SOUTH, tree[0].handles[1], 1), -1);
    EXPECT_EQ(position, std::vector<int32_t>{0});
    int32_t *move = engine_search(SOUTH, 2);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(*move, again);
}

TEST(SearchEngine, MoveLeavingOpponentWithoutMovesIsEvaluatedForTheMover)
{
    tree.clear();
    add_node(SOUTH, 0);
    const int32_t stuck = add_node(NORTH, 6);
    link(0, {stuck});
    start_tree(SOUTH);
    search_hooks = fake_hooks;
    EXPECT_EQ(search_value(SOUTH, tree[0].handles[0], 4), 6);
    const std::vector<std::string> expected = {"push", "apply 0 n1", "generate 1",
                                               "evaluate 0", "after 0 n1", "pop"};
    EXPECT_EQ(calls, expected);
}

TEST(SearchEngine, InnerNodeCallsHooksInOrder)
{
    tree.clear();
    add_node(SOUTH, 0);
    const int32_t a = add_node(NORTH, 0);
    link(0, {a});
    link(a, {add_node(SOUTH, 1), add_node(SOUTH, 2)});
    engine_search(SOUTH, 2);
    const std::vector<std::string> expected = {
        "generate 0",
        "push", "apply 0 n1", "generate 1",
        "push", "apply 1 n2", "evaluate 1", "after 1 n2", "pop",
        "push", "apply 1 n3", "evaluate 1", "after 1 n3", "pop",
        "after 0 n1", "pop"};
    EXPECT_EQ(calls, expected);
}

TEST(SearchEngine, RefutedMoveIsCutShortAfterItsFirstReply)
{
    // First move worth 5; the second's first reply already leaves SOUTH at 1,
    // so its other replies cannot make it the choice and are never visited.
    tree.clear();
    add_node(SOUTH, 0);
    const int32_t good = add_node(NORTH, 0);
    const int32_t bad = add_node(NORTH, 0);
    link(0, {good, bad});
    link(good, {add_node(SOUTH, 5)});
    const int32_t refutation = add_node(SOUTH, 1);
    const int32_t later = add_node(SOUTH, 9);
    link(bad, {refutation, later, add_node(SOUTH, -3)});
    srand(3);
    int32_t *move = engine_search(SOUTH, 2);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(*move, good);
    // Two nodes under each root move, where the full search visits six.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "push"), 4);
    EXPECT_NE(std::find(calls.begin(), calls.end(), name("apply", NORTH, &refutation)), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), name("apply", NORTH, &later)), calls.end());
    EXPECT_TRUE(rand_calls_since(3, 0));
}

TEST(SearchEngine, ValuesAtTheLowestBoundTieLikeTheFullSearch)
{
    // The full search starts below every value but the lowest itself, which
    // ties with it: even the first move then needs an odd toss to be chosen.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        leaf_root({SEARCH_LOWEST, SEARCH_LOWEST});
        srand(seed);
        int32_t *engine = engine_search(SOUTH, 1);
        const int after_engine = rand();
        start_tree(SOUTH);
        srand(seed);
        int32_t *oracle = oracle_best_move(fake_hooks, SOUTH, 1);
        EXPECT_EQ(engine, oracle);
        EXPECT_EQ(after_engine, rand());
    }
}

// Small private generator so the trees leave `rand` alone.
uint32_t tree_seed;
int32_t tree_random(int32_t n)
{
    tree_seed = tree_seed * 1664525u + 1013904223u;
    return (int32_t)((tree_seed >> 16) % (uint32_t)n);
}

int32_t grow(int32_t next_side, int32_t levels)
{
    const int32_t node = add_node(next_side, tree_random(9) - 4);
    if (levels > 0) {
        const int32_t moves = tree_random(5); // 0 to 4, so some nodes are stuck
        std::vector<int32_t> children;
        for (int32_t i = 0; i < moves; ++i) {
            // One move in four earns an extra turn.
            const int32_t side = tree_random(4) == 0 ? next_side : 1 - next_side;
            children.push_back(grow(side, levels - 1));
        }
        link(node, children);
    }
    return node;
}

// Checks that every visited node is push, apply, then generate and children
// or evaluate (generate first when depth is left), then after_move and pop.
bool well_formed(size_t &at, int32_t side, int32_t depth)
{
    auto take = [&](const std::string &prefix) {
        if (at >= calls.size() || calls[at].compare(0, prefix.size(), prefix) != 0)
            return false;
        ++at;
        return true;
    };
    if (!take("push") || !take("apply " + std::to_string(side)))
        return false;
    const int32_t node = std::stoi(calls[at - 1].substr(calls[at - 1].find('n') + 1));
    const int32_t next = tree[node].next_side;
    if (depth != 0) {
        if (!take("generate " + std::to_string(next)))
            return false;
        while (at < calls.size() && calls[at] == "push")
            if (!well_formed(at, next, depth - 1))
                return false;
    }
    if (depth == 0 || tree[node].children.empty())
        if (!take("evaluate " + std::to_string(side)))
            return false;
    return take("after " + std::to_string(side)) && take("pop");
}

TEST(SearchEngine, RandomTreesMatchFullSearchAndKeepHookOrder)
{
    long long engine_pushes = 0, oracle_pushes = 0;
    for (uint32_t t = 1; t <= 300; ++t) {
        tree_seed = t;
        tree.clear();
        const int32_t side = (int32_t)(t & 1);
        const int32_t depth = 1 + (int32_t)(t % 6);
        grow(side, depth + 1);
        // Narrow values make ties, and so coin tosses, frequent.
        srand(t);
        int32_t *engine = engine_search(side, depth);
        const int after_engine = rand();
        engine_pushes += std::count(calls.begin(), calls.end(), "push");
        size_t at = 1;
        while (at < calls.size())
            ASSERT_TRUE(well_formed(at, side, depth - 1)) << "tree " << t << " call " << at;

        start_tree(side);
        srand(t);
        int32_t *oracle = oracle_best_move(fake_hooks, side, depth);
        EXPECT_EQ(engine, oracle) << "tree " << t;
        EXPECT_EQ(after_engine, rand()) << "tree " << t;
        oracle_pushes += std::count(calls.begin(), calls.end(), "push");

        // The exact value of every root move, whatever the pruning.
        search_hooks = fake_hooks;
        for (int32_t *move : tree[0].handles) {
            position.assign(1, 0);
            const int32_t expected = oracle_value(side, move, depth - 1);
            EXPECT_EQ(search_value(side, move, depth - 1), expected) << "tree " << t;
            EXPECT_EQ(position, std::vector<int32_t>{0});
        }
    }
    EXPECT_LT(engine_pushes, oracle_pushes);
}

} // namespace
