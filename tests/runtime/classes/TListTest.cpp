/*
 * Exercises the pointer list through its edits and lookups, then through bad indexes, whose errors
 * must name the index and leave the list as it was. The list stores bare addresses and compares
 * them, so the same pointer may appear more than once.
 */
#include "runtime/classes/TList.h"

#include <gtest/gtest.h>

#include <functional>

#include "runtime/classes/ClassesErrors.h"

namespace {

// Only the addresses of these matter; their values are not read.
int a, b, c;

// Fails both when the call returns without an error and when the message differs.
void ExpectIndexError(const std::function<void()>& call, const char* message) {
    try {
        call();
        ADD_FAILURE() << "no error for " << message;
    } catch (const Classes::EListError& e) {
        EXPECT_EQ(e.Message, message);
    }
}

TEST(TList, AddInsertDeleteAndLookups) {
    Classes::TList list;
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.Add(&a), 0);
    EXPECT_EQ(list.Add(&c), 1);
    list.Insert(1, &b);
    list.Insert(3, &a);  // at Count appends
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Get(1), &b);
    EXPECT_EQ(list.First(), &a);
    EXPECT_EQ(list.Last(), &a);
    EXPECT_EQ(list.IndexOf(&a), 0);
    EXPECT_EQ(list.IndexOf(&c), 2);
    list.Get(2) = &b;  // Get gives a reference
    EXPECT_EQ(list.IndexOf(&c), -1);
    EXPECT_EQ(list.Remove(&c), -1);
    EXPECT_EQ(list.Count(), 4);
    // The list is a, b, b, a here. Remove takes out only the first match and returns its old
    // index, so the second b moves down to 1.
    EXPECT_EQ(list.Remove(&b), 1);
    EXPECT_EQ(list.Get(1), &b);
    list.Delete(0);
    EXPECT_EQ(list.First(), &b);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(TList, BadIndexesNameTheIndexAndChangeNothing) {
    Classes::TList list;
    list.Add(&a);
    list.Add(&b);
    // Insert accepts an index equal to the count, so with two items 3 is the first bad one, while
    // Get and Delete already fail at 2.
    ExpectIndexError([&] { list.Insert(3, &c); }, "List index out of bounds (3)");
    ExpectIndexError([&] { list.Insert(-1, &c); }, "List index out of bounds (-1)");
    ExpectIndexError([&] { (void)list.Get(2); }, "List index out of bounds (2)");
    ExpectIndexError([&] { (void)list.Get(-1); }, "List index out of bounds (-1)");
    ExpectIndexError([&] { list.Delete(2); }, "List index out of bounds (2)");
    const Classes::TList& view = list;
    ExpectIndexError([&] { (void)view.Get(5); }, "List index out of bounds (5)");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0), &a);
    EXPECT_EQ(list.Get(1), &b);
}

}  // namespace
