// The engine against scripted game trees: the hooks record every call, and
// the plain full-width search is the reference for moves, coin tosses and
// values. How much the engine prunes is the benchmark's business, not these
// tests': they check only what it promises.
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
    int32_t banked_south = 0;        // what the move into this node banks for SOUTH
};

// The current position: the node and what SOUTH has banked on the way there.
struct fake_position {
    int32_t node;
    int32_t banked_south;
    bool operator==(const fake_position &o) const
    {
        return node == o.node && banked_south == o.banked_south;
    }
};

std::vector<fake_node> tree;
std::vector<fake_position> position; // one per pushed level

std::vector<fake_position> at_root()
{
    return {{0, 0}};
}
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
    position.assign(1, {0, 0});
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
    fake_node &node = tree[position.back().node];
    *count = (int32_t)node.handles.size();
    return node.handles.empty() ? nullptr : node.handles.data();
}

int32_t fake_apply(int32_t side, int32_t *move)
{
    calls.push_back(name("apply", side, move));
    position.back().node = *move;
    position.back().banked_south += tree[*move].banked_south;
    return tree[*move].next_side;
}

void fake_after_move(int32_t side, int32_t *move)
{
    calls.push_back(name("after", side, move));
}

int32_t fake_evaluate(int32_t side)
{
    calls.push_back(name("evaluate", side));
    const int32_t v = tree[position.back().node].value_south + position.back().banked_south;
    return side == SOUTH ? v : -v;
}

// The node is the key: its future does not depend on the way there, only the
// banked part does.
int32_t fake_key(int32_t side, search_key *key)
{
    calls.push_back(name("key", side));
    key->words[0] = (uint64_t)position.back().node;
    key->words[1] = 0;
    const int32_t banked = position.back().banked_south;
    return side == SOUTH ? banked : -banked;
}

// A fixed order that is not the list's: by child number, highest first.
void fake_order(int32_t side, int32_t **list, int32_t count)
{
    calls.push_back(name("order", side));
    std::sort(list, list + count, [](const int32_t *a, const int32_t *b) { return *a > *b; });
}

const search_hook_table fake_hooks = {fake_push,       fake_pop,      fake_generate, fake_apply,
                                      fake_after_move, fake_evaluate, nullptr,       nullptr};
const search_hook_table fake_hooks_with_key_and_order = {
    fake_push, fake_pop, fake_generate, fake_apply, fake_after_move, fake_evaluate, fake_key,
    fake_order};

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
    EXPECT_EQ(position, at_root());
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

// Small private generator so the trees leave `rand` alone.
uint32_t tree_seed;
int32_t tree_random(int32_t n)
{
    tree_seed = tree_seed * 1664525u + 1013904223u;
    return (int32_t)((tree_seed >> 16) % (uint32_t)n);
}

// A random tree of the given height below a new node. One move in four
// earns an extra turn; some moves bank stones; now and then a move leads to
// a node already grown at the same height, so positions repeat by different
// ways (with different banked parts) as they do in the game.
int32_t grow(int32_t next_side, int32_t levels, std::vector<std::vector<int32_t>> &by_height)
{
    const int32_t node = add_node(next_side, tree_random(9) - 4);
    if (levels > 0) {
        const int32_t moves = tree_random(5); // 0 to 4, so some nodes are stuck
        std::vector<int32_t> children;
        for (int32_t i = 0; i < moves; ++i) {
            const int32_t side = tree_random(4) == 0 ? next_side : 1 - next_side;
            const std::vector<int32_t> &same_height = by_height[(size_t)levels - 1];
            int32_t child = -1;
            for (int32_t known : same_height)
                if (tree[known].next_side == side && tree_random(4) == 0)
                    child = known;
            if (child < 0)
                child = grow(side, levels - 1, by_height);
            children.push_back(child);
        }
        link(node, children);
    }
    if (tree_random(3) == 0)
        tree[node].banked_south = tree_random(5) - 2;
    by_height[(size_t)levels].push_back(node);
    return node;
}

int32_t grow_tree(int32_t side, int32_t height)
{
    std::vector<std::vector<int32_t>> by_height((size_t)height + 1);
    return grow(side, height, by_height);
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
        // The optional hooks, for the side to move, between the list and the replies.
        if (at < calls.size() && calls[at] == "key " + std::to_string(next))
            ++at;
        if (at < calls.size() && calls[at] == "order " + std::to_string(next))
            ++at;
        while (at < calls.size() && calls[at] == "push")
            if (!well_formed(at, next, depth - 1))
                return false;
    }
    if (depth == 0 || tree[node].children.empty())
        if (!take("evaluate " + std::to_string(side)))
            return false;
    return take("after " + std::to_string(side)) && take("pop");
}

// Runs the engine on random trees with the given hooks and compares it with
// the full-width search: the same move, the same coin tosses, hooks called
// in order at every visit, and the exact value of every root move.
void expect_full_search_results(const search_hook_table &hooks, uint32_t first_tree)
{
    for (uint32_t t = first_tree; t < first_tree + 300; ++t) {
        tree_seed = t;
        tree.clear();
        const int32_t side = (int32_t)(t & 1);
        const int32_t depth = 1 + (int32_t)(t % 6);
        grow_tree(side, depth + 1);
        // Narrow values make ties, and so coin tosses, frequent.
        start_tree(side);
        srand(t);
        int32_t *engine = engine_best_move(hooks, side, depth);
        const int after_engine = rand();
        size_t at = 1;
        while (at < calls.size())
            ASSERT_TRUE(well_formed(at, side, depth - 1)) << "tree " << t << " call " << at;
        EXPECT_EQ(position, at_root());

        start_tree(side);
        srand(t);
        int32_t *oracle = oracle_best_move(fake_hooks, side, depth);
        const int after_oracle = rand();
        EXPECT_EQ(engine, oracle) << "tree " << t;
        EXPECT_EQ(after_engine, after_oracle) << "tree " << t;

        // The exact value of every root move, whatever the pruning.
        for (int32_t *move : tree[0].handles) {
            position.assign(1, {0, 0});
            oracle_hooks = fake_hooks;
            const int32_t expected = oracle_value(side, move, depth - 1);
            search_hooks = hooks;
            const int32_t actual = search_value(side, move, depth - 1);
            EXPECT_EQ(actual, expected) << "tree " << t;
            EXPECT_EQ(position, at_root());
        }
    }
}

TEST(SearchEngine, RandomTreesMatchFullSearchAndKeepHookOrder)
{
    expect_full_search_results(fake_hooks, 1);
}

TEST(SearchEngine, KeyAndOrderHooksChangeNothingTheEnginePromises)
{
    expect_full_search_results(fake_hooks_with_key_and_order, 1001);
}

TEST(SearchEngine, InnerNodeCallsHooksInOrder)
{
    // At every visit: push, apply, generate, the replies, after_move, pop.
    tree.clear();
    add_node(SOUTH, 0);
    const int32_t a = add_node(NORTH, 0);
    link(0, {a});
    link(a, {add_node(SOUTH, 1), add_node(SOUTH, 2)});
    int32_t *move = engine_search(SOUTH, 2);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(*move, a);
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
              (std::vector<std::string>{"generate 0", "push", "apply 0 n1", "generate 1"}));
    size_t at = 1;
    while (at < calls.size())
        ASSERT_TRUE(well_formed(at, SOUTH, 1)) << "call " << at;
}

TEST(SearchEngine, RootListIsNeverReordered)
{
    // The order hook sorts every list it is given; the root's must stay as
    // listed, since the coin tosses depend on its order.
    tree_seed = 77;
    tree.clear();
    add_node(SOUTH, 0);
    std::vector<std::vector<int32_t>> by_height(7);
    std::vector<int32_t> children;
    for (int i = 0; i < 4; ++i)
        children.push_back(grow(NORTH, 5, by_height));
    link(0, children);
    start_tree(SOUTH);
    const std::vector<int32_t *> listed = tree[0].handles;
    srand(4);
    engine_best_move(fake_hooks_with_key_and_order, SOUTH, 6);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "order 0"), calls.end())
        << "the order hook was used below the root";
    EXPECT_EQ(tree[0].handles, listed);
}

} // namespace
