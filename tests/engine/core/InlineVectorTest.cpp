#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/InlineVector.h"

namespace {

using engine::InlineVector;

// Values that own memory, so a lost, doubled or stale element shows (and the sanitizers see it).
using Value = std::unique_ptr<int>;
using List = InlineVector<Value, 2>;

std::vector<int> contents(const List& list) {
    std::vector<int> out;
    for (const Value& v : list) {
        out.push_back(*v);
    }
    return out;
}

List listOf(int count) {
    List list;
    for (int i = 0; i < count; ++i) {
        list.push_back(std::make_unique<int>(i));
    }
    return list;
}

// Counts that stay inside it, fill it exactly, and go onto the heap and grow there.
TEST(InlineVector, KeepsItsElementsInOrderAcrossMovesAndErasures) {
    for (int count : {0, 1, 2, 3, 9}) {
        List list = listOf(count);
        std::vector<int> expected;
        for (int i = 0; i < count; ++i) {
            expected.push_back(i);
        }
        ASSERT_EQ(contents(list), expected) << count;

        List moved(std::move(list));
        EXPECT_EQ(contents(moved), expected) << count;
        EXPECT_TRUE(list.empty()) << count;
        list.push_back(std::make_unique<int>(42));  // a moved-from list is usable again
        EXPECT_EQ(contents(list), std::vector<int>{42}) << count;

        List assigned = listOf(3);  // on the heap, then given the other's elements
        assigned = std::move(moved);
        EXPECT_EQ(contents(assigned), expected) << count;

        assigned.eraseIf([](const Value& v) { return *v % 2 == 1; });
        std::erase_if(expected, [](int v) { return v % 2 == 1; });
        EXPECT_EQ(contents(assigned), expected) << count;
        EXPECT_EQ(assigned.size(), expected.size()) << count;
    }
}

TEST(InlineVector, StaysInsideItsOwnerUpToItsInlineCount) {
    List list = listOf(2);
    const auto* inside = reinterpret_cast<const std::byte*>(&list);
    const auto* first = reinterpret_cast<const std::byte*>(list.data());
    EXPECT_TRUE(first >= inside && first < inside + sizeof(list)) << "two fit inside";
    list.push_back(std::make_unique<int>(2));
    first = reinterpret_cast<const std::byte*>(list.data());
    EXPECT_FALSE(first >= inside && first < inside + sizeof(list)) << "a third goes to the heap";
}

}  // namespace
