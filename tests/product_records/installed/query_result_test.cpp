/*
 * Checks that a table of text cells is written by column name and read by column index, and that a
 * refused read leaves the caller's string alone.
 */
#include "product_records/installed/query_result.h"

#include <gtest/gtest.h>

namespace qdx::test {
namespace {

TEST(QueryResult, CellsAreSetByExactNameAndReadWithinBounds) {
    // Value occurs twice: setting it by name fills the first, column 1, and leaves column 2 empty.
    QueryResult table({"Key", "Value", "Value"});
    int row = -1;
    table.addRow(&row);
    table.addRow(&row);
    ASSERT_EQ(row, 1);
    EXPECT_TRUE(table.setCell("Value", 1, "set"));
    EXPECT_FALSE(table.setCell("value", 1, "x") || table.setCell("Value", 2, "x") ||
                 table.setCell("Value", -1, "x"));

    const std::tuple<int, int, std::string> cells[] = {
        {1, 1, "set"},   {1, 2, ""},     {0, 1, ""},      {2, 0, "none"},
        {-1, 0, "none"}, {0, 3, "none"}, {0, -1, "none"},
    };
    for (const auto& [rowIndex, column, expected] : cells) {
        // The marker survives only when getCell refuses the position, which tells a refusal from
        // an empty cell.
        std::string value = "none";
        EXPECT_EQ(table.getCell(rowIndex, column, value), expected != "none");
        EXPECT_EQ(value, expected) << rowIndex << ", " << column;
    }
}

}  // namespace
}  // namespace qdx::test
